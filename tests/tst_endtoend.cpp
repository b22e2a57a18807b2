// SPDX-License-Identifier: MIT
// The built program in a real window: a private X server with a window manager, driven from
// outside as a user would, read back through the title and a screenshot.

#include "XSession.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

using testing::ActionTimeout;
using testing::endedWell;
using testing::Program;
using testing::title;

namespace {

// Empty when the client area shows the stored layout's canvas with a grey grid every 20
// pixels on white; otherwise the first pixel that does not.
QString gridMismatch(const QImage& window)
{
    constexpr QRgb Grey = 0xFF9B9B9B;
    constexpr QRgb White = 0xFFFFFFFF;
    const QRect interior = testing::canvasIn(window).interior;
    if (interior.isEmpty()) {
        return QStringLiteral("no canvas right of the control panel");
    }
    for (int y = interior.top(); y <= interior.bottom(); ++y) {
        for (int x = interior.left(); x <= interior.right(); ++x) {
            const bool onLine = (x - interior.left()) % 20 == 0 || (y - interior.top()) % 20 == 0;
            if (window.pixel(x, y) != (onLine ? Grey : White)) {
                return QStringLiteral("pixel %1,%2 is %3")
                    .arg(x)
                    .arg(y)
                    .arg(window.pixel(x, y), 8, 16);
            }
        }
    }
    return {};
}

// Where the control panel's controls are, in the client area of the window at its stored size:
// the panel's corner is at (0, 377).
const QPoint Millimetres(64, 433);
const QPoint Thickness(32, 459);
QPoint swatch(int column, int row)
{
    return {16 + 16 * column, 513 - 16 * (2 - row)};
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void opensWithTheGrid();
    void ends_data();
    void ends();
    void startsQuietlyInAnyLocale_data();
    void startsQuietlyInAnyLocale();
    void followsResizing();
    void fitsItsScreen_data();
    void fitsItsScreen();
    void minimisingAndRestoringKeepTheGrid();
    void settingsAndPalette();
    void savesFromTheCanvasMenu();
    void showsItsIconAndClass();
    void takesQtsOptions_data();
    void takesQtsOptions();
    void keepsTheStyleAskedFor();
    void extremeScaleStaysWithinMemory_data();
    void extremeScaleStaysWithinMemory();
    void windowWithoutMemoryForItsBufferSaysSo_data();
    void windowWithoutMemoryForItsBufferSaysSo();
    void memoryRefusedAgainIsTrappedAgain();
    void windowDestroyedFromOutsideEnds_data();
    void windowDestroyedFromOutsideEnds();
};

void TestEndToEnd::opensWithTheGrid()
{
    Program program;
    QVERIFY(program.start());
    QCOMPARE(program.title(), title(30, 40));
    QCOMPARE(program.size(), QSize(935, 604));
    // The title comes with the first redraw; the picture reaches the screen with the paint
    // after it, which a busy machine may take a while to make.
    QString wrong;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     wrong = gridMismatch(program.screenshot());
                     return wrong.isEmpty();
                 },
                 ActionTimeout),
             qPrintable(wrong));
    // The README's picture of the window, when asked for.
    const QString picture = qEnvironmentVariable("ZORVANTI_SCREENSHOT");
    if (!picture.isEmpty()) {
        QVERIFY(program.framedScreenshot().save(picture));
    }
    program.close();
    endedWell(program);
}

void TestEndToEnd::ends_data()
{
    QTest::addColumn<QString>("key"); // none: the title bar's close button
    QTest::newRow("Alt+X") << "alt+x";
    QTest::newRow("Ctrl+Q, the desktop's Quit") << "ctrl+q";
    QTest::newRow("Ctrl+W, the desktop's Close") << "ctrl+w";
    QTest::newRow("closed from the title bar") << "";
}

void TestEndToEnd::ends()
{
    QFETCH(QString, key);
    Program program;
    QVERIFY(program.start());
    if (!key.isEmpty()) {
        program.key(key);
    } else {
        program.close();
    }
    endedWell(program);
}

void TestEndToEnd::startsQuietlyInAnyLocale_data()
{
    // Empty values count as unset.
    QTest::addColumn<QString>("all");
    QTest::addColumn<QString>("language");
    QTest::newRow("no locale at all, as in a chroot or cron") << QString() << QString();
    QTest::newRow("LC_ALL=C") << "C"
                              << "C.UTF-8";
    QTest::newRow("LANG=POSIX") << QString() << "POSIX";
    QTest::newRow("LANG=C.UTF-8") << QString() << "C.UTF-8";
}

void TestEndToEnd::startsQuietlyInAnyLocale()
{
    QFETCH(QString, all);
    QFETCH(QString, language);
    QProcessEnvironment locale;
    locale.insert("LC_ALL", all);
    locale.insert("LC_CTYPE", QString());
    locale.insert("LANG", language);
    Program program;
    QVERIFY(program.start({}, locale));
    QCOMPARE(program.title(), title(30, 40));
    program.key("alt+x");
    endedWell(program);
}

void TestEndToEnd::fitsItsScreen_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("fits"); // at the stored size, frame and all
    QTest::newRow("scale 1: the stored size") << 1.0 << true;
    // 1402 x 906 device pixels, wider than the screen's 1280.
    QTest::newRow("scale 1.5: fitted") << 1.5 << false;
}

// On a 1280 x 1024 screen. A window larger than the screen opens within it, frame and all,
// laid out for its size: the canvas narrower, the title telling fewer columns.
void TestEndToEnd::fitsItsScreen()
{
    QFETCH(double, scale);
    QFETCH(bool, fits);
    QProcessEnvironment scaled;
    scaled.insert("QT_SCALE_FACTOR", QString::number(scale));
    Program program;
    QVERIFY(program.start({}, scaled));
    const QSize stored = (QSizeF(935, 604) * scale).toSize();
    const QRect screen(0, 0, 1280, 1024);
    const auto frame = [&] {
        const QString parent = QRegularExpression("Parent window id: (0x[0-9a-f]+)")
                                   .match(testing::run(testing::session->environment(), "xwininfo",
                                                       {"-tree", "-id", program.window()}))
                                   .captured(1);
        const QString info =
            testing::run(testing::session->environment(), "xwininfo", {"-id", parent});
        const auto number = [&](const char* name) {
            return QRegularExpression(QStringLiteral("%1: +(-?\\d+)").arg(name))
                .match(info)
                .captured(1)
                .toInt();
        };
        return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"),
                     number("Width"), number("Height"));
    };
    QTRY_VERIFY_WITH_TIMEOUT(screen.contains(frame()), ActionTimeout);
    if (fits) {
        QCOMPARE(program.size(), stored);
        QCOMPARE(program.title(), testing::title(602 / 20, 813 / 20));
    } else {
        QVERIFY(program.size().width() < stored.width());
        // Laid out for the width it has: the canvas 122 logical pixels narrower at least.
        QTRY_VERIFY_WITH_TIMEOUT(program.title() != testing::title(602 / 20, 813 / 20),
                                 ActionTimeout);
        const int columns = (qRound(program.size().width() / scale) - 935 + 813) / 20;
        QTRY_COMPARE_WITH_TIMEOUT(program.title(), testing::title(602 / 20, columns),
                                  ActionTimeout);
    }
    program.key("ctrl+q");
    endedWell(program);
}

void TestEndToEnd::followsResizing()
{
    Program program;
    QVERIFY(program.start());
    program.resize({1000, 700});
    QTRY_COMPARE_WITH_TIMEOUT(program.title(), title(34, 43), ActionTimeout);
    // Narrower than the canvas's left edge: the window takes the size, the grid stays as it was.
    program.resize({100, 700});
    QTRY_COMPARE_WITH_TIMEOUT(program.size().width(), 100, ActionTimeout);
    QCOMPARE(program.title(), title(34, 43));
    program.resize({935, 604});
    QTRY_COMPARE_WITH_TIMEOUT(program.title(), title(30, 40), ActionTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(gridMismatch(program.screenshot()).isEmpty(), ActionTimeout);
    program.key("alt+x");
    endedWell(program);
}

void TestEndToEnd::minimisingAndRestoringKeepTheGrid()
{
    Program program;
    QVERIFY(program.start());
    program.minimise();
    QTRY_VERIFY_WITH_TIMEOUT(!program.viewable(), ActionTimeout);
    QCOMPARE(program.title(), title(30, 40));
    program.restore();
    QTRY_VERIFY_WITH_TIMEOUT(program.viewable(), ActionTimeout);
    QCOMPARE(program.title(), title(30, 40));
    QTRY_VERIFY_WITH_TIMEOUT(gridMismatch(program.screenshot()).isEmpty(), ActionTimeout);
    program.close();
    endedWell(program);
}

void TestEndToEnd::settingsAndPalette()
{
    Program program;
    QVERIFY(program.start());
    QVERIFY(program.settled());
    const QRect canvas = testing::canvasIn(program.screenshot()).interior;
    QVERIFY(!canvas.isEmpty());
    program.click(Millimetres);
    QTRY_COMPARE_WITH_TIMEOUT(program.title(), title(7, 10), ActionTimeout);
    // Thickness 3: open the list, two entries down, take it.
    program.click(Thickness);
    program.type({"Down", "Down", "Return"});
    program.click(swatch(0, 2), 3); // black lines
    program.click(swatch(1, 2));    // on navy
    constexpr QRgb Black = 0xFF000000;
    constexpr QRgb Navy = 0xFF000080;
    // The line at 20 mm is 75.6 pixels down and 3 thick.
    const auto interior = [&](int x, int y) {
        return program.screenshot().pixel(canvas.topLeft() + QPoint(x, y));
    };
    QTRY_COMPARE_WITH_TIMEOUT(interior(30, 30), Navy, ActionTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(interior(30, 76), Black, ActionTimeout);
    const QImage shot = program.screenshot();
    const auto shown = [&](int x, int y) { return shot.pixel(canvas.topLeft() + QPoint(x, y)); };
    for (int y : {75, 76, 77}) {
        QCOMPARE(shown(30, y), Black);
    }
    for (int y : {74, 78}) {
        QCOMPARE(shown(30, y), Navy);
    }
    // Vertical lines 20 mm apart as well, and the title still counts millimetre cells.
    QCOMPARE(shown(76, 30), Black);
    QCOMPARE(program.title(), title(7, 10));
    program.key("alt+x");
    endedWell(program);
}

// A right click on the canvas, "Save Image…" from its menu, a name typed into the dialog: the
// file holds what the canvas shows.
void TestEndToEnd::savesFromTheCanvasMenu()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // The dialog opens in the user's pictures, or at home when there are none.
    QProcessEnvironment user;
    user.insert("HOME", home.path());
    Program program;
    QVERIFY(program.start({}, user));
    program.click({400, 300}, 3);
    program.type({"s"});
    QTRY_VERIFY_WITH_TIMEOUT(!testing::run(testing::session->environment(), "xdotool",
                                           {"search", "--onlyvisible", "--name", "Save Image"})
                                  .isEmpty(),
                             ActionTimeout);
    // The name offered is replaced; the extension comes with it.
    program.type({"ctrl+a"});
    program.xdotool({"type", "--delay", "20", "from-the-menu"});
    program.type({"Return"});
    const QString saved = QDir(home.path()).filePath("from-the-menu.png");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saved), ActionTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(!QImage(saved).isNull(), ActionTimeout);
    // Once the screen shows again what the dialog covered.
    const QImage picture = QImage(saved).convertToFormat(QImage::Format_RGB32);
    QTRY_COMPARE_WITH_TIMEOUT(program.screenshot().copy(QRect(121, 1, 813, 602)), picture,
                              ActionTimeout);
    program.key("alt+x");
    QVERIFY(program.finished());
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.errors(), QString());
}

void TestEndToEnd::showsItsIconAndClass()
{
    Program program;
    QVERIFY(program.start());
    // Each image of the icon property: its width, its height, then its pixels as ARGB.
    const QStringList numbers = program.property("_NET_WM_ICON", "32c").split(", ");
    QList<int> sizes;
    for (qsizetype at = 0; at + 2 <= numbers.size();) {
        const int width = numbers[at].toInt();
        const int height = numbers[at + 1].toInt();
        at += 2;
        QCOMPARE(width, height);
        QVERIFY(at + width * height <= numbers.size());
        const QImage committed =
            QImage(QStringLiteral(ZORVANTI_ICON_DIR "/icon-%1x%1.png").arg(width))
                .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(committed.size(), QSize(width, height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb shown = numbers[at++].toUInt();
                const QRgb drawn = committed.pixel(x, y);
                // The colour of a transparent pixel does not count.
                if (qAlpha(shown) != qAlpha(drawn) || (qAlpha(drawn) != 0 && shown != drawn)) {
                    QFAIL(qPrintable(
                        QStringLiteral("%1x%1 icon, pixel %2,%3").arg(width).arg(x).arg(y)));
                }
            }
        }
        sizes.append(width);
    }
    QCOMPARE(sizes, QList<int>({16, 32}));
    // The desktop entry's StartupWMClass names the window's class.
    QCOMPARE(program.property("WM_CLASS").section('"', 3, 3), QStringLiteral(ZORVANTI_WM_CLASS));
    program.close();
    endedWell(program);
}

void TestEndToEnd::takesQtsOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("displayUnset");
    QTest::addColumn<QSize>("size");

    QTest::newRow("-display, with no DISPLAY")
        << QStringList{"-display", testing::session->environment().value("DISPLAY")} << true
        << QSize(935, 604);
    QTest::newRow("-geometry") << QStringList{"-geometry", "700x500+20+30"} << false
                               << QSize(700, 500);
    QTest::newRow("-qwindowgeometry")
        << QStringList{"-qwindowgeometry", "640x480+0+0"} << false << QSize(640, 480);
}

void TestEndToEnd::takesQtsOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, displayUnset);
    QFETCH(QSize, size);
    QProcessEnvironment environment;
    if (displayUnset) {
        environment.insert("DISPLAY", QString());
    }
    Program program;
    QVERIFY(program.start({}, environment, arguments));
    QTRY_COMPARE_WITH_TIMEOUT(program.size(), size, ActionTimeout);
    program.key("alt+x");
    QVERIFY(program.finished());
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.errors(), QString());
}

// The stored layout is measured with Fusion, which the window takes whatever the desktop's
// style; a style asked for on the command line is the user's choice.
void TestEndToEnd::keepsTheStyleAskedFor()
{
    // The control panel once the grid is on the screen and the program has settled.
    const auto panel = [](const QStringList& arguments) {
        Program program;
        if (!program.start({}, {}, arguments) ||
            !QTest::qWaitFor([&] { return gridMismatch(program.screenshot()).isEmpty(); },
                             ActionTimeout) ||
            !program.settled()) {
            return QImage();
        }
        const QImage shot = program.screenshot().copy(0, 377, 120, 200);
        program.close();
        return program.finished() ? shot : QImage();
    };
    const QImage fusion = panel({});
    const QImage windows = panel({"-style", "Windows"});
    QVERIFY(!fusion.isNull());
    QVERIFY(!windows.isNull());
    QVERIFY(fusion != windows);
    QCOMPARE(panel({"-style=Fusion"}), fusion);
}

void TestEndToEnd::extremeScaleStaysWithinMemory_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("windowShows");

    // The screen is 1280 x 1024: at 4 the run-time's message still fits on it.
    QTest::newRow("scale factor 4: the window shows") << "QT_SCALE_FACTOR"
                                                      << "4" << true;
    QTest::newRow("scale factor 8: no message fits, refused") << "QT_SCALE_FACTOR"
                                                              << "8" << false;
    // The canvas would be 80700 x 59100 device pixels, some 19 GB.
    QTest::newRow("scale factor 100: refused") << "QT_SCALE_FACTOR"
                                               << "100" << false;
    QTest::newRow("10000 dots per inch, a ratio of 104: refused") << "QT_FONT_DPI"
                                                                  << "10000" << false;
    QTest::newRow("a screen's scale of 1e308: refused") << "QT_SCREEN_SCALE_FACTORS"
                                                        << "1e308" << false;
    QTest::newRow("scale factor 0: refused") << "QT_SCALE_FACTOR"
                                             << "0" << false;
}

// Whatever the scale the environment asks for, the program's memory stays within a small
// multiple of the canvas's ceiling (16384 x 16384 pixels of 4 bytes), and either its window
// shows and Alt+X ends it, or, where no message would fit on the screen or the scale means
// nothing, it ends before any window with one line and status 1.
void TestEndToEnd::extremeScaleStaysWithinMemory()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(bool, windowShows);
    constexpr qint64 CeilingBytes = qint64{16384} * 16384 * 4;
    constexpr qint64 MemoryLimit = 3 * CeilingBytes;
    QProcessEnvironment scale;
    scale.insert(variable, value);
    Program program;
    const bool shown = program.startWithin(MemoryLimit, scale);
    QVERIFY2(!program.overLimit(), "the program's memory ran away");
    if (windowShows) {
        QVERIFY(shown);
        QVERIFY(program.settled());
        const qint64 peak = program.peakMemory();
        QVERIFY2(peak < MemoryLimit, qPrintable(QStringLiteral("%1 bytes").arg(peak)));
        // Fitted to the screen, with the grid its canvas holds then.
        const QSize size = program.size();
        QVERIFY(size.width() <= 1280 && size.height() <= 1024);
        QVERIFY2(QRegularExpression("\\(Rows = \\d+\\) \\(Columns = \\d+\\)$")
                     .match(program.title())
                     .hasMatch(),
                 qPrintable(program.title()));
        program.key("alt+x");
        QVERIFY(program.finished());
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.errors(), QString());
        return;
    }
    QVERIFY2(!shown, qPrintable(program.title()));
    QVERIFY(program.finished());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString errors = program.errors();
    QVERIFY2(errors.startsWith("zorvanti: cannot use the scale factor ") &&
                 errors.count('\n') == 1 && errors.endsWith('\n'),
             qPrintable(errors));
}

// A window whose buffer on the screen cannot be had for want of memory is not left black: the
// run-time's message says so, and the program ends with its status. Memory is refused for any
// one block larger than 16 MB, which the window's buffer at 3000 x 3000 is (Qt keeps it in the
// program's own memory without the X server's shared memory), and the canvas's picture too.
void TestEndToEnd::windowWithoutMemoryForItsBufferSaysSo_data()
{
    QTest::addColumn<bool>("goneForGood");
    QTest::newRow("large blocks refused") << false;
    QTest::newRow("all memory gone from the first large block on, even for the message") << true;
}

void TestEndToEnd::windowWithoutMemoryForItsBufferSaysSo()
{
#ifdef ZORVANTI_SANITIZED
    QSKIP("the sanitizers' allocator cannot be replaced");
#endif
    QFETCH(bool, goneForGood);
    QProcessEnvironment refusing;
    refusing.insert("LD_PRELOAD", ZORVANTI_MEMORY_REFUSAL);
    refusing.insert("ZORVANTI_MEMORY_LARGEST", "16000000");
    if (goneForGood) {
        refusing.insert("ZORVANTI_MEMORY_GONE_AFTER_LARGEST", "1");
    }
    refusing.insert("QT_XCB_NO_MITSHM", "1");
    Program program;
    QVERIFY(program.start({}, refusing));
    QVERIFY(program.settled());
    program.resize({3000, 3000});
    if (!goneForGood) {
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return !testing::run(testing::session->environment(), "xdotool",
                                              {"search", "--onlyvisible", "--name", "^zorvanti$"})
                                     .isEmpty();
                     },
                     ActionTimeout),
                 "no message");
        program.key("Return");
    }
    // With no memory even for a message box, the terminal alone is told.
    QVERIFY(program.finished());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(program.errors().contains(goneForGood ? "zorvanti: Out of memory.\n"
                                                   : "Run-time error '7':\n\nOut of memory\n"),
             qPrintable(program.errors()));
}

// A resize traps memory refused for the canvas and keeps its size; the reserve that lets such a
// refusal be unwound is taken back while the program waits, so the same refusal later is
// trapped as the first was instead of ending the program. Memory is refused only for the
// canvas's colour of each row (4 bytes a row) at one height; all else is granted.
void TestEndToEnd::memoryRefusedAgainIsTrappedAgain()
{
#ifdef ZORVANTI_SANITIZED
    QSKIP("the sanitizers' allocator cannot be replaced");
#endif
    // The canvas is the window's height less its 2-pixel frame.
    constexpr int refusedHeight = 777;
    constexpr int canvasHeight = refusedHeight - 2;
    QProcessEnvironment refusing;
    refusing.insert("LD_PRELOAD", ZORVANTI_MEMORY_REFUSAL);
    refusing.insert("ZORVANTI_MEMORY_REFUSED_SIZE", QString::number(canvasHeight * 4));
    Program program;
    QVERIFY(program.start({}, refusing));
    QVERIFY(program.settled());
    for (const int round : {1, 2}) {
        program.resize({1000, refusedHeight});
        // Refused: the canvas stays as it was. A size it can take follows, once that is seen.
        QVERIFY2(program.settled(), qPrintable(QStringLiteral("round %1").arg(round)));
        QCOMPARE(program.title(), title(30, 40));
        program.resize({935, 604});
        QVERIFY2(program.settled(), qPrintable(QStringLiteral("round %1").arg(round)));
        program.resize({1000, 700});
        QTRY_COMPARE_WITH_TIMEOUT(program.title(), title(34, 43), ActionTimeout);
        program.resize({935, 604});
        QTRY_COMPARE_WITH_TIMEOUT(program.title(), title(30, 40), ActionTimeout);
    }
    program.key("alt+x");
    QVERIFY(program.finished());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.errors(), QString());
    QCOMPARE(program.exitCode(), 0);
}

void TestEndToEnd::windowDestroyedFromOutsideEnds_data()
{
    QTest::addColumn<bool>("dialogOpen");
    QTest::newRow("the window alone") << false;
    QTest::newRow("with the save dialog open, which saves nothing after") << true;
}

// The window destroyed by another X client (a crashed window manager, a desktop session that
// ends) ends the program at once with status 0, dialogs and all.
void TestEndToEnd::windowDestroyedFromOutsideEnds()
{
    QFETCH(bool, dialogOpen);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment user;
    user.insert("HOME", home.path());
    Program program;
    QVERIFY(program.start({}, user));
    QVERIFY(program.settled());
    if (dialogOpen) {
        program.key("ctrl+s");
        QTRY_VERIFY_WITH_TIMEOUT(!testing::run(testing::session->environment(), "xdotool",
                                               {"search", "--onlyvisible", "--name", "Save Image"})
                                      .isEmpty(),
                                 ActionTimeout);
        // A name given, not yet taken.
        program.xdotool({"type", "--delay", "20", "after-the-end"});
    }
    program.xdotool({"windowclose", program.window()});
    QVERIFY(program.finished());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name),
             QStringList());
}

int main(int argc, char* argv[])
{
    return testing::execUnderX<TestEndToEnd>(argc, argv, {1280, 1024});
}

#include "tst_endtoend.moc"
