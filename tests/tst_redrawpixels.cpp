// SPDX-License-Identifier: MIT
// The window's redraw gives, pixel for pixel and in its title, what a plain painter redraw
// gives, on every canvas, spacing and pen the benchmark measures. Run at scale factors 1 and 2.

#include "PlainRedraw.h"
#include "RedrawCases.h"
#include "TestSupport.h"
#include "form/Form1.h"

#include <QTest>

#include <memory>

class TestRedrawPixels : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sameAsAPlainPainter_data();
    void sameAsAPlainPainter();

private:
    runtime::testing::Session m_runtime;
    // One window for all the cases, as the benchmark uses it.
    std::unique_ptr<form::Form1> m_window;
};

void TestRedrawPixels::initTestCase()
{
    m_window = std::make_unique<form::Form1>();
    m_window->Show();
}

void TestRedrawPixels::cleanupTestCase()
{
    m_window.reset();
}

void TestRedrawPixels::sameAsAPlainPainter_data()
{
    QTest::addColumn<int>("which");
    const std::vector<RedrawCase> cases = redrawCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        QTest::newRow(cases[i].name().c_str()) << static_cast<int>(i);
    }
}

void TestRedrawPixels::sameAsAPlainPainter()
{
    QFETCH(int, which);
    const RedrawCase redraw = redrawCases().at(static_cast<std::size_t>(which));
    form::Form1& window = *m_window;
    setUp(window, redraw);
    const QImage& drawn = testing::imageOf(window.Picture1);

    const PlainGrid grid = plainGrid(redraw, drawn.devicePixelRatio());
    QImage painted = canvasImage(grid);
    const std::string title = plainRedraw(painted, grid);

    QCOMPARE(window.Caption(), title);
    QCOMPARE(drawn.size(), painted.size());
    QVERIFY(drawn == painted);
}

QTEST_MAIN(TestRedrawPixels)
#include "tst_redrawpixels.moc"
