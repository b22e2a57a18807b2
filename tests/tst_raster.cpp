// SPDX-License-Identifier: MIT
// Span drawing straight into pixel memory: coverage across and along a line, clipping, dots.

#include "canvas/Raster.h"

#include <QTest>

#include <vector>

using namespace runtime;

namespace {

constexpr std::uint32_t Paper = 0xFFFFFFFFu;
constexpr std::uint32_t Ink = 0xFF000000u;
constexpr int Width = 10;
constexpr int Height = 8;

// A small image drawn as text, one line per row: '#' for ink, '.' for paper.
struct Sketch {
    // Rows padded beyond the width, so that a write past a row's end would show.
    static constexpr int Stride = Width + 3;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(Stride * Height, Paper);
    Raster raster{pixels.data(), Width, Height, Stride};

    QString text() const
    {
        QString art;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Stride; ++x) {
                art += pixels[y * Stride + x] == Ink ? '#' : '.';
            }
            art += '\n';
        }
        return art;
    }
};

QString art(std::initializer_list<const char*> rows)
{
    QString joined;
    for (const char* row : rows) {
        joined += QLatin1String(row) + QLatin1String("...\n");
    }
    return joined;
}

} // namespace

class TestRaster : public QObject {
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void reportsWhatItTouched();
    void fillsClippedRectangles();
    void zeroSizedImageTakesNothing();
};

void TestRaster::lines_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<bool>("dotted");
    QTest::addColumn<int>("dotPhase");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("one pixel wide, end point left out")
        << true << 2 << 7 << 3 << 1 << false << 0
        << art({
               "..........",
               "..........",
               "..........",
               "..#####...",
               "..........",
               "..........",
               "..........",
               "..........",
           });
    QTest::newRow("drawn backwards covers the same pixels")
        << true << 7 << 2 << 3 << 1 << false << 0
        << art({
               "..........",
               "..........",
               "..........",
               "..#####...",
               "..........",
               "..........",
               "..........",
               "..........",
           });
    QTest::newRow("two pixels wide, from the first row given")
        << true << 0 << 10 << 2 << 2 << false << 0
        << art({
               "..........",
               "..........",
               "##########",
               "##########",
               "..........",
               "..........",
               "..........",
               "..........",
           });
    QTest::newRow("three pixels wide")
        << true << 0 << 10 << 2 << 3 << false << 0
        << art({
               "..........",
               "..........",
               "##########",
               "##########",
               "##########",
               "..........",
               "..........",
               "..........",
           });
    QTest::newRow("wide line across the top edge is clipped")
        << true << 0 << 10 << -3 << 7 << false << 0
        << art({
               "##########",
               "##########",
               "##########",
               "##########",
               "..........",
               "..........",
               "..........",
               "..........",
           });
    QTest::newRow("line beyond the right edge stops at the edge")
        << true << 6 << 40 << 7 << 1 << false << 0
        << art({
               "..........",
               "..........",
               "..........",
               "..........",
               "..........",
               "..........",
               "..........",
               "......####",
           });
    QTest::newRow("line below the image draws nothing")
        << true << 0 << 10 << 12 << 3 << false << 0
        << art({
               "..........",
               "..........",
               "..........",
               "..........",
               "..........",
               "..........",
               "..........",
               "..........",
           });
    QTest::newRow("vertical, width 3, across the left edge")
        << false << 0 << 8 << -1 << 3 << false << 0
        << art({
               "##........",
               "##........",
               "##........",
               "##........",
               "##........",
               "##........",
               "##........",
               "##........",
           });
    QTest::newRow("vertical, end point left out")
        << false << 1 << 5 << 4 << 1 << false << 0
        << art({
               "..........",
               "....#.....",
               "....#.....",
               "....#.....",
               "....#.....",
               "..........",
               "..........",
               "..........",
           });
    QTest::newRow("dots of one pixel on even columns")
        << true << 0 << 10 << 1 << 1 << true << 0
        << art({
               "..........",
               "#.#.#.#.#.",
               "..........",
               "..........",
               "..........",
               "..........",
               "..........",
               "..........",
           });
    QTest::newRow("dots counted from the origin, not the line's start")
        << true << 3 << 10 << 1 << 1 << true << 0
        << art({
               "..........",
               "....#.#.#.",
               "..........",
               "..........",
               "..........",
               "..........",
               "..........",
               "..........",
           });
    QTest::newRow("dots as wide as the pen: squares")
        << true << 0 << 10 << 2 << 2 << true << 0
        << art({
               "..........",
               "..........",
               "##..##..##",
               "##..##..##",
               "..........",
               "..........",
               "..........",
               "..........",
           });
    QTest::newRow("vertical dots on even rows")
        << false << 0 << 8 << 5 << 1 << true << 0
        << art({
               ".....#....",
               "..........",
               ".....#....",
               "..........",
               ".....#....",
               "..........",
               ".....#....",
               "..........",
           });
    QTest::newRow("dots of three centred on the origin")
        << true << 0 << 10 << 0 << 3 << true << -1
        << art({
               "##...###..",
               "##...###..",
               "##...###..",
               "..........",
               "..........",
               "..........",
               "..........",
               "..........",
           });
    // clang-format on
}

void TestRaster::lines()
{
    QFETCH(bool, horizontal);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, first);
    QFETCH(int, penWidth);
    QFETCH(bool, dotted);
    QFETCH(int, dotPhase);
    QFETCH(QString, expected);

    Sketch sketch;
    const DevicePen pen{penWidth, dotted, Ink, dotPhase};
    if (horizontal) {
        sketch.raster.horizontalLine(from, to, first, pen);
    } else {
        sketch.raster.verticalLine(from, to, first, pen);
    }
    QCOMPARE(sketch.text(), expected);
}

void TestRaster::reportsWhatItTouched()
{
    Sketch sketch;
    const PixelRect touched = sketch.raster.horizontalLine(-4, 30, -1, {4, false, Ink});
    QCOMPARE(touched.x, 0);
    QCOMPARE(touched.y, 0);
    QCOMPARE(touched.width, Width);
    QCOMPARE(touched.height, 3);
    QVERIFY(sketch.raster.verticalLine(0, 8, -5, {3, false, Ink}).isEmpty());
}

void TestRaster::fillsClippedRectangles()
{
    Sketch sketch;
    sketch.raster.fill({7, 5, 10, 10}, Ink);
    QCOMPARE(sketch.text(), art({"..........", "..........", "..........", "..........",
                                 "..........", ".......###", ".......###", ".......###"}));
    sketch.raster.fill(Ink);
    QCOMPARE(sketch.text().count('#'), Width * Height);
}

void TestRaster::zeroSizedImageTakesNothing()
{
    Raster empty(nullptr, 0, 0, 0);
    QVERIFY(empty.horizontalLine(0, 10, 0, {1, false, Ink}).isEmpty());
    QVERIFY(empty.verticalLine(0, 10, 0, {7, true, Ink}).isEmpty());
    empty.fill(Ink);
    QCOMPARE(empty.width(), 0);
}

QTEST_APPLESS_MAIN(TestRaster)
#include "tst_raster.moc"
