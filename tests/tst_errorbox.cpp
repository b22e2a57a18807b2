// SPDX-License-Identifier: MIT
// The run-time's message for an error no procedure traps, here memory that runs out, in the real
// program on a small, wide screen: at every scale the program accepts, the box with its frame
// lies on the screen and its OK button can be clicked. There Qt wraps a message's text at half
// the screen's width, which makes the box taller than the screen at large scales.

#include "XSession.h"

#include <QImage>
#include <QRegularExpression>

#include <cmath>
#include <limits>

using testing::ActionTimeout;
using testing::Program;

namespace {

constexpr QSize Screen(1024, 400);
// What the largest accepted scale is sought between, and how finely.
constexpr double LowestScale = 1;
constexpr double HighestScale = 16;
constexpr int Halvings = 10;
// Any one block larger than this is refused: the window's buffer once it is resized to the
// size below (in device pixels, whatever the scale), not yet at the stored size.
constexpr char LargestBlock[] = "64000000";
constexpr QSize Refused(8000, 8000);

QString x(const QString& program, const QStringList& arguments)
{
    return testing::run(testing::session->environment(), program, arguments);
}

QProcessEnvironment scaled(double scale)
{
    QProcessEnvironment environment;
    environment.insert("QT_SCALE_FACTOR", QString::number(scale, 'g', 10));
    return environment;
}

// Whether the program takes the scale: it shows its window, or ends at once saying it cannot.
bool accepted(double scale)
{
    Program program;
    constexpr qint64 NoLimit = std::numeric_limits<qint64>::max();
    return program.startWithin(NoLimit, scaled(scale));
}

// Found by halving: the largest scale that the program accepts on the screen.
double largestAcceptedScale()
{
    static const double largest = [] {
        double low = LowestScale;
        double high = HighestScale;
        for (int step = 0; step < Halvings; ++step) {
            const double middle = (low + high) / 2;
            (accepted(middle) ? low : high) = middle;
        }
        return low;
    }();
    return largest;
}

// The box's client area and its frame, on the screen, in device pixels.
struct Placed {
    QRect client;
    QRect frame;
};

Placed placeOf(const QString& window)
{
    const QString info = x("xwininfo", {"-id", window});
    const auto number = [&](const QString& field) {
        return QRegularExpression(field + ": +(-?\\d+)").match(info).captured(1).toInt();
    };
    const QRect client(number("Absolute upper-left X"), number("Absolute upper-left Y"),
                       number("Width"), number("Height"));
    // Left, right, top, bottom.
    const QStringList extents =
        x("xprop", {"-id", window, "-notype", "_NET_FRAME_EXTENTS"}).section(" = ", 1).split(", ");
    if (extents.size() != 4) {
        return {client, {}};
    }
    return {client, client.adjusted(-extents[0].toInt(), -extents[2].toInt(), extents[1].toInt(),
                                    extents[3].toInt())};
}

QString describe(const QRect& rect)
{
    return QStringLiteral("%1 x %2 at %3, %4")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.left())
        .arg(rect.top());
}

} // namespace

class TestErrorBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void boxIsOnTheScreen_data();
    void boxIsOnTheScreen();
};

void TestErrorBox::initTestCase()
{
#ifdef ZORVANTI_SANITIZED
    QSKIP("the sanitizers' allocator cannot be replaced");
#endif
}

void TestErrorBox::boxIsOnTheScreen_data()
{
    QTest::addColumn<double>("scale"); // 0: the largest the program accepts
    QTest::newRow("scale 1") << 1.0;
    QTest::newRow("scale 2") << 2.0;
    QTest::newRow("scale 3") << 3.0;
    QTest::newRow("the largest scale accepted") << 0.0;
}

void TestErrorBox::boxIsOnTheScreen()
{
    QFETCH(double, scale);
    if (scale == 0) {
        scale = largestAcceptedScale();
        QVERIFY2(scale > LowestScale, "no scale accepted");
        QVERIFY2(!accepted(scale + (HighestScale - LowestScale) / (1 << Halvings)),
                 "the scale found is not the largest");
        qInfo("the largest scale accepted: %g", scale);
    }
    QProcessEnvironment refusing = scaled(scale);
    refusing.insert("LD_PRELOAD", ZORVANTI_MEMORY_REFUSAL);
    refusing.insert("ZORVANTI_MEMORY_LARGEST", LargestBlock);
    refusing.insert("QT_XCB_NO_MITSHM", "1");
    Program program;
    QVERIFY(program.start({}, refusing));
    program.resize(Refused);
    QString box;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     box = x("xdotool", {"search", "--onlyvisible", "--name", "^zorvanti$"})
                               .section('\n', 0, 0);
                     return !box.isEmpty();
                 },
                 ActionTimeout),
             "no message");
    // Framed, placed, fitted to the screen and drawn so.
    Placed placed;
    QImage shown;
    QVERIFY(testing::staysTheSame(
        [&] {
            placed = placeOf(box);
            shown = QGuiApplication::primaryScreen()
                        ->grabWindow(box.toULongLong())
                        .toImage()
                        .convertToFormat(QImage::Format_RGB32);
            return describe(placed.client) + '|' + describe(placed.frame) + '|' +
                   QString::number(
                       qHashBits(shown.constBits(), static_cast<size_t>(shown.sizeInBytes())));
        },
        ActionTimeout));
    QVERIFY2(!placed.frame.isEmpty(), "the box has no frame");
    const QRect screen(QPoint(0, 0), Screen);
    QVERIFY2(
        screen.contains(placed.frame),
        qPrintable(QStringLiteral("the frame, %1, beyond the screen").arg(describe(placed.frame))));

    // The OK button's lower edge is the lowest line of one colour across the box, above its
    // bottom margin: a click just above that line's middle ends the program.
    QCOMPARE(shown.size(), placed.client.size());
    const QRgb background = shown.pixel(0, shown.height() / 2);
    constexpr int LeastLine = 20;
    constexpr int AboveTheEdge = 3;
    QPoint button(-1, -1);
    // Rows a fractional scale may leave unpainted: less than a logical pixel, well within the
    // box's margin.
    const int unpainted = static_cast<int>(std::ceil(scale));
    for (int y = shown.height() - 1 - unpainted; y >= 0 && button.y() < 0; --y) {
        int start = 0;
        for (int column = 1; column <= shown.width() && button.y() < 0; ++column) {
            if (column < shown.width() && shown.pixel(column, y) == shown.pixel(start, y)) {
                continue;
            }
            if (shown.pixel(start, y) != background && column - start >= LeastLine) {
                button = QPoint((start + column - 1) / 2, y - AboveTheEdge);
            }
            start = column;
        }
    }
    QVERIFY2(button.y() > 0, "no button in the box");
    x("xdotool", {"mousemove", "--window", box, QString::number(button.x()),
                  QString::number(button.y()), "click", "1"});
    QVERIFY2(program.finished(), qPrintable(QStringLiteral("clicked at %1, %2 in the box, %3")
                                                .arg(button.x())
                                                .arg(button.y())
                                                .arg(describe(placed.client))));
    QCOMPARE(program.exitCode(), 1);
    const QString errors = program.errors();
    QVERIFY2(errors.contains("Run-time error '7':\n\nOut of memory\n"), qPrintable(errors));
}

int main(int argc, char* argv[])
{
    return testing::execUnderX<TestErrorBox>(argc, argv, Screen);
}

#include "tst_errorbox.moc"
