// SPDX-License-Identifier: MIT
// The canvas: its interior and units, its pen, its persistent image in device pixels, and when and
// how it reaches the screen. Run at scale factors 1, 1.25, 1.5, 1.75, 2 and 3.

#include "TestSupport.h"
#include "runtime/EventLoop.h"
#include "runtime/Form.h"
#include "runtime/PictureBox.h"
#include "runtime/RuntimeError.h"

#include <QLineF>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QtMath>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

using runtime::testing::widgetOf;

// The tests' helpers, before runtime's names come into scope with runtime::testing among them.
using ::testing::backingStoreOf;
using ::testing::canvasMismatch;
using ::testing::colorsIn;
using ::testing::columnsOfColor;
using ::testing::coveredBy;
using ::testing::deviceRect;
using ::testing::imageOf;
using ::testing::PaintEvents;
using ::testing::pixelAt;
using ::testing::placeOf;
using ::testing::ratioOf;
using ::testing::rowsOfColor;
using namespace runtime;

namespace {

constexpr ColorValue Paper = RGB(255, 255, 255);
constexpr ColorValue Ink = RGB(0, 0, 128);
// What no paint leaves: written into the backing store, it shows every pixel not painted since.
constexpr QRgb Stale = 0xFFFF00FFu;
constexpr int Twips = TwipsPerPixel;

const FormDescription& canvasWindow()
{
    static const FormDescription description{.name = "CanvasWindow",
                                             .caption = "Canvas",
                                             .clientWidth = 200 * Twips,
                                             .clientHeight = 150 * Twips,
                                             .controls = {{.kind = ControlKind::PictureBox,
                                                           .name = "Canvas",
                                                           .left = 10 * Twips,
                                                           .top = 10 * Twips,
                                                           .width = 102 * Twips,
                                                           .height = 82 * Twips,
                                                           .tabStop = false,
                                                           .backColor = Paper}}};
    return description;
}

class CanvasWindow final : public Form {
public:
    CanvasWindow()
        : Form(canvasWindow())
        , Canvas(control<PictureBox>("Canvas"))
    {
        setScaleMode(ScaleUnit::Pixels);
    }
    PictureBox& Canvas;
};

// Lines 1 and 7 pixels wide, solid and dotted, both ways, two of them along the edges and one
// between logical pixels.
void drawLines(PictureBox& canvas)
{
    canvas.Cls();
    const float across = canvas.ScaleWidth();
    const float down = canvas.ScaleHeight();
    int line = 0;
    for (const float at : {0.0F, 7.0F, 20.0F, 21.0F, 33.4F, std::min(across, down)}) {
        canvas.setDrawWidth(line % 2 == 0 ? 1 : 7);
        canvas.setDrawStyle(line % 3 == 1 ? PenStyle::Dotted : PenStyle::Solid);
        canvas.Line(0, at, across, at, Ink);
        canvas.Line(at, 0, at, down, Ink);
        ++line;
    }
}

// Waits for a paint after the `before` ones, then lets every other paint asked for so far
// happen.
bool settle(const PaintEvents& paints, int before)
{
    const bool painted = QTest::qWaitFor([&] { return paints.count() > before; });
    QCoreApplication::processEvents();
    return painted;
}

bool onlyInkAndPaper(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const ColorValue color = pixelAt(image, x, y);
            if (color != Ink && color != Paper) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

class TestPictureBox : public QObject {
    Q_OBJECT

private slots:
    void interiorExcludesTheBorder_data();
    void interiorExcludesTheBorder();
    void interiorInMillimetres();
    void invalidValuesRaise_data();
    void invalidValuesRaise();
    void imageIsKeptInDevicePixels();
    void backColorClears();
    void lineCoverage_data();
    void lineCoverage();
    void lineInMillimetres();
    void onlyHorizontalAndVerticalLines_data();
    void onlyHorizontalAndVerticalLines();
    void autoRedrawDecidesWhatAResizeKeeps_data();
    void autoRedrawDecidesWhatAResizeKeeps();
    void screenIsUpdatedOnceWhenTheProcedureEnds();
    void sizeWithoutItsPictureIsRefused_data();
    void sizeWithoutItsPictureIsRefused();
    void noFirstPictureRaisesOnDrawing();
    void hugePictureReachesTheScreenInParts();
    void screenShowsThePicture_data();
    void screenShowsThePicture();
    void movedCanvasShowsThePicture_data();
    void movedCanvasShowsThePicture();
    void updateCoversEveryChangedDevicePixel_data();
    void updateCoversEveryChangedDevicePixel();

private:
    runtime::testing::Session m_runtime;
};

void TestPictureBox::interiorExcludesTheBorder_data()
{
    QTest::addColumn<int>("outerWidth");
    QTest::addColumn<int>("outerHeight");
    QTest::addColumn<float>("scaleWidth");
    QTest::addColumn<float>("scaleHeight");

    QTest::newRow("as stored") << 102 << 82 << 100.0F << 80.0F;
    QTest::newRow("no larger than its border") << 2 << 2 << 0.0F << 0.0F;
    QTest::newRow("narrower than its border") << 1 << 5 << 0.0F << 3.0F;
    QTest::newRow("nothing at all") << 0 << 0 << 0.0F << 0.0F;
    QTest::newRow("one pixel inside") << 3 << 3 << 1.0F << 1.0F;
}

void TestPictureBox::interiorExcludesTheBorder()
{
    QFETCH(int, outerWidth);
    QFETCH(int, outerHeight);
    QFETCH(float, scaleWidth);
    QFETCH(float, scaleHeight);

    CanvasWindow window;
    window.Canvas.setWidth(static_cast<float>(outerWidth));
    window.Canvas.setHeight(static_cast<float>(outerHeight));
    QCOMPARE(window.Canvas.ScaleWidth(), scaleWidth);
    QCOMPARE(window.Canvas.ScaleHeight(), scaleHeight);
    // Drawing on a canvas without an interior is harmless.
    window.Canvas.Cls();
    window.Canvas.Line(0, 0, 50, 0, Ink);
}

void TestPictureBox::interiorInMillimetres()
{
    CanvasWindow window;
    window.Canvas.setScaleMode(ScaleUnit::Millimetres);
    QCOMPARE(window.Canvas.ScaleWidth(), 100.0F * 25.4F / 96.0F);
    QCOMPARE(window.Canvas.ScaleHeight(), static_cast<float>(80 * 25.4 / 96));
    QCOMPARE(window.Canvas.Width(), 102.0F); // in the window's unit, still pixels
}

void TestPictureBox::invalidValuesRaise_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("negative width") << 0;
    QTest::newRow("negative height") << 1;
    QTest::newRow("pen width 0") << 2;
    QTest::newRow("pen width below 0") << 3;
}

void TestPictureBox::invalidValuesRaise()
{
    QFETCH(int, which);
    CanvasWindow window;
    PictureBox& canvas = window.Canvas;
    try {
        switch (which) {
        case 0:
            canvas.setWidth(-1.0F);
            break;
        case 1:
            canvas.setHeight(-0.5F);
            break;
        case 2:
            canvas.setDrawWidth(0);
            break;
        case 3:
            canvas.setDrawWidth(-3);
            break;
        }
        QFAIL("no error raised");
    } catch (const RuntimeError& error) {
        QCOMPARE(error.number(), ErrorNumber::InvalidPropertyValue);
    }
    // What was refused left everything as it was.
    QCOMPARE(canvas.Width(), 102.0F);
    QCOMPARE(canvas.Height(), 82.0F);
    QCOMPARE(canvas.DrawWidth(), 1);
}

void TestPictureBox::imageIsKeptInDevicePixels()
{
    CanvasWindow window;
    window.Show();
    window.Canvas.Cls();
    const qreal ratio = widgetOf(window.Canvas)->devicePixelRatioF();
    const QImage& image = imageOf(window.Canvas);
    QCOMPARE(image.devicePixelRatio(), ratio);
    QCOMPARE(image.width(), static_cast<int>(std::ceil(100 * ratio)));
    QCOMPARE(image.height(), static_cast<int>(std::ceil(80 * ratio)));
}

void TestPictureBox::backColorClears()
{
    CanvasWindow window;
    window.Canvas.Line(0, 10, 100, 10, Ink);
    window.Canvas.setBackColor(RGB(255, 128, 0));
    QCOMPARE(window.Canvas.BackColor(), RGB(255, 128, 0));
    QCOMPARE(colorsIn(imageOf(window.Canvas)), QStringLiteral("ff8000"));
}

void TestPictureBox::lineCoverage_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<int>("at");

    for (int width : {1, 2, 3, 7}) {
        QTest::addRow("horizontal, width %d", width) << true << width << 20;
        QTest::addRow("vertical, width %d", width) << false << width << 33;
    }
    QTest::newRow("horizontal along the top edge") << true << 5 << 0;
    QTest::newRow("vertical along the left edge") << false << 7 << 0;
}

void TestPictureBox::lineCoverage()
{
    QFETCH(bool, horizontal);
    QFETCH(int, penWidth);
    QFETCH(int, at);

    CanvasWindow window;
    window.Show();
    PictureBox& canvas = window.Canvas;
    canvas.setDrawWidth(penWidth);
    if (horizontal) {
        canvas.Line(0, at, canvas.ScaleWidth(), at, Ink);
    } else {
        canvas.Line(at, 0, at, canvas.ScaleHeight(), Ink);
    }
    const QImage& image = imageOf(canvas);
    QSet<int> expected = coveredBy(at, penWidth, image.devicePixelRatio());
    const int extent = horizontal ? image.height() : image.width();
    expected.removeIf([extent](int i) { return i < 0 || i >= extent; });
    const QSet<int> inked = horizontal ? rowsOfColor(image, Ink) : columnsOfColor(image, Ink);
    QCOMPARE(inked, expected);
    // Sharp: nothing is blended, every pixel is the ink or the paper.
    QVERIFY(onlyInkAndPaper(image));
}

void TestPictureBox::lineInMillimetres()
{
    CanvasWindow window;
    window.Show();
    PictureBox& canvas = window.Canvas;
    canvas.setScaleMode(ScaleUnit::Millimetres);
    canvas.Line(0, 20, canvas.ScaleWidth(), 20, Ink);
    const QImage& image = imageOf(canvas);
    QCOMPARE(rowsOfColor(image, Ink), coveredBy(20 * 96 / 25.4, 1, image.devicePixelRatio()));
}

void TestPictureBox::onlyHorizontalAndVerticalLines_data()
{
    QTest::addColumn<QLineF>("line");
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    QTest::newRow("slanted") << QLineF(0, 0, 80, 60);
    QTest::newRow("slanted by less than a pixel") << QLineF(0, 10, 100, 10.25);
    QTest::newRow("a position that is not a number") << QLineF(nan, 10, 100, 10);
    QTest::newRow("an end that is not a number") << QLineF(30, 0, 30, nan);
}

// The canvas draws in spans; any other line is refused, and nothing of it drawn.
void TestPictureBox::onlyHorizontalAndVerticalLines()
{
    QFETCH(QLineF, line);
    CanvasWindow window;
    window.Show();
    window.Canvas.setDrawWidth(2);
    window.Canvas.Line(0, 40, 100, 40, Ink);
    const QImage before = imageOf(window.Canvas).copy();
    try {
        window.Canvas.Line(static_cast<float>(line.x1()), static_cast<float>(line.y1()),
                           static_cast<float>(line.x2()), static_cast<float>(line.y2()), Ink);
        QFAIL("no error raised");
    } catch (const RuntimeError& error) {
        QCOMPARE(error.number(), ErrorNumber::InvalidProcedureCall);
    }
    QCOMPARE(imageOf(window.Canvas), before);
}

void TestPictureBox::autoRedrawDecidesWhatAResizeKeeps_data()
{
    QTest::addColumn<bool>("autoRedraw");
    QTest::newRow("kept with AutoRedraw") << true;
    QTest::newRow("wiped without AutoRedraw") << false;
}

void TestPictureBox::autoRedrawDecidesWhatAResizeKeeps()
{
    QFETCH(bool, autoRedraw);
    CanvasWindow window;
    window.Show();
    PictureBox& canvas = window.Canvas;
    canvas.setAutoRedraw(autoRedraw);
    canvas.Line(0, 10, canvas.ScaleWidth(), 10, Ink);
    canvas.setWidth(150);
    const QImage& image = imageOf(canvas);
    const qreal ratio = image.devicePixelRatio();
    QCOMPARE(pixelAt(image, int(5 * ratio), int(std::lround(10 * ratio))),
             autoRedraw ? Ink : Paper);
    // What the resize added is background.
    QCOMPARE(pixelAt(image, int(140 * ratio), int(std::lround(10 * ratio))), Paper);
}

void TestPictureBox::screenIsUpdatedOnceWhenTheProcedureEnds()
{
    CanvasWindow window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowExposed(widgetOf(window)));
    QWidget* widget = widgetOf(window.Canvas);
    PaintEvents paints(widget);
    {
        runtime::testing::ProcedureScope procedure;
        window.Canvas.Cls();
        for (int y = 0; y < 80; y += 2) {
            window.Canvas.Line(0, y, 100, y, Ink);
            DoEvents();
        }
        QCOMPARE(paints.count(), 0);
    }
    QTRY_COMPARE(paints.count(), 1);
    // The screen shows what the image holds, device pixel for device pixel.
    const QString wrong = canvasMismatch(*backingStoreOf(widgetOf(window)), window.Canvas,
                                         backingStoreOf(widgetOf(window))->rect());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestPictureBox::sizeWithoutItsPictureIsRefused_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("memory");
    QTest::addColumn<int>("attempts");

    QTest::newRow("wider than the memory allows") << QSize(150, 82) << false << 1;
    QTest::newRow("higher than the memory allows") << QSize(102, 120) << false << 1;
    QTest::newRow("wider than an X window") << QSize(40000, 82) << true << 0;
    // An interior of 20000 x 16000 device pixels: more than the ceiling's pixels, each side
    // within an X window's.
    const qreal ratio = qApp->devicePixelRatio();
    QTest::newRow("more pixels than the ceiling")
        << QSize(qCeil(20000 / ratio) + 2, qCeil(16000 / ratio) + 2) << true << 0;
}

// The canvas's width or height is refused with OutOfMemory where its picture cannot be had: the
// canvas keeps its size and its picture and goes on drawing on it, and tries no allocation
// again until its size is set anew.
void TestPictureBox::sizeWithoutItsPictureIsRefused()
{
    QFETCH(QSize, size);
    QFETCH(bool, memory);
    QFETCH(int, attempts);

    CanvasWindow window;
    window.Show();
    PictureBox& canvas = window.Canvas;
    // A first side that fits: the ceiling is met by the other one.
    if (size.height() > 1000) {
        canvas.setHeight(static_cast<float>(size.height()));
    }
    canvas.Line(0, 10, canvas.ScaleWidth(), 10, Ink);
    const QSize before(static_cast<int>(canvas.Width()), static_cast<int>(canvas.Height()));
    const QImage picture = imageOf(canvas).copy();
    ::testing::PictureAllocations allocations(memory);
    try {
        if (size.width() != before.width()) {
            canvas.setWidth(static_cast<float>(size.width()));
        } else {
            canvas.setHeight(static_cast<float>(size.height()));
        }
        QFAIL("no error raised");
    } catch (const RuntimeError& error) {
        QCOMPARE(error.number(), ErrorNumber::OutOfMemory);
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Out of memory"));
    }
    QCOMPARE(allocations.sizes().size(), attempts);
    QCOMPARE(QSize(static_cast<int>(canvas.Width()), static_cast<int>(canvas.Height())), before);
    QCOMPARE(imageOf(canvas), picture);
    // Drawing and painting go on in the picture it has, without trying again.
    canvas.Cls();
    for (int y = 0; y < 80; y += 4) {
        canvas.Line(0, y, canvas.ScaleWidth(), y, Ink);
    }
    canvas.Line(50, 0, 50, canvas.ScaleHeight(), Ink);
    (void)widgetOf(canvas)->grab();
    QCOMPARE(allocations.sizes().size(), attempts);
    QCOMPARE(imageOf(canvas).size(), picture.size());
    QCOMPARE(
        pixelAt(imageOf(canvas), int(std::lround(50 * ratioOf(canvas))), int(2 * ratioOf(canvas))),
        Ink);
}

// A canvas that could never have a picture raises OutOfMemory on drawing, rather than drawing on
// nothing as if it were there; it shows its background, and a new size that fits recovers it.
void TestPictureBox::noFirstPictureRaisesOnDrawing()
{
    std::optional<::testing::PictureAllocations> allocations(std::in_place, false);
    CanvasWindow window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowExposed(widgetOf(window)));
    PictureBox& canvas = window.Canvas;
    for (const auto& draw : std::initializer_list<std::function<void()>>{
             [&] { canvas.Cls(); }, [&] { canvas.Line(0, 10, 100, 10, Ink); },
             [&] { canvas.setBackColor(Ink); }}) {
        try {
            draw();
            QFAIL("no error raised");
        } catch (const RuntimeError& error) {
            QCOMPARE(error.number(), ErrorNumber::OutOfMemory);
        }
    }
    QCOMPARE(allocations->sizes().size(), 1);
    const QImage shown = widgetOf(window.Canvas)->grab().toImage();
    QCOMPARE(pixelAt(shown, shown.width() / 2, shown.height() / 2), Paper);
    allocations.reset();
    canvas.setWidth(110);
    canvas.Cls();
    canvas.Line(0, 10, canvas.ScaleWidth(), 10, Ink);
    QCOMPARE(imageOf(canvas).width(), static_cast<int>(std::ceil(108 * ratioOf(canvas))));
    QCOMPARE(rowsOfColor(imageOf(canvas), Ink), coveredBy(10, 1, ratioOf(canvas)));
}

// A paint of some 17 million device pixels goes in parts, so that input is answered in between:
// a later paint covers the rows below the first part. Every row reaches the screen.
void TestPictureBox::hugePictureReachesTheScreenInParts()
{
    CanvasWindow window;
    const qreal ratio = widgetOf(window)->devicePixelRatioF();
    const QSize interior(static_cast<int>(4096 / ratio), static_cast<int>(4200 / ratio));
    PictureBox& canvas = window.Canvas;
    canvas.setWidth(static_cast<float>(interior.width() + 2));
    canvas.setHeight(static_cast<float>(interior.height() + 2));
    widgetOf(window)->resize(interior + QSize(20, 20));
    for (const int y : {0, interior.height() / 2, interior.height() - 1}) {
        canvas.Line(0, y, canvas.ScaleWidth(), y, Ink);
    }
    canvas.Line(interior.width() - 1, 0, interior.width() - 1, canvas.ScaleHeight(), Ink);
    PaintEvents paints(widgetOf(canvas));
    window.Show();
    QTRY_VERIFY(paints.restPaintedApart(QRect(QPoint(1, 1), interior)));
    // Where the platform's screenshot holds device pixels, they are the picture's.
    const QImage& image = imageOf(canvas);
    const auto screen = [&] {
        return widgetOf(canvas)
            ->screen()
            ->grabWindow(widgetOf(window)->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    if (screen().size() != widgetOf(window)->size() * ratio) {
        return;
    }
    const QPoint corner = (widgetOf(canvas)->pos() + QPoint(1, 1)) * ratio;
    const auto shownRow = [&](const QImage& shown, int y) {
        return shown.copy(corner.x(), corner.y() + y, image.width(), 1);
    };
    const int last = image.height() - 1;
    QTRY_COMPARE(shownRow(screen(), last), image.copy(0, last, image.width(), 1));
    QVERIFY(screen().copy(QRect(corner, image.size())) ==
            image.convertToFormat(QImage::Format_RGB32));
}

void TestPictureBox::screenShowsThePicture_data()
{
    QTest::addColumn<QRect>("canvas");
    QTest::addColumn<QString>("change");

    // At 1.25, 1.5 and 1.75 some of these edges fall between two device pixels.
    for (const QRect canvas : {QRect(10, 10, 102, 82), QRect(11, 13, 103, 79)}) {
        const QString at = QStringLiteral("canvas at %1,%2, %3 x %4")
                               .arg(canvas.x())
                               .arg(canvas.y())
                               .arg(canvas.width())
                               .arg(canvas.height());
        for (const char* change :
             {"a widget above part of it hidden", "a widget above all of it hidden", "canvas grown",
              "canvas shrunk"}) {
            QTest::addRow("%s, %s", qPrintable(at), change) << canvas << QString(change);
        }
    }
}

// Whatever makes Qt paint the canvas, its area on the screen is then its border and its picture:
// nothing unpainted, stale or blended.
void TestPictureBox::screenShowsThePicture()
{
    QFETCH(QRect, canvas);
    QFETCH(QString, change);

    CanvasWindow window;
    PictureBox& box = window.Canvas;
    widgetOf(box)->move(canvas.topLeft());
    box.setWidth(static_cast<float>(canvas.width()));
    box.setHeight(static_cast<float>(canvas.height()));
    window.Show();
    QVERIFY(QTest::qWaitForWindowExposed(widgetOf(window)));
    drawLines(box);
    PaintEvents paints(widgetOf(box));
    QVERIFY(settle(paints, 0));

    QRect repainted = QRect(QPoint(0, 0), widgetOf(window)->size());
    int before = 0;
    if (change.startsWith("a widget above")) {
        // Something in front of the canvas goes away: Qt paints what it uncovers.
        auto cover = std::make_unique<QWidget>(widgetOf(window));
        cover->setAutoFillBackground(true);
        cover->setGeometry(change.endsWith("all of it") ? placeOf(box).adjusted(-3, -3, 3, 3)
                                                        : QRect(37, 23, 41, 29));
        PaintEvents coverPaints(cover.get());
        cover->show();
        QVERIFY(settle(coverPaints, 0));
        repainted = cover->geometry();
        backingStoreOf(widgetOf(window))->fill(Stale);
        before = paints.count();
        cover.reset();
    } else {
        QVERIFY(change == "canvas grown" || change == "canvas shrunk");
        backingStoreOf(widgetOf(window))->fill(Stale);
        before = paints.count();
        const int by = change == "canvas grown" ? 9 : -9;
        box.setWidth(box.Width() + static_cast<float>(by));
        box.setHeight(box.Height() + static_cast<float>(by));
        drawLines(box);
    }
    QVERIFY(settle(paints, before));

    const qreal ratio = imageOf(box).devicePixelRatio();
    const QString wrong =
        canvasMismatch(*backingStoreOf(widgetOf(window)), box, deviceRect(repainted, ratio));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestPictureBox::movedCanvasShowsThePicture_data()
{
    QTest::addColumn<QPoint>("by");
    QTest::newRow("by 1 across and 2 down") << QPoint(1, 2);
    QTest::newRow("by 4 across and down") << QPoint(4, 4);
}

// Where a move is a whole number of device pixels, Qt may move the pixels already painted
// instead of painting anew; either way they land where the canvas now lies.
void TestPictureBox::movedCanvasShowsThePicture()
{
    QFETCH(QPoint, by);

    CanvasWindow window;
    PictureBox& box = window.Canvas;
    window.Show();
    QVERIFY(QTest::qWaitForWindowExposed(widgetOf(window)));
    drawLines(box);
    PaintEvents paints(widgetOf(box));
    QVERIFY(settle(paints, 0));
    widgetOf(box)->move(widgetOf(box)->pos() + by);
    QTRY_COMPARE(canvasMismatch(*backingStoreOf(widgetOf(window)), box,
                                backingStoreOf(widgetOf(window))->rect()),
                 QString());
}

void TestPictureBox::updateCoversEveryChangedDevicePixel_data()
{
    QTest::addColumn<QPoint>("canvasAt");
    QTest::newRow("canvas at 10,10") << QPoint(10, 10);
    QTest::newRow("canvas at 11,13") << QPoint(11, 13);
}

// A small change reaches the screen in every device pixel it touches: the update is not one
// device pixel short on any side, wherever the change's edges fall between logical pixels.
void TestPictureBox::updateCoversEveryChangedDevicePixel()
{
    QFETCH(QPoint, canvasAt);

    CanvasWindow window;
    PictureBox& box = window.Canvas;
    widgetOf(box)->move(canvasAt);
    window.Show();
    QVERIFY(QTest::qWaitForWindowExposed(widgetOf(window)));
    box.Cls();
    PaintEvents paints(widgetOf(box));
    QVERIFY(settle(paints, 0));

    const qreal ratio = imageOf(box).devicePixelRatio();
    const QRect interior =
        deviceRect(runtime::testing::interiorOf(box).translated(placeOf(box).topLeft()), ratio);
    // Seven steps give each edge every position a device pixel can have among the logical
    // ones, at any of the scale factors run.
    for (int step = 0; step < 7; ++step) {
        // A short line, in device pixels of the picture.
        const int left = 30 + step;
        const int right = 45 + 2 * step;
        const int top = 20 + step;
        const int bottom = top + std::max(1, static_cast<int>(std::lround(ratio)));
        backingStoreOf(widgetOf(window))->fill(Stale);
        const int before = paints.count();
        box.Line(static_cast<float>(left / ratio), static_cast<float>(top / ratio),
                 static_cast<float>(right / ratio), static_cast<float>(top / ratio),
                 step % 2 == 0 ? Ink : Paper);
        QVERIFY(settle(paints, before));
        const QRect changed =
            QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).translated(interior.topLeft());
        const QString wrong = canvasMismatch(*backingStoreOf(widgetOf(window)), box, changed);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("step %1: ").arg(step) + wrong));
    }
}

QTEST_MAIN(TestPictureBox)
#include "tst_picturebox.moc"
