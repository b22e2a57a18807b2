// SPDX-License-Identifier: MIT
// Moving the window to a screen of another pixel density redraws the grid in that screen's
// device pixels, or where that picture cannot be had, shows the last one scaled. Run on two
// offscreen screens, at scale factors 1 and 2.

#include "TestSupport.h"
#include "form/Form1.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>

using runtime::testing::widgetOf;

class TestScreenChange : public QObject {
    Q_OBJECT

private slots:
    void aDenseScreenRedrawsSharp_data();
    void aDenseScreenRedrawsSharp();
    void aRefusedDensePictureIsShownScaled();

private:
    runtime::testing::Session m_runtime;
};

namespace {

QScreen* screenAt(qreal ratio)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto found = std::find_if(screens.begin(), screens.end(), [ratio](QScreen* screen) {
        return screen->devicePixelRatio() == ratio;
    });
    return found != screens.end() ? *found : nullptr;
}

// Whether the canvas shows, at twice the density, the grey grid every 20 pixels on white that
// the window's interior and title call for. A picture that was only scaled to the new density
// shows no lines at all.
bool sharpGrid(form::Form1& window)
{
    const QImage& image = testing::imageOf(window.Picture1);
    const QSize interior(static_cast<int>(window.Picture1.ScaleWidth()),
                         static_cast<int>(window.Picture1.ScaleHeight()));
    if (image.devicePixelRatio() != 2.0 || image.size() != 2 * interior || interior.width() <= 42 ||
        interior.height() <= 42) {
        return false;
    }
    const runtime::ColorValue grey = runtime::RGB(155, 155, 155);
    const runtime::ColorValue white = runtime::RGB(255, 255, 255);
    // The lines at 20 cover device rows and columns 40 and 41, and nothing is blended.
    for (const auto& [x, y, color] : {std::tuple{7, 40, grey},
                                      {7, 41, grey},
                                      {7, 39, white},
                                      {7, 42, white},
                                      {40, 7, grey},
                                      {41, 7, grey},
                                      {39, 7, white},
                                      {42, 7, white}}) {
        if (testing::pixelAt(image, x, y) != color) {
            return false;
        }
    }
    return window.Caption() ==
           testing::expectedTitle(interior.height() / 20, interior.width() / 20);
}

// Whether the window's backing store shows each pixel of the first rows and columns of `kept`, a
// picture at ratio 1, as a square of 2 x 2 device pixels of the canvas's interior.
bool shownTwiceAsLarge(form::Form1& window, const QImage& kept)
{
    const QImage* screen = testing::backingStoreOf(widgetOf(window));
    if (screen == nullptr || screen->devicePixelRatio() != 2.0) {
        return false;
    }
    const QRect interior =
        testing::deviceRect(runtime::testing::interiorOf(window.Picture1)
                                .translated(testing::placeOf(window.Picture1).topLeft()),
                            2.0);
    for (int y = 0; y < std::min(kept.height(), 45); ++y) {
        for (int x = 0; x < std::min(kept.width(), 45); ++x) {
            for (const QPoint within : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                const QPoint at = interior.topLeft() + 2 * QPoint(x, y) + within;
                if ((screen->pixel(at) & 0xFFFFFFu) != (kept.pixel(x, y) & 0xFFFFFFu)) {
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace

void TestScreenChange::aDenseScreenRedrawsSharp_data()
{
    // Qt 6.4 keeps the window's size and tells of the new screen. Qt 6.8 first gives the
    // window its old size in device pixels, then the new ratio, then (after a move) the old
    // size back: a window placed on the new screen keeps the smaller size.
    QTest::addColumn<bool>("dragged");
    QTest::newRow("dragged onto the dense screen") << true;
    QTest::newRow("placed on the dense screen") << false;
}

void TestScreenChange::aDenseScreenRedrawsSharp()
{
    QFETCH(bool, dragged);
    QScreen* standard = screenAt(1);
    QScreen* dense = screenAt(2);
    QVERIFY(standard != nullptr && dense != nullptr);
    form::Form1 window;
    widgetOf(window)->move(standard->geometry().topLeft());
    window.Show();
    QCOMPARE(testing::ratioOf(window.Picture1), 1.0);
    const int redraws = window.redrawsFinished();

    if (dragged) {
        widgetOf(window)->move(dense->geometry().topLeft() + QPoint(40, 30));
    } else {
        widgetOf(window)->setScreen(dense);
    }

    QTRY_VERIFY(sharpGrid(window));
    QVERIFY(window.redrawsFinished() > redraws);
}

// A move to the dense screen whose picture cannot be had (memory refuses it) keeps the picture
// at the old density, painted scaled rather than at its own size in a corner.
void TestScreenChange::aRefusedDensePictureIsShownScaled()
{
    QScreen* standard = screenAt(1);
    QScreen* dense = screenAt(2);
    QVERIFY(standard != nullptr && dense != nullptr);
    form::Form1 window;
    widgetOf(window)->move(standard->geometry().topLeft());
    window.Show();
    QVERIFY(QTest::qWaitForWindowExposed(widgetOf(window)));
    const QImage kept = testing::imageOf(window.Picture1).copy();

    const testing::PictureAllocations refused(false);
    widgetOf(window)->setScreen(dense);
    QTRY_VERIFY(shownTwiceAsLarge(window, kept));
    QCOMPARE(testing::imageOf(window.Picture1), kept);
}

QTEST_MAIN(TestScreenChange)
#include "tst_screenchange.moc"
