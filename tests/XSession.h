// SPDX-License-Identifier: MIT
#pragma once

// The built program in a real window: a private X server with a window manager, and the
// program driven from outside as a user would, read back through its title and screenshots.

#include "reference/ExpectedTitle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace testing {

inline constexpr int StartTimeout = 20000;
inline constexpr int ActionTimeout = 10000;

// Runs a command to its end and returns all it printed; nothing if it did not end in time.
inline QByteArray outputOf(const QProcessEnvironment& environment, const QString& program,
                           const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(ActionTimeout)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return process.readAllStandardOutput();
}

// The same as text, without the final line break.
inline QString run(const QProcessEnvironment& environment, const QString& program,
                   const QStringList& arguments)
{
    QString output = QString::fromLocal8Bit(outputOf(environment, program, arguments));
    while (output.endsWith('\n')) {
        output.chop(1);
    }
    return output;
}

// The first line a process prints, without its line break; empty if it prints none in time.
inline QByteArray firstLine(QProcess& process)
{
    QByteArray output;
    while (!output.contains('\n') && process.waitForReadyRead(StartTimeout)) {
        output += process.readAllStandardOutput();
    }
    return output.left(output.indexOf('\n')).trimmed();
}

// Asks a process to end, and makes it if it does not.
inline void stop(QProcess& process)
{
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(ActionTimeout)) {
            process.kill();
            process.waitForFinished();
        }
    }
}

// The window's title for a grid of whole cells.
inline QString title(int rows, int columns)
{
    return QString::fromStdString(expectedTitle(rows, columns));
}

// A process's user and system time so far, in clock ticks, from /proc.
inline QString processorTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The fields after the command's name, which is in parentheses and may hold spaces.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    constexpr int UserTime = 11;
    constexpr int SystemTime = 12;
    return fields.size() > SystemTime ? fields[UserTime] + ' ' + fields[SystemTime] : QByteArray();
}

// Waits until what `look` sees stays the same over a few looks a tenth of a second apart.
template <class Look> bool staysTheSame(const Look& look, int timeout)
{
    constexpr int Interval = 100;
    constexpr int StillLooks = 3;
    QString last;
    int still = 0;
    QElapsedTimer sinceLook;
    sinceLook.start();
    return QTest::qWaitFor(
        [&] {
            if (sinceLook.elapsed() < Interval) {
                return false;
            }
            sinceLook.restart();
            const QString now = look();
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= StillLooks;
        },
        timeout);
}

// A private X server at 96 dots per inch with a window manager, for the test's lifetime.
class XSession {
public:
    ~XSession()
    {
        stop(m_windowManager);
        stop(m_server);
    }

    // Empty once both run; otherwise what failed. `windowManagerConfig`, when given, is the
    // window manager's configuration instead of its own.
    QString start(QSize screen, const QString& windowManagerConfig = {})
    {
        if (!m_runtimeDir.isValid()) {
            return QStringLiteral("no temporary folder");
        }
        // The server picks a free display and writes its number to the descriptor given.
        m_server.start(QStringLiteral("Xvfb"),
                       {"-displayfd", "1", "-screen", "0",
                        QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), "-dpi",
                        "96", "-nolisten", "tcp", "-noreset"});
        if (!m_server.waitForStarted(StartTimeout)) {
            return QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        }
        const QByteArray number = firstLine(m_server);
        if (number.isEmpty()) {
            return QStringLiteral("Xvfb gave no display number");
        }
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert("DISPLAY", ':' + QString::fromLatin1(number));
        m_environment.insert("XDG_RUNTIME_DIR", m_runtimeDir.path());
        m_environment.remove("QT_QPA_PLATFORM");
        m_environment.remove("QT_SCALE_FACTOR");
        // A desktop session's locale: the program is not started in plain C there.
        m_environment.insert("LC_ALL", "C.UTF-8");
        m_windowManager.setProcessEnvironment(m_environment);
        QStringList arguments{"--sm-disable"};
        if (!windowManagerConfig.isEmpty()) {
            arguments << "--config-file" << windowManagerConfig;
        }
        m_windowManager.start(QStringLiteral("openbox"), arguments);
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

inline XSession* session = nullptr;

// The program's process as a test runs it, in whatever session: killed if still running when
// the test is done with it.
class ProgramProcess {
public:
    ProgramProcess() = default;
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;
    ~ProgramProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool finished()
    {
        return m_process.state() == QProcess::NotRunning ||
               m_process.waitForFinished(4 * ActionTimeout);
    }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

protected:
    QProcess m_process;
};

// The program under test, in its window.
class Program : public ProgramProcess {
public:
    // `wrapper` runs the program, as /usr/bin/time does; `extra` adds to its environment.
    bool start(const QStringList& wrapper = {}, const QProcessEnvironment& extra = {},
               const QStringList& arguments = {})
    {
        if (!launch(wrapper, extra, arguments)) {
            return false;
        }
        // Behind a wrapper the window belongs to the wrapper's child; only one program runs.
        const QStringList search =
            wrapper.isEmpty() ? QStringList{"search", "--onlyvisible", "--pid",
                                            QString::number(m_process.processId())}
                              : QStringList{"search", "--onlyvisible", "--name", "ZORVANTI"};
        return QTest::qWaitFor(
            [&] {
                for (const QString& id : x("xdotool", search).split('\n')) {
                    if (!id.isEmpty() && x("xdotool", {"getwindowname", id}).contains("ZORVANTI")) {
                        m_window = id;
                        m_pid = x("xdotool", {"getwindowpid", id}).toLongLong();
                        return true;
                    }
                }
                return false;
            },
            StartTimeout);
    }

    // Starts the program and waits until it shows a window, whatever its title, or ends. While
    // it starts it is killed as soon as its memory passes `memoryLimit` bytes. False if it
    // showed no window.
    bool startWithin(qint64 memoryLimit, const QProcessEnvironment& extra)
    {
        if (!launch({}, extra, {})) {
            return false;
        }
        m_pid = m_process.processId();
        const QStringList search{"search", "--onlyvisible", "--pid", QString::number(m_pid)};
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < StartTimeout && running()) {
            if (peakMemory() > memoryLimit) {
                m_overLimit = true;
                m_process.kill();
                m_process.waitForFinished();
                return false;
            }
            m_window = x("xdotool", search).section('\n', 0, 0);
            if (!m_window.isEmpty()) {
                return true;
            }
            QTest::qWait(20);
        }
        return false;
    }
    bool overLimit() const { return m_overLimit; }

    // The most memory the program has held so far, in bytes, while it runs.
    qint64 peakMemory() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_pid));
        if (!status.open(QIODevice::ReadOnly)) {
            return 0;
        }
        const auto match =
            QRegularExpression("VmHWM:\\s*(\\d+) kB").match(QString::fromLatin1(status.readAll()));
        return match.captured(1).toLongLong() * 1024;
    }

    const QString& window() const { return m_window; }

    QString title() const { return x("xdotool", {"getwindowname", m_window}); }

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

    QSize size() const
    {
        const QString geometry = x("xdotool", {"getwindowgeometry", m_window});
        const auto match = QRegularExpression("Geometry: (\\d+)x(\\d+)").match(geometry);
        return {match.captured(1).toInt(), match.captured(2).toInt()};
    }

    bool viewable() const { return x("xwininfo", {"-id", m_window}).contains("IsViewable"); }

    // Where the client area's top-left corner is on the screen.
    QPoint position() const
    {
        const QString info = x("xwininfo", {"-id", m_window});
        const auto match = QRegularExpression("Absolute upper-left X: +(-?\\d+)\\s+"
                                              "Absolute upper-left Y: +(-?\\d+)")
                               .match(info);
        return {match.captured(1).toInt(), match.captured(2).toInt()};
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

    // Many xdotool commands in one go, as fast as the server takes them.
    void xdotool(const QStringList& commands) const { x("xdotool", commands); }

    void move(QPoint to) const
    {
        x("xdotool",
          {"windowmove", "--sync", m_window, QString::number(to.x()), QString::number(to.y())});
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

    // Waits until the program has stopped working: its processor time and its title stay the
    // same over a few looks a tenth of a second apart.
    bool settled(int timeout = 4 * ActionTimeout) const
    {
        return staysTheSame([&] { return processorTime(m_pid) + '|' + title(); }, timeout);
    }

private:
    bool launch(const QStringList& wrapper, const QProcessEnvironment& extra,
                const QStringList& arguments)
    {
        QProcessEnvironment environment = session->environment();
        environment.insert(extra);
        m_process.setProcessEnvironment(environment);
        const QStringList command =
            wrapper + QStringList{QStringLiteral(ZORVANTI_PROGRAM)} + arguments;
        m_process.start(command.first(), command.mid(1));
        return m_process.waitForStarted(StartTimeout);
    }

    static QString x(const QString& program, const QStringList& arguments)
    {
        return run(session->environment(), program, arguments);
    }

    static QImage grab(WId window)
    {
        return QGuiApplication::primaryScreen()->grabWindow(window).toImage().convertToFormat(
            QImage::Format_RGB32);
    }

    QString m_window;
    qint64 m_pid = 0;
    bool m_overLimit = false;
};

// Promptly, with status 0, and without a word: whatever the program printed is a warning or a
// sanitizer's report. `noise`, where given, takes out of it what is known to be printed through
// no fault of the program.
inline void endedWell(ProgramProcess& program, QString (*noise)(const QString&) = nullptr)
{
    QVERIFY(program.finished());
    const QString errors = noise != nullptr ? noise(program.errors()) : program.errors();
    if (!errors.isEmpty()) {
        // Printed apart: a failure message is cut short.
        qInfo("the program printed:\n%s", qPrintable(errors));
        QFAIL("the program printed warnings or reports");
    }
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// Where the canvas lies in a screenshot of the client area: it fills the window right of the
// control panel, inside a dark border.
struct CanvasArea {
    QRect outer;
    QRect interior;
};

// Read off the window as it shows the canvas at first: the border is the first dark pixel of
// the top row, the panel left of it being the window's background, and as thick as it is dark
// across the middle, where the interior starts with a grey line. Empty where none is found.
inline CanvasArea canvasIn(const QImage& window)
{
    const auto dark = [&](int x, int y) { return qGray(window.pixel(x, y)) < 64; };
    int left = 0;
    while (left < window.width() && !dark(left, 0)) {
        ++left;
    }
    int border = 0;
    while (left + border < window.width() && dark(left + border, window.height() / 2)) {
        ++border;
    }
    if (left == window.width() || border == 0) {
        return {};
    }
    const QRect outer(left, 0, window.width() - left, window.height());
    return {outer, outer.adjusted(border, border, -border, -border)};
}

// Starts the X session, makes the test a client of it for its screenshots, and runs the test.
template <class Test>
int execUnderX(int argc, char* argv[], QSize screen, const QString& windowManagerConfig = {})
{
    XSession xsession;
    {
        QCoreApplication probe(argc, argv);
        const QString failure = xsession.start(screen, windowManagerConfig);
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
    Test test;
    const int status = QTest::qExec(&test, argc, argv);
    session = nullptr;
    return status;
}

} // namespace testing
