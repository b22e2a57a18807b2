// The redraw: the grid's pixels and the title for the stored window, in millimetres and with a
// spacing beyond the canvas; and what happens when actions arrive at the redraw's
// event-processing points. Run at scale factors 1 and 2.

#include "TestSupport.h"
#include "form/Form1.h"
#include "grid/GridRedraw.h"
#include "runtime/EventLoop.h"

#include <QAbstractButton>
#include <QTest>

#include <functional>

using form::Form1;
using runtime::ColorValue;
using runtime::RGB;

namespace {

constexpr ColorValue White = RGB(255, 255, 255);
constexpr ColorValue Grey = RGB(155, 155, 155);

std::string title(int rows, int columns)
{
    return std::string(33, ' ') +
           "ZORVANTI with Grid Dimensions equal to (Rows = " + std::to_string(rows) +
           ") (Columns = " + std::to_string(columns) + ")";
}

// Device rows (or columns) covered by lines every `spacing` units across `extent` units.
QSet<int> gridLines(double extent, int spacing, double pixelsPerUnit, qreal ratio, int deviceExtent)
{
    QSet<int> lines;
    for (int position = 0; position <= extent; position += spacing) {
        lines += testing::coveredBy(position * pixelsPerUnit, 1, ratio);
    }
    lines.removeIf([deviceExtent](int i) { return i < 0 || i >= deviceExtent; });
    return lines;
}

// Empty when every pixel on a grid row or column has the line colour and every other pixel the
// background; otherwise the first pixel that does not.
QString mismatch(const QImage& image, const QSet<int>& rows, const QSet<int>& columns,
                 ColorValue line, ColorValue background)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const ColorValue expected = rows.contains(y) || columns.contains(x) ? line : background;
            if (testing::pixelAt(image, x, y) != expected) {
                return QStringLiteral("pixel %1,%2 is %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(testing::pixelAt(image, x, y), 6, 16, QLatin1Char('0'))
                    .arg(expected, 6, 16, QLatin1Char('0'));
            }
        }
    }
    return {};
}

struct Picture {
    QImage image;
    std::string title;
    QRect canvas;
};

Picture pictureOf(const Form1& window)
{
    return {testing::imageOf(window.Picture1).copy(), window.Caption(),
            window.Picture1.widget()->geometry()};
}

// Minimising leaves everything as it is; restoring redraws with the settings unchanged.
Picture cleanRedraw(Form1& window)
{
    runtime::setEventProcessingHook({});
    window.widget()->setWindowState(Qt::WindowMinimized);
    window.widget()->setWindowState(Qt::WindowNoState);
    return pictureOf(window);
}

// An action arriving at one of the redraw's event-processing points.
using Action = std::function<void(Form1&, int point)>;

const QMap<QString, Action>& actions()
{
    static const QMap<QString, Action> table{
        {"grow", [](Form1& w, int) { w.widget()->resize(w.widget()->size() + QSize(37, 23)); }},
        {"shrink", [](Form1& w, int) { w.widget()->resize(w.widget()->size() - QSize(100, 80)); }},
        {"narrow beyond the canvas", [](Form1& w, int) { w.widget()->resize(100, 604); }},
        {"minimise", [](Form1& w, int) { w.widget()->setWindowState(Qt::WindowMinimized); }},
        {"recolour and resize",
         [](Form1& w, int) {
             w.LineColor = RGB(0, 0, 0);
             w.Picture1.setBackColor(RGB(0, 0, 128));
             w.widget()->resize(w.widget()->size() + QSize(1, 0));
         }},
        {"respace and resize",
         [](Form1& w, int) {
             w.HScroll1.setValue(7);
             w.widget()->resize(w.widget()->size() + QSize(0, 1));
         }},
        {"resize back and forth",
         [](Form1& w, int point) {
             w.widget()->resize(900 + point % 2 * 40, 600 + point % 3 * 10);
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
    void redrawingAgainChangesNothing();
    void actionsDuringARedraw_data();
    void actionsDuringARedraw();
    void endingDuringARedraw_data();
    void endingDuringARedraw();
};

void TestGridRedraw::cleanup()
{
    runtime::setEventProcessingHook({});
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
    QCOMPARE(window.Caption(), title(30, 40));
    const QImage& image = testing::imageOf(window.Picture1);
    const qreal ratio = image.devicePixelRatio();
    const QSet<int> rows = gridLines(602, 20, 1.0, ratio, image.height());
    const QSet<int> columns = gridLines(813, 20, 1.0, ratio, image.width());
    QCOMPARE(rows.size(), 31 * qRound(ratio));
    QCOMPARE(columns.size(), 41 * qRound(ratio));
    const QString wrong = mismatch(image, rows, columns, Grey, White);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestGridRedraw::spacingBeyondTheHeight()
{
    Form1 window;
    window.Show();
    window.HScroll1.setValue(160);
    window.widget()->resize(935, 102);
    QCOMPARE(window.Picture1.ScaleHeight(), 100.0F);
    QCOMPARE(window.Caption(), title(0, 5));
    const QImage& image = testing::imageOf(window.Picture1);
    const qreal ratio = image.devicePixelRatio();
    const QSet<int> rows = gridLines(100, 160, 1.0, ratio, image.height());
    QCOMPARE(rows, testing::coveredBy(0, 1, ratio));
    const QString wrong =
        mismatch(image, rows, gridLines(813, 160, 1.0, ratio, image.width()), Grey, White);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestGridRedraw::millimetreGrid()
{
    Form1 window;
    window.Show();
    window.Picture1.setScaleMode(runtime::ScaleUnit::Millimetres);
    window.widget()->resize(935, 605);
    const float height = window.Picture1.ScaleHeight();
    const float width = window.Picture1.ScaleWidth();
    QVERIFY(height > 159.5F && height < 160.0F);
    QCOMPARE(window.Caption(), title(7, 10));
    const QImage& image = testing::imageOf(window.Picture1);
    const qreal ratio = image.devicePixelRatio();
    const double pixelsPerMillimetre = 96 / 25.4;
    const QSet<int> rows = gridLines(height, 20, pixelsPerMillimetre, ratio, image.height());
    QCOMPARE(rows.size(), 8 * qRound(ratio));
    const QString wrong = mismatch(
        image, rows, gridLines(width, 20, pixelsPerMillimetre, ratio, image.width()), Grey, White);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestGridRedraw::redrawingAgainChangesNothing()
{
    Form1 window;
    window.Show();
    window.widget()->resize(777, 555);
    const Picture first = pictureOf(window);
    const Picture second = cleanRedraw(window);
    QCOMPARE(second.title, first.title);
    QCOMPARE(second.image, first.image);
    QVERIFY(second.title.starts_with(std::string(33, ' ') + "ZORVANTI"));
}

void TestGridRedraw::actionsDuringARedraw_data()
{
    QTest::addColumn<QString>("action");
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
    QTest::newRow("a stream of resizes at every point") << "resize back and forth" << 1 << 300;
}

void TestGridRedraw::actionsDuringARedraw()
{
    QFETCH(QString, action);
    QFETCH(int, firstPoint);
    QFETCH(int, points);

    Form1 window;
    window.Show();
    int point = 0;
    const Action act = actions().value(action);
    runtime::setEventProcessingHook([&] {
        ++point;
        if (point >= firstPoint && point < firstPoint + points) {
            act(window, point);
        }
    });
    // The redraw for this resize has 36 event-processing points: 36 rows at spacing 20.
    window.widget()->resize(935, 710);
    QVERIFY(point >= firstPoint + points - 1);
    if (window.widget()->isMinimized()) {
        window.widget()->setWindowState(Qt::WindowNoState);
    }
    const Picture interleaved = pictureOf(window);
    const Picture clean = cleanRedraw(window);
    QCOMPARE(interleaved.title, clean.title);
    QCOMPARE(interleaved.canvas, clean.canvas);
    QVERIFY(interleaved.image == clean.image);
}

void TestGridRedraw::endingDuringARedraw_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("window closed") << "close";
    QTest::newRow("E&xit pressed") << "exit";
}

void TestGridRedraw::endingDuringARedraw()
{
    QFETCH(QString, how);
    Form1 window;
    window.Show();
    const std::string before = window.Caption();
    int point = 0;
    runtime::setEventProcessingHook([&] {
        if (++point == 5) {
            if (how == "close") {
                window.widget()->close();
            } else {
                static_cast<QAbstractButton*>(window.Com_Exit.widget())->click();
            }
        }
    });
    window.widget()->resize(1200, 900);
    // The redraw stopped at that very point: no further line, no title.
    QCOMPARE(point, 5);
    QCOMPARE(window.Caption(), before);
    QVERIFY(!window.isLoaded());
    QVERIFY(!window.widget()->isVisible());
    // Nothing brings it back.
    window.widget()->resize(800, 600);
    window.Show();
    QCOMPARE(point, 5);
    QVERIFY(!window.widget()->isVisible());
}

QTEST_MAIN(TestGridRedraw)
#include "tst_gridredraw.moc"
