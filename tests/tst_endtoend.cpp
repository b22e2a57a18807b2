// The built program in a real window: a private X server with a window manager, driven from
// outside as a user would, read back through the title and a screenshot.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int StartTimeout = 20000;
constexpr int ActionTimeout = 10000;
const QString Indent(33, ' ');

QString title(int rows, int columns)
{
    return Indent +
           QStringLiteral("ZORVANTI with Grid Dimensions equal to (Rows = %1) (Columns = %2)")
               .arg(rows)
               .arg(columns);
}

// Runs a command to its end and returns what it printed, without the final line break.
QString run(const QProcessEnvironment& environment, const QString& program,
            const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(ActionTimeout)) {
        process.kill();
        process.waitForFinished();
    }
    QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    while (output.endsWith('\n')) {
        output.chop(1);
    }
    return output;
}

// A private X server at 96 dots per inch with a window manager, for the test's lifetime.
class XSession {
public:
    ~XSession()
    {
        for (QProcess* process : {&m_windowManager, &m_server}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(ActionTimeout)) {
                    process->kill();
                    process->waitForFinished();
                }
            }
        }
    }

    // Empty once both run; otherwise what failed.
    QString start()
    {
        if (!m_runtimeDir.isValid()) {
            return QStringLiteral("no temporary folder");
        }
        // The server picks a free display and writes its number to the descriptor given.
        m_server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x1024x24",
                                                "-dpi", "96", "-nolisten", "tcp", "-noreset"});
        if (!m_server.waitForStarted(StartTimeout)) {
            return QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        }
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(StartTimeout)) {
            number += m_server.readAllStandardOutput();
        }
        if (number.trimmed().isEmpty()) {
            return QStringLiteral("Xvfb gave no display number");
        }
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert("DISPLAY", ':' + QString::fromLatin1(number.trimmed()));
        m_environment.insert("XDG_RUNTIME_DIR", m_runtimeDir.path());
        m_environment.remove("QT_QPA_PLATFORM");
        m_environment.remove("QT_SCALE_FACTOR");
        m_windowManager.setProcessEnvironment(m_environment);
        m_windowManager.start(QStringLiteral("openbox"), {"--sm-disable"});
        if (!m_windowManager.waitForStarted(StartTimeout)) {
            return QStringLiteral("openbox did not start: ") + m_windowManager.errorString();
        }
        const bool managed = QTest::qWaitFor(
            [&] {
                return run(m_environment, "xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"})
                    .contains("window id");
            },
            StartTimeout);
        return managed ? QString() : QStringLiteral("openbox never took over the screen");
    }

    const QProcessEnvironment& environment() const { return m_environment; }

private:
    QTemporaryDir m_runtimeDir;
    QProcess m_server;
    QProcess m_windowManager;
    QProcessEnvironment m_environment;
};

XSession* session = nullptr;

// The program under test, in its window.
class Program {
public:
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool start()
    {
        m_process.setProcessEnvironment(session->environment());
        m_process.start(QStringLiteral(ZORVANTI_PROGRAM), {});
        if (!m_process.waitForStarted(StartTimeout)) {
            return false;
        }
        const QString pid = QString::number(m_process.processId());
        return QTest::qWaitFor(
            [&] {
                for (const QString& id :
                     x("xdotool", {"search", "--onlyvisible", "--pid", pid}).split('\n')) {
                    if (!id.isEmpty() && x("xdotool", {"getwindowname", id}).contains("ZORVANTI")) {
                        m_window = id;
                        return true;
                    }
                }
                return false;
            },
            StartTimeout);
    }

    QString title() const { return x("xdotool", {"getwindowname", m_window}); }

    QSize size() const
    {
        const QString geometry = x("xdotool", {"getwindowgeometry", m_window});
        const auto match = QRegularExpression("Geometry: (\\d+)x(\\d+)").match(geometry);
        return {match.captured(1).toInt(), match.captured(2).toInt()};
    }

    bool viewable() const { return x("xwininfo", {"-id", m_window}).contains("IsViewable"); }

    // A property of the window as the window manager reads it, without its name and type;
    // "32c" for a list of numbers.
    QString property(const QString& name, const QString& format = QString()) const
    {
        QStringList arguments{"-id", m_window, "-notype"};
        if (!format.isEmpty()) {
            arguments << format;
        }
        return x("xprop", arguments << name).section(" = ", 1);
    }

    QImage screenshot() const { return grab(m_window.toULongLong()); }

    // The window with the window manager's frame around it.
    QImage framedScreenshot() const
    {
        const auto match = QRegularExpression("Parent window id: (0x[0-9a-f]+)")
                               .match(x("xwininfo", {"-tree", "-id", m_window}));
        return grab(match.captured(1).toULongLong(nullptr, 16));
    }

    // Keys go to the active window, as the user's do.
    void key(const QString& combination) const
    {
        x("xdotool", {"windowactivate", "--sync", m_window});
        x("xdotool", {"key", "--clearmodifiers", combination});
    }

    // A press and release of a mouse button (1 left, 3 right) at a point of the client area.
    void click(QPoint at, int button = 1) const
    {
        x("xdotool", {"mousemove", "--window", m_window, QString::number(at.x()),
                      QString::number(at.y()), "click", QString::number(button)});
    }

    void type(const QStringList& keys) const
    {
        x("xdotool", QStringList{"key", "--delay", "50"} + keys);
    }

    void resize(QSize size) const
    {
        x("xdotool",
          {"windowsize", m_window, QString::number(size.width()), QString::number(size.height())});
    }

    void minimise() const { x("xdotool", {"windowminimize", "--sync", m_window}); }
    void restore() const { x("wmctrl", {"-i", "-a", m_window}); }
    // As the title bar's close button does.
    void close() const { x("wmctrl", {"-i", "-c", m_window}); }

    bool finished() { return m_process.waitForFinished(ActionTimeout); }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    static QString x(const QString& program, const QStringList& arguments)
    {
        return run(session->environment(), program, arguments);
    }

    static QImage grab(WId window)
    {
        return QGuiApplication::primaryScreen()->grabWindow(window).toImage().convertToFormat(
            QImage::Format_RGB32);
    }

    QProcess m_process;
    QString m_window;
};

// Empty when the client area shows the stored layout's canvas with a grey grid every 20
// pixels on white; otherwise the first pixel that does not.
QString gridMismatch(const QImage& window)
{
    constexpr QRgb Grey = 0xFF9B9B9B;
    constexpr QRgb White = 0xFFFFFFFF;
    constexpr int CanvasLeft = 120;
    const QRect interior(CanvasLeft + 1, 1, window.width() - CanvasLeft - 2, window.height() - 2);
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
    if (qGray(window.pixel(CanvasLeft, 300)) > 64) {
        return QStringLiteral("no border left of the canvas");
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
    void endsWithAltX();
    void endsWhenClosed();
    void followsResizing();
    void minimisingAndRestoringKeepTheGrid();
    void settingsAndPalette();
    void showsItsIconAndClass();
};

void TestEndToEnd::opensWithTheGrid()
{
    Program program;
    QVERIFY(program.start());
    QCOMPARE(program.title(), title(30, 40));
    QCOMPARE(program.size(), QSize(935, 604));
    const QImage window = program.screenshot();
    const QString wrong = gridMismatch(window);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // The README's picture of the window, when asked for.
    const QString picture = qEnvironmentVariable("ZORVANTI_SCREENSHOT");
    if (!picture.isEmpty()) {
        QVERIFY(program.framedScreenshot().save(picture));
    }
    program.close();
    QVERIFY(program.finished());
}

void TestEndToEnd::endsWithAltX()
{
    Program program;
    QVERIFY(program.start());
    program.key("alt+x");
    QVERIFY(program.finished());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.errors(), QString());
}

void TestEndToEnd::endsWhenClosed()
{
    Program program;
    QVERIFY(program.start());
    program.close();
    QVERIFY(program.finished());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.errors(), QString());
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
    QVERIFY(program.finished());
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.errors(), QString());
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
    QVERIFY(program.finished());
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(program.errors(), QString());
}

void TestEndToEnd::settingsAndPalette()
{
    Program program;
    QVERIFY(program.start());
    program.click(Millimetres);
    QTRY_COMPARE_WITH_TIMEOUT(program.title(), title(7, 10), ActionTimeout);
    // Thickness 3: open the list, two entries down, take it.
    program.click(Thickness);
    program.type({"Down", "Down", "Return"});
    program.click(swatch(0, 2), 3); // black lines
    program.click(swatch(1, 2));    // on navy
    constexpr QRgb Black = 0xFF000000;
    constexpr QRgb Navy = 0xFF000080;
    // The interior starts at (121, 1); the line at 20 mm is 75.6 pixels down and 3 thick.
    const auto interior = [&](int x, int y) { return program.screenshot().pixel(121 + x, 1 + y); };
    QTRY_COMPARE_WITH_TIMEOUT(interior(30, 30), Navy, ActionTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(interior(30, 76), Black, ActionTimeout);
    const QImage shot = program.screenshot();
    for (int y : {75, 76, 77}) {
        QCOMPARE(shot.pixel(121 + 30, 1 + y), Black);
    }
    for (int y : {74, 78}) {
        QCOMPARE(shot.pixel(121 + 30, 1 + y), Navy);
    }
    // Vertical lines 20 mm apart as well, and the title still counts millimetre cells.
    QCOMPARE(shot.pixel(121 + 76, 1 + 30), Black);
    QCOMPARE(program.title(), title(7, 10));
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
    QVERIFY(program.finished());
}

// The test itself is a client of the private server, for its screenshots.
int main(int argc, char* argv[])
{
    XSession xsession;
    {
        QCoreApplication probe(argc, argv);
        const QString failure = xsession.start();
        if (!failure.isEmpty()) {
            qCritical("%s", qPrintable(failure));
            return 1;
        }
    }
    session = &xsession;
    qputenv("DISPLAY", xsession.environment().value("DISPLAY").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", xsession.environment().value("XDG_RUNTIME_DIR").toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    TestEndToEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_endtoend.moc"
