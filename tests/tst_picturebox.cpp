// SPDX-License-Identifier: MIT
// The canvas: its interior and units, its pen, its persistent image in device pixels, and when
// it reaches the screen. Run at scale factors 1, 1.5 and 2.

#include "TestSupport.h"
#include "runtime/EventLoop.h"
#include "runtime/Form.h"
#include "runtime/PictureBox.h"
#include "runtime/RuntimeError.h"

#include <QLineF>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <functional>
#include <limits>
#include <optional>

// The tests' helpers, before runtime's names come into scope with runtime::testing among them.
using ::testing::colorsIn;
using ::testing::columnsOfColor;
using ::testing::coveredBy;
using ::testing::imageOf;
using ::testing::PaintEvents;
using ::testing::pixelAt;
using ::testing::ratioOf;
using ::testing::rowsOfColor;
using namespace runtime;

namespace {

constexpr ColorValue Paper = RGB(255, 255, 255);
constexpr ColorValue Ink = RGB(0, 0, 128);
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
    const qreal ratio = window.Canvas.widget()->devicePixelRatioF();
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
    QCOMPARE(pixelAt(image, int(5 * ratio), int(10 * ratio)), autoRedraw ? Ink : Paper);
    // What the resize added is background.
    QCOMPARE(pixelAt(image, int(140 * ratio), int(10 * ratio)), Paper);
}

void TestPictureBox::screenIsUpdatedOnceWhenTheProcedureEnds()
{
    CanvasWindow window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowExposed(window.widget()));
    QWidget* widget = window.Canvas.widget();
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
    // The screen shows what the image holds, pixel for pixel where device pixels line up
    // with logical ones.
    const QImage& image = imageOf(window.Canvas);
    if (image.devicePixelRatio() != std::floor(image.devicePixelRatio())) {
        return;
    }
    const QImage shown = widget->grab().toImage();
    const int border = qRound(image.devicePixelRatio());
    QCOMPARE(shown.copy(border, border, image.width(), image.height())
                 .convertToFormat(QImage::Format_RGB32),
             image.copy().convertToFormat(QImage::Format_RGB32));
}

void TestPictureBox::sizeWithoutItsPictureIsRefused_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("memory");
    QTest::addColumn<int>("attempts");

    QTest::newRow("wider than the memory allows") << QSize(150, 82) << false << 1;
    QTest::newRow("higher than the memory allows") << QSize(102, 120) << false << 1;
    QTest::newRow("wider than an X window") << QSize(40000, 82) << true << 0;
    // 20000 x 16000 logical pixels: more than the ceiling's pixels at every scale factor.
    QTest::newRow("more pixels than the ceiling") << QSize(20002, 16002) << true << 0;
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
    if (size.height() > 10000) {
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
    (void)canvas.widget()->grab();
    QCOMPARE(allocations.sizes().size(), attempts);
    QCOMPARE(imageOf(canvas).size(), picture.size());
    QCOMPARE(pixelAt(imageOf(canvas), int(50 * ratioOf(canvas)), int(2 * ratioOf(canvas))), Ink);
}

// A canvas that could never have a picture raises OutOfMemory on drawing, rather than drawing on
// nothing as if it were there; it shows its background, and a new size that fits recovers it.
void TestPictureBox::noFirstPictureRaisesOnDrawing()
{
    std::optional<::testing::PictureAllocations> allocations(std::in_place, false);
    CanvasWindow window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowExposed(window.widget()));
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
    const QImage shown = window.Canvas.widget()->grab().toImage();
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
    const qreal ratio = window.widget()->devicePixelRatioF();
    const QSize interior(static_cast<int>(4096 / ratio), static_cast<int>(4200 / ratio));
    PictureBox& canvas = window.Canvas;
    canvas.setWidth(static_cast<float>(interior.width() + 2));
    canvas.setHeight(static_cast<float>(interior.height() + 2));
    window.widget()->resize(interior + QSize(20, 20));
    for (const int y : {0, interior.height() / 2, interior.height() - 1}) {
        canvas.Line(0, y, canvas.ScaleWidth(), y, Ink);
    }
    canvas.Line(interior.width() - 1, 0, interior.width() - 1, canvas.ScaleHeight(), Ink);
    PaintEvents paints(canvas.widget());
    window.Show();
    QTRY_VERIFY(paints.restPaintedApart(QRect(QPoint(1, 1), interior)));
    // Where the platform's screenshot holds device pixels, they are the picture's.
    const QImage& image = imageOf(canvas);
    const auto screen = [&] {
        return canvas.widget()
            ->screen()
            ->grabWindow(window.widget()->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    if (screen().size() != window.widget()->size() * ratio) {
        return;
    }
    const QPoint corner = (canvas.widget()->pos() + QPoint(1, 1)) * ratio;
    const auto shownRow = [&](const QImage& shown, int y) {
        return shown.copy(corner.x(), corner.y() + y, image.width(), 1);
    };
    const int last = image.height() - 1;
    QTRY_COMPARE(shownRow(screen(), last), image.copy(0, last, image.width(), 1));
    QVERIFY(screen().copy(QRect(corner, image.size())) ==
            image.convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(TestPictureBox)
#include "tst_picturebox.moc"
