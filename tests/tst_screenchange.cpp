// SPDX-License-Identifier: MIT
// Moving the window to a screen of another pixel density redraws the grid in that screen's
// device pixels. Run on two offscreen screens, at ratios 1 and 2.

#include "TestSupport.h"
#include "form/Form1.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>

class TestScreenChange : public QObject {
    Q_OBJECT

private slots:
    void movingToADenseScreenRedrawsSharp();

private:
    runtime::testing::Session m_runtime;
};

void TestScreenChange::movingToADenseScreenRedrawsSharp()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    const auto at = [&](qreal ratio) {
        return *std::find_if(screens.begin(), screens.end(), [ratio](QScreen* screen) {
            return screen->devicePixelRatio() == ratio;
        });
    };
    form::Form1 window;
    window.widget()->move(at(1)->geometry().topLeft());
    window.Show();
    QCOMPARE(testing::ratioOf(window.Picture1), 1.0);
    const int redraws = window.redrawsFinished();

    // As when the user drags it there.
    window.widget()->move(at(2)->geometry().topLeft() + QPoint(40, 30));

    QTRY_COMPARE(testing::ratioOf(window.Picture1), 2.0);
    QCOMPARE(window.redrawsFinished(), redraws + 1);
    const QImage& image = testing::imageOf(window.Picture1);
    QCOMPARE(image.size(), QSize(2 * 813, 2 * 602));
    // The line at 20 covers device rows 40 and 41, and nothing is blended.
    QCOMPARE(testing::pixelAt(image, 7, 40), runtime::RGB(155, 155, 155));
    QCOMPARE(testing::pixelAt(image, 7, 41), runtime::RGB(155, 155, 155));
    QCOMPARE(testing::pixelAt(image, 7, 42), runtime::RGB(255, 255, 255));
    QCOMPARE(testing::pixelAt(image, 7, 39), runtime::RGB(255, 255, 255));
}

QTEST_MAIN(TestScreenChange)
#include "tst_screenchange.moc"
