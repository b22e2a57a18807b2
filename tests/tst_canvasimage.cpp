// SPDX-License-Identifier: MIT
// The canvas's picture defers and batches its writes; whatever the order of drawing, the
// finished picture must be exactly what drawing each line at once gives.

#include "canvas/CanvasImage.h"
#include "canvas/Raster.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

using namespace runtime;

namespace {

// Every colour has full alpha, because pixel() on a Format_RGB32 image reports alpha as 0xFF and a
// colour without it would not compare equal. any(4) picks from this array, so a change in its
// length must be made there too.
constexpr QRgb Colors[] = {0xFFFFFFFF, 0xFF9B9B9B, 0xFF000080, 0xFFFF8000};

// The same drawing done at once, line by line, on a plain image.
class AtOnce {
public:
    // Builds a fresh image filled with the background, then copies the old one to the top left
    // corner when it is kept. A smaller size therefore crops the old picture, and a larger one
    // shows background to the right and below.
    void fit(QSize size, qreal ratio, bool keep, QRgb background)
    {
        QImage fitted(size, QImage::Format_RGB32);
        fitted.setDevicePixelRatio(ratio);
        fitted.fill(background);
        if (keep && !m_image.isNull()) {
            QPainter painter(&fitted);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPoint(0, 0), m_image);
        }
        m_image = fitted;
    }
    void clear(QRgb pixel) { m_image.fill(pixel); }
    // The pointer leads into m_image's own pixels, and fit() replaces that image, so callers ask
    // for a new raster for each line. The stride counts pixels, not bytes: a row 37 pixels wide
    // has 148 bytes, and 148 / 4 = 37.
    Raster raster()
    {
        return {reinterpret_cast<std::uint32_t*>(m_image.bits()), m_image.width(), m_image.height(),
                m_image.bytesPerLine() / 4};
    }
    const QImage& image() const { return m_image; }

private:
    QImage m_image;
};

// Where two pictures first differ, or nothing.
QString difference(const QImage& actual, const QImage& expected)
{
    // Sizes come first, since the loops run over the expected picture and pixel() needs a position
    // inside the actual one as well.
    if (actual.size() != expected.size()) {
        return QStringLiteral("sizes differ");
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                // Colours are printed in base 16, for instance "pixel 3,4: ff9b9b9b instead of
                // ffffffff".
                return QStringLiteral("pixel %1,%2: %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
            }
        }
    }
    return {};
}

} // namespace

// CanvasImage is driven through its drawing calls and read back through finished(),
// bandsForPaint() with image(), and lines(). Tests about memory install a hook that notes the size
// asked for in m_allocations and refuses it; cleanup() takes the hook away again.
class TestCanvasImage : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void anyDrawingEqualsDrawingAtOnce_data();
    void anyDrawingEqualsDrawingAtOnce();
    void paintingGetsRowsInBands();
    void keptDrawingSurvivesAResize();
    void linesAreKeptAsLongAsThePixels_data();
    void linesAreKeptAsLongAsThePixels();
    void refusedPictureKeepsTheLastOne();
    void ceilingIsCheckedBeforeAllocating_data();
    void ceilingIsCheckedBeforeAllocating();

private:
    // Every allocation of a picture from now on, refused as if memory had run out.
    void refuseAllocations();
    // Sizes in the order the hook was asked for them. It fills only while the refusing hook is
    // installed.
    QList<QSize> m_allocations;
};

// Qt Test calls this after each test function and each data row, also when a check has failed.
// Without it the hook would refuse the first picture of the next row, and old sizes would spoil
// its comparison.
void TestCanvasImage::cleanup()
{
    setPictureAllocationHook({});
    m_allocations.clear();
}

void TestCanvasImage::refuseAllocations()
{
    // The size is noted before the refusal, so a test can tell a picture refused here from one
    // turned down before any allocation was tried.
    setPictureAllocationHook([this](QSize device) {
        m_allocations << device;
        return false;
    });
}

void TestCanvasImage::anyDrawingEqualsDrawingAtOnce_data()
{
    QTest::addColumn<quint32>("seed");
    // As a grid's redraws draw: lines across the whole picture again and again, with the few
    // pens of one redraw, dotted ones among them.
    QTest::addColumn<bool>("gridLike");
    // Fixed seeds make a failure repeatable. Each seed gives two rows, one of mixed drawing and
    // one like a grid.
    for (quint32 seed : {1u, 2u, 3u, 17u, 2024u, 99991u}) {
        QTest::addRow("seed %u", seed) << seed << false;
        QTest::addRow("seed %u, lines across with a few pens", seed) << seed << true;
    }
}

// Both pictures get the same random calls, and are compared in part by paints and in whole by
// finished(). Adding or removing a call to any() shifts all later steps of a seed.
void TestCanvasImage::anyDrawingEqualsDrawingAtOnce()
{
    QFETCH(quint32, seed);
    QFETCH(bool, gridLike);
    QRandomGenerator random(seed);
    const auto any = [&](int below) { return static_cast<int>(random.bounded(below)); };
    const auto anyColor = [&] { return Colors[any(4)]; };
    // Values in braces are evaluated from left to right, so a seed gives the same pens with any
    // compiler; as arguments in parentheses their order would be open. The width is 1 to 4, the
    // flag is set one time in three, and the last value runs from -2 to 2.
    const auto anyPen = [&] { return DevicePen{1 + any(4), any(3) == 0, anyColor(), any(5) - 2}; };
    const DevicePen gridPens[] = {{1 + any(4), true, anyColor(), any(5) - 2},
                                  {1 + any(4), true, anyColor(), any(5) - 2},
                                  anyPen()};

    CanvasImage deferred;
    AtOnce atOnce;
    QSize size(37, 23);
    QVERIFY(deferred.fit(size, 1, false, Colors[0]));
    atOnce.fit(size, 1, false, Colors[0]);
    for (int step = 0; step < 600; ++step) {
        const DevicePen pen = gridLike ? gridPens[any(3)] : anyPen();
        // Lines often run from edge to edge and repeat their pen, as a grid's do.
        const bool edgeToEdge = gridLike ? any(8) != 0 : any(2) == 0;
        // Loose ends run from -4 to 40, so a line may start outside the picture or have its end
        // before its start. The 60 for edge to edge is beyond the largest size used here, 45 x 30.
        const int from = edgeToEdge ? 0 : any(45) - 4;
        const int to = edgeToEdge ? 60 : any(45) - 4;
        const int at = any(30) - 3;
        // A grid's horizontal pass draws line after line before anything else.
        const int choice = gridLike ? any(14) : any(9);
        // Grid-like runs choose from 0 to 13, and 9 to 13 are turned into 1. With 1 and 2
        // themselves, 7 of 14 choices are horizontal lines, against 2 of 9 in a mixed run.
        switch (gridLike && choice >= 9 ? 1 : choice) {
        case 0: {
            const QRgb background = anyColor();
            deferred.clear(background);
            atOnce.clear(background);
            break;
        }
        case 1:
        case 2:
            // The drawing itself happens inside the comparison, which evaluates each side once.
            // What must agree is whether the two results are empty.
            QCOMPARE(deferred.horizontalLine(from, to, at, pen).isEmpty(),
                     atOnce.raster().horizontalLine(from, to, at, pen).isEmpty());
            break;
        case 3:
        case 4:
        case 5: {
            // Several vertical lines in a row with one pen, as a vertical pass draws them.
            const int count = 1 + any(6);
            for (int line = 0; line < count; ++line) {
                const int left = any(40) - 2;
                deferred.verticalLine(from, to, left, pen);
                atOnce.raster().verticalLine(from, to, left, pen);
            }
            break;
        }
        case 6: {
            // Both sides are at least 1, so the picture does not become empty in this test.
            size = QSize(1 + any(45), 1 + any(30));
            const bool keep = any(2) == 0;
            const QRgb background = anyColor();
            QVERIFY(deferred.fit(size, 1, keep, background));
            atOnce.fit(size, 1, keep, background);
            break;
        }
        case 7: {
            // A paint of some rows, which writes in only what it needs.
            const int top = any(25);
            // The range may be empty, when any(25) gives 0, or reach as far as row 48, well below
            // the picture. The bands must then stay within the picture's own rows.
            const int bottom = top + any(25);
            for (const CanvasImage::Band& band : deferred.bandsForPaint(top, bottom)) {
                for (int y = band.top; y < band.bottom; ++y) {
                    // A band with a colour is judged by that colour, and image() is read just for
                    // the others. Asking for finished() here would complete the whole picture and
                    // hide a row the paint had left out. The 45 columns cover the widest picture.
                    const QImage row = band.color ? QImage() : deferred.image().copy(0, y, 45, 1);
                    for (int x = 0; x < atOnce.image().width(); ++x) {
                        const QRgb shown = band.color ? *band.color : row.pixel(x, 0);
                        QVERIFY2(shown == atOnce.image().pixel(x, y),
                                 qPrintable(QStringLiteral("step %1: painted %2,%3 wrong")
                                                .arg(step)
                                                .arg(x)
                                                .arg(y)));
                    }
                }
            }
            break;
        }
        // Choice 8 ends up here. Finishing in the middle of a run also tests drawing that goes on
        // after the picture was completed.
        default: {
            const QString wrong = difference(deferred.finished(), atOnce.image());
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("step %1: ").arg(step) + wrong));
        }
        }
    }
    // Compares whatever the last steps left waiting, as a run seldom ends on a full comparison.
    const QString wrong = difference(deferred.finished(), atOnce.image());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestCanvasImage::paintingGetsRowsInBands()
{
    CanvasImage picture;
    QVERIFY(picture.fit({20, 10}, 1, false, Colors[0]));
    picture.clear(Colors[2]);
    picture.horizontalLine(0, 20, 4, {1, false, Colors[1]});
    // Rows of one colour come as that colour, for the paint to fill.
    std::vector<CanvasImage::Band> bands = picture.bandsForPaint(3, 6);
    // Rows 3 to 5 are asked for, as the end is exclusive. The line fills row 4 from edge to edge,
    // which gives the bands 3 to 4, 4 to 5 and 5 to 6, with Colors[2], Colors[1] and Colors[2].
    QCOMPARE(bands.size(), std::size_t(3));
    QCOMPARE(bands[0].top, 3);
    QCOMPARE(bands[0].bottom, 4);
    QCOMPARE(bands[0].color, std::optional<QRgb>(Colors[2]));
    QCOMPARE(bands[1].color, std::optional<QRgb>(Colors[1]));
    QCOMPARE(bands[2].bottom, 6);
    // A vertical line makes them rows to copy, written in by then.
    picture.verticalLine(0, 10, 7, {2, false, Colors[3]});
    bands = picture.bandsForPaint(3, 6);
    QCOMPARE(bands.size(), std::size_t(1));
    QVERIFY(!bands[0].color);
    const QImage& rows = picture.image();
    for (int y = 3; y < 6; ++y) {
        QCOMPARE(rows.pixel(0, y), y == 4 ? Colors[1] : Colors[2]);
        QCOMPARE(rows.pixel(7, y), Colors[3]);
        QCOMPARE(rows.pixel(8, y), Colors[3]);
        QCOMPARE(rows.pixel(9, y), y == 4 ? Colors[1] : Colors[2]);
    }
    // Row 9 lay outside the paint, so finished() has to bring the line there too.
    QCOMPARE(picture.finished().pixel(7, 9), Colors[3]);
    QCOMPARE(picture.finished().pixel(0, 9), Colors[2]);
}

void TestCanvasImage::keptDrawingSurvivesAResize()
{
    CanvasImage picture;
    QVERIFY(picture.fit({20, 10}, 1, false, Colors[0]));
    picture.horizontalLine(0, 20, 2, {1, false, Colors[2]});
    picture.verticalLine(0, 10, 3, {1, false, Colors[2]});
    QVERIFY(picture.fit({30, 15}, 1, true, Colors[1]));
    const QImage& kept = picture.finished();
    // The first two points lie on the old lines and the third on the old background. The last two
    // lie in the new area, where the lines must not have grown longer: column 25 is beyond the old
    // 20, row 12 beyond the old 10.
    QCOMPARE(kept.pixel(10, 2), Colors[2]);
    QCOMPARE(kept.pixel(3, 8), Colors[2]);
    QCOMPARE(kept.pixel(10, 5), Colors[0]);
    QCOMPARE(kept.pixel(25, 2), Colors[1]);
    QCOMPARE(kept.pixel(3, 12), Colors[1]);
    QVERIFY(picture.fit({10, 10}, 1, false, Colors[3]));
    // The point where both lines crossed, now plain background, since this size was asked for
    // without keeping.
    QCOMPARE(picture.finished().pixel(3, 2), Colors[3]);
}

void TestCanvasImage::linesAreKeptAsLongAsThePixels_data()
{
    // The new size and density, whether the drawing is to be kept, and whether the memory is
    // there; a null size clears instead.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<bool>("memory");
    QTest::addColumn<bool>("kept");
    QTest::newRow("a larger picture that keeps the drawing")
        << QSize(30, 15) << 1.0 << true << true << true;
    // With size and density unchanged the picture stays as it is, even though keep is false.
    QTest::newRow("the same size") << QSize(20, 10) << 1.0 << false << true << true;
    QTest::newRow("a picture refused") << QSize(30, 15) << 1.0 << false << false << true;
    QTest::newRow("a new size that wipes the drawing")
        << QSize(30, 15) << 1.0 << false << true << false;
    // Lines and pixels made for the old density are dropped, although keep is true.
    QTest::newRow("a new density") << QSize(40, 20) << 2.0 << true << true << false;
    // 20 x 0 still counts as a valid QSize, since neither side is negative, so it goes to fit().
    // QSize() in the next row is -1 x -1, not valid, and leads to clear().
    QTest::newRow("no room at all") << QSize(20, 0) << 1.0 << true << true << false;
    QTest::newRow("a clear") << QSize() << 1.0 << true << true << false;
}

// The lines as asked for stand beside the pixels that hold them.
void TestCanvasImage::linesAreKeptAsLongAsThePixels()
{
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    QFETCH(bool, keep);
    QFETCH(bool, memory);
    QFETCH(bool, kept);
    CanvasImage picture;
    QVERIFY(picture.fit({20, 10}, 1, false, Colors[0]));
    // Recording and drawing are separate calls: record() adds the entry that lines() returns,
    // horizontalLine() draws the pixels. The test makes both and expects them to last or vanish
    // together.
    picture.record({{0, 2}, {20, 2}, {1, false, Colors[2]}});
    picture.horizontalLine(0, 20, 2, {1, false, Colors[2]});
    if (!memory) {
        refuseAllocations();
    }
    if (size.isValid()) {
        QCOMPARE(picture.fit(size, ratio, keep, Colors[0]), memory);
    } else {
        picture.clear(Colors[1]);
    }
    QCOMPARE(picture.lines().size(), kept ? 1U : 0U);
    const QImage& pixels = picture.finished();
    // The picture is null after a fit to 20 x 0, so that is asked before a pixel is read.
    QCOMPARE(!pixels.isNull() && pixels.pixel(5, 2) == Colors[2], kept);
}

void TestCanvasImage::refusedPictureKeepsTheLastOne()
{
    CanvasImage picture;
    QVERIFY(picture.fit({20, 10}, 1, false, Colors[0]));
    picture.horizontalLine(0, 20, 2, {1, false, Colors[2]});
    refuseAllocations();
    QVERIFY(!picture.fit({30, 15}, 2, true, Colors[1]));
    // One attempt, for exactly 30 x 15 in spite of the ratio of 2: the size given to fit() is
    // already in device pixels and is not multiplied.
    QCOMPARE(m_allocations, QList<QSize>{QSize(30, 15)});
    QCOMPARE(picture.size(), QSize(20, 10));
    QCOMPARE(picture.ratio(), 1.0);
    // Still a picture to draw on.
    picture.verticalLine(0, 10, 3, {1, false, Colors[3]});
    QCOMPARE(picture.finished().pixel(10, 2), Colors[2]);
    QCOMPARE(picture.finished().pixel(3, 6), Colors[3]);
    QCOMPARE(picture.finished().pixel(10, 6), Colors[0]);
}

void TestCanvasImage::ceilingIsCheckedBeforeAllocating_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("allocated");

    // 16384 x 16384 is 268,435,456 pixels, which is still allowed. The next row adds 16,384 pixels
    // and is refused.
    QTest::newRow("16384 x 16384") << QSize(16384, 16384) << true;
    QTest::newRow("one row more") << QSize(16384, 16385) << false;
    // 268,427,264 pixels, 8,192 fewer than in the first row, with the width at the largest
    // allowed, 32767. One more column is refused below, even at a height of 1.
    QTest::newRow("as many pixels, wide") << QSize(32767, 8192) << true;
    QTest::newRow("wider than an X window") << QSize(32768, 1) << false;
    QTest::newRow("higher than an X window") << QSize(1, 32768) << false;
    // 4,769,370,000 pixels, more than 32 bits can count, so a product taken in int would overflow.
    QTest::newRow("80700 x 59100, as at scale 100") << QSize(80700, 59100) << false;
}

void TestCanvasImage::ceilingIsCheckedBeforeAllocating()
{
    QFETCH(QSize, size);
    QFETCH(bool, allocated);
    CanvasImage picture;
    QVERIFY(picture.fit({20, 10}, 1, false, Colors[0]));
    // Refused in the end either way, so that nothing large is touched.
    refuseAllocations();
    QVERIFY(!picture.fit(size, 1, false, Colors[1]));
    // fit() fails in both cases, so the noted sizes tell them apart: the size itself if the
    // ceiling let it through, nothing if it was refused earlier.
    QCOMPARE(m_allocations, allocated ? QList<QSize>{size} : QList<QSize>{});
    QCOMPARE(picture.size(), QSize(20, 10));
}

// The class with Q_OBJECT stands in a .cpp file, so its moc output has to be included below for
// the test to link.
QTEST_MAIN(TestCanvasImage)
#include "tst_canvasimage.moc"
