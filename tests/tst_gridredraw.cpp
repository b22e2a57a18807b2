// SPDX-License-Identifier: MIT
// The redraw: the grid's pixels and the title for the stored window, in millimetres and with a
// spacing beyond the canvas; and what happens when actions arrive at the redraw's
// event-processing points. Run at scale factors 1 and 2.

#include "Form1Actions.h"
#include "TestSupport.h"
#include "form/Form1.h"
#include "grid/GridRedraw.h"
#include "runtime/EventLoop.h"
#include "runtime/testing/Testing.h"

#include <QAbstractButton>
#include <QTest>

#include <functional>
#include <optional>

using runtime::testing::widgetOf;

using form::Form1;
using runtime::ColorValue;
using runtime::RGB;
using testing::expectedTitle;

namespace {

// Checks the pixels, title and canvas placement that a Form1 leaves after drawing its grid. The
// expected grid is worked out from the window's settings by gridLines and expectedGrid, and
// mismatch compares it with the canvas image pixel by pixel. The tests of interrupted redraws
// install an event-processing hook, resize the window so that the redraw runs into the hook, and
// act on the window from inside it. Those that leave the window open then compare the outcome with
// cleanRedraw. The hook is set outside the test object and would outlast a test function, so
// cleanup and cleanRedraw clear it.
constexpr ColorValue White = RGB(255, 255, 255);
constexpr ColorValue Grey = RGB(155, 155, 155);

// What the grid should look like, in device pixels: the rows and columns its lines cover and,
// for dotted lines, which pixels along a line carry a dot.
struct ExpectedGrid {
    QSet<int> rows;
    QSet<int> columns;
    // Receives the device pixel position along a line. The default makes a solid line, so an
    // ExpectedGrid built from rows and columns alone is solid.
    std::function<bool(int)> dot = [](int) { return true; };
};

// Device rows (or columns) covered by lines of `width` every `spacing` units up to `extent`.
QSet<int> gridLines(double extent, int spacing, double pixelsPerUnit, int width, qreal ratio,
                    int deviceExtent)
{
    QSet<int> lines;
    // The extent is inclusive: 602 units at spacing 20 give positions 0, 20, ..., 600, which is 31
    // lines, and 100 units at spacing 160 give only the line at 0. The spacing must be positive,
    // or the loop never gets past the extent.
    for (int position = 0; position <= extent; position += spacing) {
        lines += testing::coveredBy(position * pixelsPerUnit, width, ratio);
    }
    // A wide pen at position 0 or close to the far edge can cover pixels outside the image. They
    // are dropped so that the set's size can be compared with a count of visible rows or columns.
    lines.removeIf([deviceExtent](int i) { return i < 0 || i >= deviceExtent; });
    return lines;
}

// The grid a clean redraw gives for the window's current settings.
ExpectedGrid expectedGrid(const Form1& window)
{
    const runtime::PictureBox& canvas = window.Picture1;
    const QImage& image = testing::imageOf(canvas);
    // The settings are in logical pixels while the image is in device pixels, so positions and pen
    // widths have to be scaled by this ratio to compare at scale factor 2.
    const qreal ratio = image.devicePixelRatio();
    const double perUnit = runtime::pixelsPerUnit(canvas.ScaleMode());
    const int spacing = window.HScroll1.Value();
    const int width = canvas.DrawWidth();
    ExpectedGrid grid{
        gridLines(canvas.ScaleHeight(), spacing, perUnit, width, ratio, image.height()),
        gridLines(canvas.ScaleWidth(), spacing, perUnit, width, ratio, image.width())};
    if (canvas.DrawStyle() == runtime::PenStyle::Dotted) {
        // Squares as wide as the pen, one of them on the origin.
        const int size = std::max(1, qRound(width * ratio));
        // The halving is done on integers, before scaling: at ratio 1 a pen of 1 starts at 0 and a
        // pen of 4 starts at -2.
        const int first = qRound(-(width / 2) * ratio);
        // Numbers the squares along the line and inks the even ones. Adding 4 * size keeps the
        // dividend from going negative without changing odd and even. For a pen of 4 at ratio 1,
        // size is 4 and first is -2: pixel 0 gives 18 / 4 = 4, a dot, and pixel 2 gives 20 / 4 =
        // 5, a gap, so the dots cover -2 to 1, 6 to 9 and so on.
        grid.dot = [size, first](int along) { return (along - first + 4 * size) / size % 2 == 0; };
    }
    return grid;
}

// Empty when the image shows the expected grid in the line colour on the background;
// otherwise the first pixel that does not.
QString mismatch(const QImage& image, const ExpectedGrid& grid, ColorValue line,
                 ColorValue background)
{
    // Flags rather than set lookups: this runs over millions of pixels under the sanitizers.
    std::vector<char> onRow(image.height()), onColumn(image.width()),
        dotAt(std::max(image.width(), image.height()));
    for (int y = 0; y < image.height(); ++y) {
        onRow[y] = grid.rows.contains(y);
    }
    for (int x = 0; x < image.width(); ++x) {
        onColumn[x] = grid.columns.contains(x);
    }
    for (std::size_t i = 0; i < dotAt.size(); ++i) {
        dotAt[i] = grid.dot(static_cast<int>(i));
    }
    // The top byte of a QRgb is alpha. It is masked off here and in the comparison below, so only
    // red, green and blue count.
    const QRgb linePixel = runtime::toPixel(line) & 0xFFFFFFu;
    const QRgb backgroundPixel = runtime::toPixel(background) & 0xFFFFFFu;
    for (int y = 0; y < image.height(); ++y) {
        // Reading a scan line as QRgb values requires an image format with 32 bits per pixel.
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // A horizontal line runs along x and a vertical one along y, so each looks up its dots
            // by the other coordinate. Where two dotted lines cross, a dot from either one is
            // enough to ink the pixel.
            const bool inked = (onRow[y] && dotAt[x]) || (onColumn[x] && dotAt[y]);
            const QRgb expected = inked ? linePixel : backgroundPixel;
            if ((pixels[x] & 0xFFFFFFu) != expected) {
                return QStringLiteral("pixel %1,%2 is %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(pixels[x] & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
                    .arg(expected, 6, 16, QLatin1Char('0'));
            }
        }
    }
    return {};
}

// What two redraws are compared by. The canvas geometry is kept as well because equal images could
// still sit at different places in the window.
struct Picture {
    QImage image;
    std::string title;
    QRect canvas;
};

Picture pictureOf(const Form1& window)
{
    // The deep copy keeps the pixels as they are now; the callers redraw the same canvas
    // afterwards and compare the two.
    return {testing::imageOf(window.Picture1).copy(), window.Caption(),
            widgetOf(window.Picture1)->geometry()};
}

// Minimising leaves everything as it is; restoring redraws with the settings unchanged.
Picture cleanRedraw(Form1& window)
{
    // The hook goes first, otherwise an action left over from the test could run during the redraw
    // that serves as the reference.
    runtime::testing::setEventProcessingHook({});
    widgetOf(window)->setWindowState(Qt::WindowMinimized);
    widgetOf(window)->setWindowState(Qt::WindowNoState);
    return pictureOf(window);
}

// An action arriving at one of the redraw's event-processing points.
using Action = std::function<void(Form1&, int point)>;

// Looked up by the names in actionsDuringARedraw_data. The spelling must match exactly:
// QMap::value returns an empty function for an unknown key, and calling that throws.
const QMap<QString, Action>& actions()
{
    static const QMap<QString, Action> table{
        {"grow", [](Form1& w, int) { widgetOf(w)->resize(widgetOf(w)->size() + QSize(37, 23)); }},
        {"shrink",
         [](Form1& w, int) { widgetOf(w)->resize(widgetOf(w)->size() - QSize(100, 80)); }},
        {"narrow beyond the canvas", [](Form1& w, int) { widgetOf(w)->resize(100, 604); }},
        {"minimise", [](Form1& w, int) { widgetOf(w)->setWindowState(Qt::WindowMinimized); }},
        {"recolour and resize",
         [](Form1& w, int) {
             // Black lines on navy, as the palette gives them.
             testing::pressSwatch(w, 12, Qt::RightButton);
             w.Picture1.setBackColor(RGB(0, 0, 128));
             widgetOf(w)->resize(widgetOf(w)->size() + QSize(1, 0));
         }},
        {"respace and resize",
         [](Form1& w, int) {
             w.HScroll1.setValue(7);
             widgetOf(w)->resize(widgetOf(w)->size() + QSize(0, 1));
         }},
        {"resize back and forth",
         [](Form1& w, int point) {
             // Successive points always ask for different sizes, because the width alternates:
             // point 1 gives 940 by 610, point 2 gives 900 by 620, point 3 gives 940 by 600.
             widgetOf(w)->resize(900 + point % 2 * 40, 600 + point % 3 * 10);
         }},
    };
    return table;
}

} // namespace

class TestGridRedraw : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void cellsAreWholeCells_data();
    void cellsAreWholeCells();
    void storedWindowGrid();
    void spacingBeyondTheHeight();
    void millimetreGrid();
    void penLooks_data();
    void penLooks();
    void redrawingAgainChangesNothing();
    void spacingIsReadForEachUse();
    void actionsDuringARedraw_data();
    void actionsDuringARedraw();
    void endingDuringARedraw_data();
    void endingDuringARedraw();

private:
    // Lives as long as the test object, and so outlasts the windows, which are locals of the test
    // functions.
    runtime::testing::Session m_runtime;
};

// Qt Test calls this after each test function and each of its data rows, also when a check failed
// and returned early. The hooks capture locals of the test by reference, so none may be left for
// the next one.
void TestGridRedraw::cleanup()
{
    runtime::testing::setEventProcessingHook({});
}

void TestGridRedraw::cellsAreWholeCells_data()
{
    QTest::addColumn<float>("size");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<float>("cells");

    QTest::newRow("30 rows of the stored canvas") << 602.0F << 20 << 30.0F;
    QTest::newRow("40 columns of the stored canvas") << 813.0F << 20 << 40.0F;
    QTest::newRow("a size that is a whole multiple") << 600.0F << 20 << 30.0F;
    QTest::newRow("spacing beyond the size") << 100.0F << 160 << 0.0F;
    QTest::newRow("no interior") << 0.0F << 20 << 0.0F;
    QTest::newRow("7 rows of 20 mm in 159.5 mm") << 159.5F << 20 << 7.0F;
    // The largest float below 140. The count must be cut off, not rounded: rounding to the nearest
    // whole number would give 7.
    QTest::newRow("just under a whole number of cells")
        << std::nextafter(140.0F, 0.0F) << 20 << 6.0F;
}

void TestGridRedraw::cellsAreWholeCells()
{
    QFETCH(float, size);
    QFETCH(int, spacing);
    QFETCH(float, cells);
    QCOMPARE(grid::wholeCells(size, static_cast<std::int16_t>(spacing)), cells);
}

void TestGridRedraw::storedWindowGrid()
{
    Form1 window;
    window.Show();
    QCOMPARE(window.Caption(), expectedTitle(30, 40));
    const QImage& image = testing::imageOf(window.Picture1);
    const ExpectedGrid grid = expectedGrid(window);
    // The title counts cells and this counts lines, so there is one more: 30 cells of 20 need
    // lines at 0 to 600. A line one pixel wide covers as many device rows as the scale factor.
    QCOMPARE(grid.rows.size(), 31 * qRound(image.devicePixelRatio()));
    QCOMPARE(grid.columns.size(), 41 * qRound(image.devicePixelRatio()));
    const QString wrong = mismatch(image, grid, Grey, White);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestGridRedraw::spacingBeyondTheHeight()
{
    Form1 window;
    window.Show();
    window.HScroll1.setValue(160);
    widgetOf(window)->resize(935, 102);
    QCOMPARE(window.Picture1.ScaleHeight(), 100.0F);
    // No whole cell of 160 fits into a height of 100, yet the line at 0 is still drawn, as the
    // check on the rows below shows.
    QCOMPARE(window.Caption(), expectedTitle(0, 5));
    const QImage& image = testing::imageOf(window.Picture1);
    const ExpectedGrid grid = expectedGrid(window);
    QCOMPARE(grid.rows, testing::coveredBy(0, 1, image.devicePixelRatio()));
    const QString wrong = mismatch(image, grid, Grey, White);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestGridRedraw::millimetreGrid()
{
    Form1 window;
    window.Show();
    // The height is picked so that the canvas comes to just over 159.5 mm. Rounded to whole
    // millimetres that would be 160 and give 8 rows; the right answer is 7, since 159.5 / 20 is
    // 7.975.
    widgetOf(window)->resize(935, 605);
    window.Option1[1].setValue(true);
    QCOMPARE(window.Text1.Text(), std::string("20 mm"));
    const float height = window.Picture1.ScaleHeight();
    QVERIFY(height > 159.5F && height < 160.0F);
    QCOMPARE(window.Caption(), expectedTitle(7, 10));
    const QImage& image = testing::imageOf(window.Picture1);
    const ExpectedGrid grid = expectedGrid(window);
    // Lines at 0, 20, ..., 140 mm: 75.6 pixels apart.
    QCOMPARE(grid.rows.size(), 8 * qRound(image.devicePixelRatio()));
    // The line at 20 mm lies at 75.6 pixels, which rounds to 76 at scale factor 1. This pins down
    // the conversion independently of gridLines.
    QVERIFY(grid.rows.contains(qRound(76 * image.devicePixelRatio())));
    const QString wrong = mismatch(image, grid, Grey, White);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestGridRedraw::penLooks_data()
{
    QTest::addColumn<int>("thickness");
    QTest::addColumn<bool>("dotted");

    QTest::newRow("3 pixels, solid") << 3 << false;
    QTest::newRow("7 pixels, solid") << 7 << false;
    QTest::newRow("1 pixel, dotted") << 1 << true;
    QTest::newRow("4 pixels, dotted: squares") << 4 << true;
}

void TestGridRedraw::penLooks()
{
    QFETCH(int, thickness);
    QFETCH(bool, dotted);

    Form1 window;
    window.Show();
    // List indexes start at 0 and thicknesses at 1; the check on DrawWidth below confirms the
    // mapping.
    window.Combo1.setListIndex(thickness - 1);
    window.Option2[dotted ? 1 : 0].setValue(true);
    QCOMPARE(window.Picture1.DrawWidth(), thickness);
    const QImage& image = testing::imageOf(window.Picture1);
    const QString wrong = mismatch(image, expectedGrid(window), Grey, White);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    if (dotted) {
        // Along a line, dots and gaps take turns.
        const int size = qRound(thickness * image.devicePixelRatio());
        const int row = qRound(20 * image.devicePixelRatio());
        // For a pen of 4 at ratio 1 these are pixels 12 and 16 on the line at 20. Both lie clear
        // of the vertical lines at 0 and 20, which could otherwise ink the gap. The fixed
        // positions also check the dot formula in expectedGrid.
        QCOMPARE(testing::pixelAt(image, 3 * size, row), White);
        QCOMPARE(testing::pixelAt(image, 4 * size, row), Grey);
    }
}

void TestGridRedraw::redrawingAgainChangesNothing()
{
    Form1 window;
    window.Show();
    widgetOf(window)->resize(777, 555);
    const Picture first = pictureOf(window);
    const Picture second = cleanRedraw(window);
    QCOMPARE(second.title, first.title);
    QCOMPARE(second.image, first.image);
    QCOMPARE(second.title, expectedTitle(static_cast<int>(window.Picture1.ScaleHeight()) / 20,
                                         static_cast<int>(window.Picture1.ScaleWidth()) / 20));
}

// The spacing is read afresh for each of its four uses, in their order: the horizontal step, the
// vertical step, the rows and the columns. A target whose spacing changes between reads shows
// each use with its own.
void TestGridRedraw::spacingIsReadForEachUse()
{
    Form1 window;
    window.Show();
    const QList<std::int16_t> spacings{10, 20, 30, 50};
    qsizetype reads = 0;
    std::string title;
    grid::GridRedraw redraw({.canvas = window.Picture1,
                             .spacing = [&] { return spacings.value(reads++, 60); },
                             .lineColor = [] { return RGB(0, 0, 0); },
                             .showTitle = [&](const std::string& shown) { title = shown; },
                             .loaded = [] { return true; }});
    redraw();
    QCOMPARE(reads, spacings.size());
    const runtime::PictureBox& canvas = window.Picture1;
    const QImage& image = testing::imageOf(canvas);
    const qreal ratio = image.devicePixelRatio();
    // Built by hand because expectedGrid takes a single spacing from the window for both
    // directions. The first spacing, 10, places the rows and the second, 20, the columns; the
    // scale of 1.0 and the width of 1 stand for a canvas in pixels with the thinnest pen.
    const ExpectedGrid grid{gridLines(canvas.ScaleHeight(), 10, 1.0, 1, ratio, image.height()),
                            gridLines(canvas.ScaleWidth(), 20, 1.0, 1, ratio, image.width())};
    const QString wrong = mismatch(image, grid, RGB(0, 0, 0), White);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // Whole cells of the third spacing down, of the fourth across.
    QCOMPARE(title, expectedTitle(static_cast<int>(canvas.ScaleHeight()) / 30,
                                  static_cast<int>(canvas.ScaleWidth()) / 50));
}

void TestGridRedraw::actionsDuringARedraw_data()
{
    QTest::addColumn<QString>("action");
    // Points are numbered from 1, and the action runs at firstPoint and the points - 1 following
    // ones: 3 and 2 mean points 3 and 4.
    QTest::addColumn<int>("firstPoint");
    QTest::addColumn<int>("points");

    QTest::newRow("grow at the first point") << "grow" << 1 << 1;
    QTest::newRow("shrink at the tenth point") << "shrink" << 10 << 1;
    QTest::newRow("shrink after the last horizontal line") << "shrink" << 36 << 1;
    QTest::newRow("grow at two points of one redraw") << "grow" << 3 << 2;
    QTest::newRow("too narrow: refused, the redraw goes on")
        << "narrow beyond the canvas" << 5 << 1;
    QTest::newRow("minimise: the redraw goes on") << "minimise" << 5 << 1;
    QTest::newRow("new colours, then a resize") << "recolour and resize" << 4 << 1;
    QTest::newRow("new spacing, then a resize") << "respace and resize" << 12 << 1;
    QTest::newRow("a stream of resizes at every point") << "resize back and forth" << 1 << 100;
}

void TestGridRedraw::actionsDuringARedraw()
{
    QFETCH(QString, action);
    QFETCH(int, firstPoint);
    QFETCH(int, points);

    Form1 window;
    window.Show();
    // Counts on through all redraws of the test and is never reset, so points reached in a redraw
    // set off by an action continue the numbering. The hook is installed after Show, which keeps
    // the first drawing out of the count.
    int point = 0;
    const Action act = actions().value(action);
    runtime::testing::setEventProcessingHook([&] {
        ++point;
        if (point >= firstPoint && point < firstPoint + points) {
            act(window, point);
        }
    });
    // The redraw for this resize has 36 event-processing points: 36 rows at spacing 20.
    widgetOf(window)->resize(935, 710);
    // Makes sure the last planned action really ran; without this the test could pass with nothing
    // interrupted. For the stream of resizes it demands 100 points, more than the 36 of a single
    // redraw, so further redraws must have taken place.
    QVERIFY(point >= firstPoint + points - 1);
    // Only the minimise action leaves the window in this state. It is restored before its picture
    // is taken, so that both pictures show a window in its normal state.
    if (widgetOf(window)->isMinimized()) {
        widgetOf(window)->setWindowState(Qt::WindowNoState);
    }
    // Has to be taken before cleanRedraw, which draws over the same canvas.
    const Picture interleaved = pictureOf(window);
    const Picture clean = cleanRedraw(window);
    QCOMPARE(interleaved.title, clean.title);
    QCOMPARE(interleaved.canvas, clean.canvas);
    QVERIFY(interleaved.image == clean.image);
}

void TestGridRedraw::endingDuringARedraw_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("anotherWindow");
    QTest::newRow("window closed") << "close" << false;
    QTest::newRow("E&xit pressed") << "exit" << false;
    QTest::newRow("window closed, another one still open") << "close" << true;
}

void TestGridRedraw::endingDuringARedraw()
{
    QFETCH(QString, how);
    QFETCH(bool, anotherWindow);
    // Declared before the window under test, so it is still open when that one ends and is
    // destroyed after it.
    std::optional<Form1> other;
    if (anotherWindow) {
        other.emplace().Show();
    }
    Form1 window;
    window.Show();
    // The title for the stored size, with 30 rows. A completed redraw at 1200 by 900 would count
    // 44 rows, so an unchanged title shows that none was written.
    const std::string before = window.Caption();
    int point = 0;
    runtime::testing::setEventProcessingHook([&] {
        // Acts at the fifth point only, but goes on counting. Any line drawn after the end would
        // push the count past 5 and fail the checks below.
        if (++point == 5) {
            if (how == "close") {
                widgetOf(window)->close();
            } else {
                // The cast is unchecked and relies on the widget behind Com_Exit being a button.
                // click() runs the handler at once, while the redraw is still in progress.
                static_cast<QAbstractButton*>(widgetOf(window.Com_Exit))->click();
            }
        }
    });
    widgetOf(window)->resize(1200, 900);
    // The redraw stopped at that very point: no further line, no title.
    QCOMPARE(point, 5);
    QCOMPARE(window.Caption(), before);
    QVERIFY(!window.isLoaded());
    QVERIFY(!widgetOf(window)->isVisible());
    // Nothing brings it back.
    widgetOf(window)->resize(800, 600);
    window.Show();
    QCOMPARE(point, 5);
    QVERIFY(!widgetOf(window)->isVisible());
}

QTEST_MAIN(TestGridRedraw)
#include "tst_gridredraw.moc"
