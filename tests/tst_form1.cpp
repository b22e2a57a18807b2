// The grid window as it starts: its controls as stored, its settings after loading, its
// layout on resizing, its tab order and captions, and how it ends.

#include "TestSupport.h"
#include "form/Form1.h"
#include "runtime/EventLoop.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

using form::Form1;
using runtime::RGB;

namespace {

const std::string Indent(33, ' ');

std::string title(int rows, int columns)
{
    return Indent + "ZORVANTI with Grid Dimensions equal to (Rows = " + std::to_string(rows) +
           ") (Columns = " + std::to_string(columns) + ")";
}

struct Layout {
    QRect canvas;
    int frameTop = 0;
    std::string title;
};

Layout layoutOf(const Form1& window)
{
    return {window.Picture1.widget()->geometry(), window.Frame1.widget()->y(), window.Caption()};
}

// Where a control's caption would need more room than the control gives it.
QString clippedCaption(QWidget* widget)
{
    const QFontMetrics metrics = widget->fontMetrics();
    QString text;
    int room = widget->width();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text();
    } else if (auto* option = qobject_cast<QRadioButton*>(widget)) {
        text = option->text();
        room -= widget->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
                widget->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        text = button->text().remove('&');
        room -= 2 * widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
    }
    if (text.isEmpty()) {
        return {};
    }
    if (metrics.horizontalAdvance(text) > room || metrics.height() > widget->height()) {
        return QStringLiteral("%1: \"%2\" needs %3 x %4 in %5 x %6")
            .arg(widget->objectName(), text)
            .arg(metrics.horizontalAdvance(text))
            .arg(metrics.height())
            .arg(room)
            .arg(widget->height());
    }
    return {};
}

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void startsWithTheStoredSettings();
    void startsWithTheStoredLayout();
    void swatchesHoldTheirColours_data();
    void swatchesHoldTheirColours();
    void captionsFitTheirControls();
    void tabOrderFollowsTheStoredIndexes();
    void resizing_data();
    void resizing();
    void minimisingChangesNothingUntilRestored();
    void exitEndsTheProgram_data();
    void exitEndsTheProgram();
};

void TestForm1::cleanup()
{
    runtime::setEventProcessingHook({});
}

void TestForm1::startsWithTheStoredSettings()
{
    Form1 window;
    window.Show();
    QCOMPARE(window.Caption(), title(30, 40));
    QCOMPARE(window.Text1.Text(), std::string("20 px"));
    QVERIFY(window.Option1[0].Value());
    QVERIFY(!window.Option1[1].Value());
    QVERIFY(window.Option2[0].Value());
    QVERIFY(!window.Option2[1].Value());
    QCOMPARE(window.HScroll1.Value(), 20);
    QCOMPARE(window.HScroll1.Min(), 1);
    QCOMPARE(window.HScroll1.Max(), 160);
    QCOMPARE(window.Combo1.ListIndex(), 0);
    QStringList entries;
    for (int i = 0; i < window.Combo1.ListCount(); ++i) {
        entries << QString::fromStdString(window.Combo1.List(i));
    }
    QCOMPARE(entries, (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    QCOMPARE(window.Picture1.ScaleMode(), runtime::ScaleUnit::Pixels);
    QCOMPARE(window.Picture1.DrawWidth(), 1);
    QCOMPARE(static_cast<int>(window.Picture1.DrawStyle()), 6);
    QCOMPARE(window.Picture1.BackColor(), RGB(255, 255, 255));
    QVERIFY(window.Picture1.AutoRedraw());
    QCOMPARE(window.LineColor, RGB(155, 155, 155));
    QCOMPARE(window.ScaleMode(), runtime::ScaleUnit::Pixels);
}

void TestForm1::startsWithTheStoredLayout()
{
    Form1 window;
    window.Show();
    QCOMPARE(window.widget()->size(), QSize(935, 604));
    QCOMPARE(window.Picture1.widget()->geometry(), QRect(120, 0, 815, 604));
    QCOMPARE(window.Picture1.ScaleWidth(), 813.0F);
    QCOMPARE(window.Picture1.ScaleHeight(), 602.0F);
    QCOMPARE(window.Frame1.widget()->geometry(), QRect(0, 377, 113, 217));
    QCOMPARE(window.HScroll1.widget()->geometry(), QRect(8, 16, 97, 9));
    QCOMPARE(window.Com_Exit.widget()->geometry(), QRect(8, 192, 97, 17));
    // Update lies switched off beneath the panel.
    QVERIFY(!window.Command1.Enabled());
    const QRect update = window.Command1.widget()->geometry();
    QVERIFY(window.widget()->childAt(update.center()) != window.Command1.widget());
    QVERIFY(window.Frame1.widget()->geometry().contains(update));
}

void TestForm1::swatchesHoldTheirColours_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QPoint>("place"); // column and row in the palette, from 0
    QTest::addColumn<quint32>("color");

    QTest::newRow("1 white, top left") << 1 << QPoint(0, 0) << RGB(255, 255, 255);
    QTest::newRow("0 below 1") << 0 << QPoint(0, 1) << RGB(192, 192, 255);
    QTest::newRow("7 orange, second row, fourth column") << 7 << QPoint(3, 1) << RGB(255, 128, 0);
    QTest::newRow("10 green, top right") << 10 << QPoint(5, 0) << RGB(0, 255, 0);
    QTest::newRow("12 black starts the third row") << 12 << QPoint(0, 2) << RGB(0, 0, 0);
    QTest::newRow("13 navy") << 13 << QPoint(1, 2) << RGB(0, 0, 128);
    QTest::newRow("17 maroon ends it") << 17 << QPoint(5, 2) << RGB(128, 0, 0);
}

void TestForm1::swatchesHoldTheirColours()
{
    QFETCH(int, index);
    QFETCH(QPoint, place);
    QFETCH(quint32, color);

    Form1 window;
    window.Show();
    const runtime::PictureBox& swatch = window.Pic[index];
    QCOMPARE(swatch.BackColor(), color);
    QCOMPARE(swatch.widget()->geometry(), QRect(8 + 16 * place.x(), 96 + 16 * place.y(), 17, 17));
    QCOMPARE(testing::colorsIn(testing::imageOf(swatch)),
             QString::number(runtime::toPixel(color) & 0xFFFFFFu, 16));
}

void TestForm1::captionsFitTheirControls()
{
    Form1 window;
    window.Show();
    QStringList clipped;
    for (QWidget* widget : window.widget()->findChildren<QWidget*>()) {
        const QString problem = clippedCaption(widget);
        if (!problem.isEmpty()) {
            clipped << problem;
        }
    }
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
    // The frame's caption stays within the frame.
    QVERIFY(window.Frame1.widget()->fontMetrics().horizontalAdvance("Controls") + 10 <
            window.Frame1.widget()->width());
}

void TestForm1::tabOrderFollowsTheStoredIndexes()
{
    Form1 window;
    window.Show();
    QStringList expected{"HScroll1"};
    for (int index = 17; index >= 0; --index) {
        expected << QStringLiteral("Pic(%1)").arg(index);
    }
    expected << "Text1"
             << "Com_Exit"
             << "Option1(0)"
             << "Option1(1)"
             << "Option2(0)"
             << "Option2(1)"
             << "Combo1"
             << "HScroll1";
    QStringList order;
    QWidget* widget = window.HScroll1.widget();
    while (order.size() < expected.size()) {
        order << widget->objectName();
        do {
            widget = widget->nextInFocusChain();
        } while (widget->focusPolicy() == Qt::NoFocus || !widget->isEnabled());
    }
    QCOMPARE(order, expected);
    QVERIFY(QTest::qWaitForWindowActive(window.widget()));
    QCOMPARE(window.widget()->focusWidget(), window.HScroll1.widget());
}

void TestForm1::resizing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("canvas");
    QTest::addColumn<int>("frameTop");
    QTest::addColumn<QString>("title");

    const QRect stored(120, 0, 815, 604);
    QTest::newRow("larger") << QSize(1000, 700) << QRect(120, 0, 880, 700) << 473
                            << QString::fromStdString(title(34, 43));
    QTest::newRow("taller: the panel follows the bottom edge")
        << QSize(935, 900) << QRect(120, 0, 815, 900) << 673
        << QString::fromStdString(title(44, 40));
    QTest::newRow("shorter than the panel: it leaves the top")
        << QSize(935, 50) << QRect(120, 0, 815, 50) << -177 << QString::fromStdString(title(2, 40));
    QTest::newRow("as wide as the canvas's left edge: no interior")
        << QSize(120, 604) << QRect(120, 0, 0, 604) << 377 << QString::fromStdString(title(30, 0));
    QTest::newRow("one pixel more: still no interior")
        << QSize(121, 604) << QRect(120, 0, 1, 604) << 377 << QString::fromStdString(title(30, 0));
    QTest::newRow("narrower than the canvas's left edge: nothing changes")
        << QSize(100, 604) << stored << 377 << QString::fromStdString(title(30, 40));
    QTest::newRow("one pixel high")
        << QSize(935, 1) << QRect(120, 0, 815, 1) << -226 << QString::fromStdString(title(0, 40));
}

void TestForm1::resizing()
{
    QFETCH(QSize, size);
    QFETCH(QRect, canvas);
    QFETCH(int, frameTop);
    QFETCH(QString, title);

    Form1 window;
    window.Show();
    window.widget()->resize(size);
    const Layout layout = layoutOf(window);
    QCOMPARE(layout.canvas, canvas);
    QCOMPARE(layout.frameTop, frameTop);
    QCOMPARE(QString::fromStdString(layout.title), title);
    QVERIFY(window.Picture1.ScaleWidth() >= 0.0F);
    QVERIFY(window.Picture1.ScaleHeight() >= 0.0F);
}

void TestForm1::minimisingChangesNothingUntilRestored()
{
    Form1 window;
    window.Show();
    window.widget()->resize(1000, 700);
    const Layout before = layoutOf(window);
    const QImage picture = testing::imageOf(window.Picture1).copy();
    window.widget()->setWindowState(Qt::WindowMinimized);
    const Layout minimised = layoutOf(window);
    QCOMPARE(minimised.canvas, before.canvas);
    QCOMPARE(minimised.frameTop, before.frameTop);
    QCOMPARE(minimised.title, before.title);
    QCOMPARE(testing::imageOf(window.Picture1), picture);
    window.widget()->setWindowState(Qt::WindowNoState);
    window.widget()->resize(900, 650);
    QCOMPARE(layoutOf(window).canvas, QRect(120, 0, 780, 650));
}

void TestForm1::exitEndsTheProgram_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("E&xit pressed") << "click";
    QTest::newRow("Alt+X") << "key";
    QTest::newRow("window closed") << "close";
}

void TestForm1::exitEndsTheProgram()
{
    QFETCH(QString, how);
    Form1 window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowActive(window.widget()));
    if (how == "click") {
        QTest::mouseClick(window.Com_Exit.widget(), Qt::LeftButton);
    } else if (how == "key") {
        QTest::keyClick(window.widget()->windowHandle(), Qt::Key_X, Qt::AltModifier);
    } else {
        window.widget()->close();
    }
    QTRY_VERIFY(!window.isLoaded());
    QVERIFY(!window.widget()->isVisible());
    QCOMPARE(runtime::loadedFormCount(), 0);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
