// SPDX-License-Identifier: MIT
// What a desktop's programs share, beyond the stored window: the desktop's keys that end the
// program, at any moment, and F1's About box with the program's keys. None of it changes the
// control panel.

#include "Form1Actions.h"
#include "TestSupport.h"
#include "form/Form1.h"
#include "runtime/testing/Testing.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDrag>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using form::Form1;
using runtime::testing::widgetOf;

namespace {

// The window at its stored size, shown and active, so that its shortcuts work.

// The device pixels alone, whatever the ratio an image is marked with.
QImage pixelsOf(const QImage& image)
{
    QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    pixels.setDevicePixelRatio(1);
    return pixels;
}

QImage look(Form1& window)
{
    return widgetOf(window)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void endKeysEndTheProgram_data();
    void endKeysEndTheProgram();
    void f1ShowsKeysAndAbout_data();
    void f1ShowsKeysAndAbout();
    void qtsWordsAreInTheUsersLanguage();
    void dragCarriesThePictureOut();
    void clickIsNoDrag();

private:
    runtime::testing::Session m_runtime;
};

void TestDesktop::endKeysEndTheProgram_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("midRedraw");
    QTest::newRow("Ctrl+Q") << QKeySequence("Ctrl+Q") << false;
    QTest::newRow("Ctrl+W") << QKeySequence("Ctrl+W") << false;
    QTest::newRow("Ctrl+Q in the middle of a redraw") << QKeySequence("Ctrl+Q") << true;
    QTest::newRow("Ctrl+W in the middle of a redraw") << QKeySequence("Ctrl+W") << true;
}

// As Exit does: the window goes at once, a running redraw stops drawing, and the event loop
// ends with status 0.
void TestDesktop::endKeysEndTheProgram()
{
    QFETCH(QKeySequence, keys);
    QFETCH(bool, midRedraw);
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    const int finished = window->redrawsFinished();
    int points = 0;
    int pointsAfter = -1;
    if (midRedraw) {
        runtime::testing::setEventProcessingHook([&] {
            if (++points == 3) {
                QTest::keySequence(widgetOf(*window), keys);
                pointsAfter = 0;
            } else if (pointsAfter >= 0) {
                ++pointsAfter;
            }
        });
        QTimer::singleShot(0, [&] { testing::scrollBar(*window)->setValue(1); });
    } else {
        QTimer::singleShot(0, [&] { QTest::keySequence(widgetOf(*window), keys); });
    }
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(60000);
    QCOMPARE(QCoreApplication::exec(), 0);
    runtime::testing::setEventProcessingHook({});
    QVERIFY(!window->isLoaded());
    QVERIFY(!widgetOf(*window)->isVisible());
    if (midRedraw) {
        // The redraw at spacing 1 has hundreds of points; it stopped at the next one.
        QVERIFY(points >= 3);
        QVERIFY2(pointsAfter <= 1, qPrintable(QString::number(pointsAfter)));
        QCOMPARE(window->redrawsFinished(), finished);
    }
}

void TestDesktop::f1ShowsKeysAndAbout_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("F1") << false;
    QTest::newRow("the canvas's menu") << true;
}

// The name, the version, the licence, a table of the keys, where the manual is; the window as
// it was.
void TestDesktop::f1ShowsKeysAndAbout()
{
    QFETCH(bool, fromMenu);
    QCoreApplication::setApplicationVersion("1.00");
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    const QImage before = look(*window);
    const std::string title = window->Caption();
    QString text;
    QString boxTitle;
    // Read and closed once it shows.
    const auto closeTheBox = [&] {
        QTimer::singleShot(0, [&] {
            (void)QTest::qWaitFor([] {
                return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
            });
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr) {
                text = box->text();
                boxTitle = box->windowTitle();
                box->button(QMessageBox::Close)->click();
            }
        });
    };
    if (fromMenu) {
        QWidget* canvas = widgetOf(window->Picture1);
        QTest::mouseClick(widgetOf(*window)->windowHandle(), Qt::RightButton, {},
                          canvas->mapTo(widgetOf(*window), canvas->rect().center()));
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(menu->actions().constLast()->text(), "&Keys and About…");
        QCOMPARE(menu->actions().constLast()->shortcut(), QKeySequence(Qt::Key_F1));
        closeTheBox();
        QTest::keyClick(menu, Qt::Key_K);
    } else {
        closeTheBox();
        QTest::keyClick(widgetOf(*window), Qt::Key_F1);
    }
    QTRY_VERIFY(!text.isEmpty());
    QCOMPARE(boxTitle, "About ZORVANTI");
    QVERIFY2(text.contains("<h3>ZORVANTI 1.00</h3>"), qPrintable(text));
    QVERIFY(text.contains("MIT licence"));
    QVERIFY(text.contains("<code>man zorvanti</code>"));
    for (const char* row : {"<tr><td><b>Ctrl+C</b></td><td>Copy the canvas's picture",
                            "<tr><td><b>Alt+X, Ctrl+Q, Ctrl+W</b></td><td>Exit</td></tr>",
                            "<tr><td><b>F1</b></td><td>Keys and About…</td></tr>"}) {
        QVERIFY2(text.contains(QString::fromUtf8(row)), qPrintable(row + (" not in " + text)));
    }
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    // The offscreen platform gives the activation back to no window.
    widgetOf(*window)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(*window)));
    QVERIFY(window->isLoaded());
    QCOMPARE(window->Caption(), title);
    QVERIFY(look(*window) == before);
}

// Run in English and in de_DE.UTF-8: the dialogs' and boxes' buttons are Qt's, in the user's
// language; their titles, the menu and the window are the program's, as stored.
void TestDesktop::qtsWordsAreInTheUsersLanguage()
{
    const bool german = QLocale::system().language() == QLocale::German;
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    QString cancel;
    QString dialogTitle;
    QTimer::singleShot(0, [&] {
        (void)QTest::qWaitFor([] {
            return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr;
        });
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        dialogTitle = dialog->windowTitle();
        if (const auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
            cancel = buttons->button(QDialogButtonBox::Cancel)->text();
        }
        dialog->reject();
    });
    QTest::keySequence(widgetOf(*window), QKeySequence("Ctrl+S"));
    QCOMPARE(dialogTitle, "Save Image");
    QCOMPARE(cancel, german ? "Abbrechen" : "Cancel");

    QString close;
    // The offscreen platform gives the activation back to no window.
    widgetOf(*window)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(*window)));
    QTimer::singleShot(0, [&] {
        (void)QTest::qWaitFor([] {
            return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
        });
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            close = box->button(QMessageBox::Close)->text();
            box->reject();
        }
    });
    QTest::keyClick(widgetOf(*window), Qt::Key_F1);
    QCOMPARE(close, german ? "Schlie\u00dfen" : "Close");
    QCOMPARE(window->Caption(), testing::expectedTitle(602 / 20, 813 / 20));
}

// Pressed at the canvas's middle, moved by `by`; what a drag started then carried, dropped
// back on the control panel.
struct Dragged {
    bool started = false;
    QStringList formats;
    QImage image;
    QByteArray png;
    QList<QUrl> urls;
};

Dragged dragFromTheCanvas(Form1& window, QPoint by)
{
    QWidget* canvas = widgetOf(window.Picture1);
    const QPoint from = canvas->rect().center();
    Dragged dragged;
    QTimer::singleShot(0, [&] {
        const auto* drag = canvas->findChild<QDrag*>();
        if (drag == nullptr) {
            return;
        }
        dragged.started = true;
        dragged.formats = drag->mimeData()->formats();
        dragged.image = qvariant_cast<QImage>(drag->mimeData()->imageData());
        dragged.png = drag->mimeData()->data("image/png");
        dragged.urls = drag->mimeData()->urls();
        QWidget* frame = widgetOf(window.Frame1);
        QTest::mouseRelease(widgetOf(window)->windowHandle(), Qt::LeftButton, {},
                            frame->mapTo(widgetOf(window), frame->rect().center()));
    });
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(canvas, from + by);
    QApplication::processEvents();
    if (!dragged.started) {
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + by);
    }
    return dragged;
}

// The image Copy gives, as PNG, and a file of it whole; dropped on the window itself, nothing.
void TestDesktop::dragCarriesThePictureOut()
{
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    testing::scrollBar(*window)->setValue(13);
    const QImage canvas = testing::imageOf(window->Picture1).copy();
    const std::string title = window->Caption();
    QWidget* toCanvas = widgetOf(window->Picture1);
    QTest::mouseClick(toCanvas, Qt::LeftButton, {}, toCanvas->rect().center());
    const QImage before = look(*window);

    const Dragged dragged =
        dragFromTheCanvas(*window, QPoint(QApplication::startDragDistance() + 1, 0));
    QVERIFY(dragged.started);
    QVERIFY2(dragged.formats.contains("image/png") &&
                 dragged.formats.contains("application/x-qt-image") &&
                 dragged.formats.contains("text/uri-list"),
             qPrintable(dragged.formats.join(' ')));
    QCOMPARE(pixelsOf(dragged.image), pixelsOf(canvas));
    QCOMPARE(pixelsOf(QImage::fromData(dragged.png)), pixelsOf(canvas));
    QCOMPARE(dragged.urls.size(), 1);
    QFile file(dragged.urls.constFirst().toLocalFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), dragged.png);
    QCOMPARE(file.fileName().section('/', -1), "grid.png");
    // The same as Copy.
    QTest::keySequence(widgetOf(*window), QKeySequence("Ctrl+C"));
    QCOMPARE(pixelsOf(QGuiApplication::clipboard()->image()), pixelsOf(dragged.image));

    QTRY_VERIFY(toCanvas->findChild<QDrag*>() == nullptr);
    QCOMPARE(window->Caption(), title);
    QVERIFY(look(*window) == before);
    QVERIFY(window->isLoaded());
}

// A press and release that moves less than the desktop's drag distance is a click.
void TestDesktop::clickIsNoDrag()
{
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    // What a click without a move leaves.
    QWidget* canvas = widgetOf(window->Picture1);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->rect().center());
    const QImage clicked = look(*window);
    const QWidget* focus = QApplication::focusWidget();
    const Dragged dragged =
        dragFromTheCanvas(*window, QPoint(QApplication::startDragDistance() - 2, 1));
    QVERIFY(!dragged.started);
    QVERIFY(canvas->findChild<QDrag*>() == nullptr);
    QCOMPARE(QApplication::focusWidget(), focus);
    QVERIFY(look(*window) == clicked);
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
