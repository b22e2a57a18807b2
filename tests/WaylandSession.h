// SPDX-License-Identifier: MIT
#pragma once

// The built program in a real window under a private, headless Wayland compositor (sway), driven
// from outside as a user does from the keyboard (wtype), read back through sway's tree of windows,
// screenshots (grim) and the clipboard (wl-paste).

#include "XSession.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <unistd.h>

namespace testing {

// What Qt's Wayland plug-in prints through no fault of the program: Qt 6.8 at a fractional scale
// (a plain Qt window prints it too), and the virtual keyboards of the test's key presses, which
// come without a keymap at first.
inline QString withoutKnownNoise(const QString& errors)
{
    static const QRegularExpression noise(
        "^(The cached device pixel ratio value was stale on window update\\..*"
        "|qt\\.qpa\\.wayland: unknown keymap format: 0)$");
    QStringList kept;
    for (const QString& line : errors.split('\n', Qt::SkipEmptyParts)) {
        if (!noise.match(line).hasMatch()) {
            kept << line;
        }
    }
    return kept.join('\n');
}

// A headless sway with one output, for the test's lifetime. Sway refuses to run as root: run as
// root, it runs as nobody in a runtime folder of that user's, and the clients, which may reach
// another user's socket, connect through its absolute path from a runtime folder of their own.
class WaylandSession {
public:
    ~WaylandSession()
    {
        stop(m_keyboard);
        stop(m_compositor);
    }

    // Empty once sway runs with a keyboard on its seat; otherwise what failed.
    QString start(QSize output)
    {
        if (!m_compositorDir.isValid() || !m_clientDir.isValid()) {
            return QStringLiteral("no temporary folder");
        }
        const bool root = ::geteuid() == 0;
        constexpr uid_t Nobody = 65534;
        if (root &&
            ::chown(QFile::encodeName(m_compositorDir.path()).constData(), Nobody, Nobody) != 0) {
            return QStringLiteral("cannot give the compositor's folder to nobody");
        }
        const QString config = m_compositorDir.filePath("sway.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) {
            return QStringLiteral("cannot write sway's configuration");
        }
        // Windows float where they open, without borders: the client area is the window.
        file.write(QStringLiteral("output HEADLESS-1 resolution %1x%2\n"
                                  "xwayland disable\n"
                                  "swaybg_command -\n"
                                  "default_border none\n"
                                  "default_floating_border none\n"
                                  "for_window [app_id=\".*\"] floating enable\n")
                       .arg(output.width())
                       .arg(output.height())
                       .toUtf8());
        file.close();

        QProcessEnvironment compositor;
        compositor.insert("PATH", qEnvironmentVariable("PATH"));
        compositor.insert("HOME", m_compositorDir.path());
        compositor.insert("XDG_RUNTIME_DIR", m_compositorDir.path());
        compositor.insert("LC_ALL", "C.UTF-8");
        compositor.insert("WLR_BACKENDS", "headless");
        compositor.insert("WLR_RENDERER", "pixman");
        compositor.insert("WLR_LIBINPUT_NO_DEVICES", "1");
        m_compositor.setProcessEnvironment(compositor);
        m_compositor.setProcessChannelMode(QProcess::MergedChannels);
        m_compositor.setStandardOutputFile(m_clientDir.filePath("sway.log"));
        const QStringList sway{"sway", "--config", config};
        if (root) {
            m_compositor.start(
                "setpriv", QStringList{"--reuid=65534", "--regid=65534", "--clear-groups"} + sway);
        } else {
            m_compositor.start(sway.first(), sway.mid(1));
        }
        if (!m_compositor.waitForStarted(StartTimeout)) {
            return QStringLiteral("sway did not start: ") + m_compositor.errorString();
        }
        QString display;
        QString ipc;
        const bool listening = QTest::qWaitFor(
            [&] {
                const QDir folder(m_compositorDir.path());
                const QStringList sockets = folder.entryList({"wayland-*"}, QDir::System);
                const QStringList ipcs = folder.entryList({"sway-ipc.*.sock"}, QDir::System);
                for (const QString& socket : sockets) {
                    if (!socket.endsWith(".lock")) {
                        display = folder.filePath(socket);
                    }
                }
                ipc = ipcs.isEmpty() ? QString() : folder.filePath(ipcs.first());
                return !display.isEmpty() && !ipc.isEmpty();
            },
            StartTimeout);
        if (!listening) {
            return QStringLiteral("sway made no sockets: ") + log();
        }
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.remove("DISPLAY");
        m_environment.remove("QT_SCALE_FACTOR");
        m_environment.insert("QT_QPA_PLATFORM", "wayland");
        m_environment.insert("WAYLAND_DISPLAY", display);
        m_environment.insert("SWAYSOCK", ipc);
        m_environment.insert("XDG_RUNTIME_DIR", m_clientDir.path());
        m_environment.insert("LC_ALL", "C.UTF-8");

        // A keyboard on the seat for good: without one no window has the keyboard's focus, and
        // each key press would bring a keyboard of its own that vanishes with it.
        m_keyboard.setProcessEnvironment(m_environment);
        m_keyboard.start("wtype", {"-s", "86400000"});
        if (!m_keyboard.waitForStarted(StartTimeout)) {
            return QStringLiteral("wtype did not start: ") + m_keyboard.errorString();
        }
        constexpr int Keyboard = 2;
        const bool typing = QTest::qWaitFor(
            [&] {
                const QJsonArray seats = message("get_seats").array();
                return !seats.isEmpty() &&
                       (seats.first().toObject().value("capabilities").toInt() & Keyboard) != 0;
            },
            StartTimeout);
        return typing ? QString() : QStringLiteral("no keyboard on sway's seat: ") + log();
    }

    const QProcessEnvironment& environment() const { return m_environment; }

    // An IPC message's answer: "get_tree", "get_seats", ...
    QJsonDocument message(const QString& type) const
    {
        return QJsonDocument::fromJson(
            run(m_environment, "swaymsg", {"--raw", "--type", type}).toUtf8());
    }

    // A command, as in sway's configuration; whether sway carried it out.
    bool command(const QString& command) const
    {
        return run(m_environment, "swaymsg", {"--raw", command}).contains("\"success\": true");
    }

    void setScale(double scale) const
    {
        command(QStringLiteral("output HEADLESS-1 scale %1").arg(scale));
    }

    // The output, in its device pixels.
    QImage screenshot() const
    {
        return QImage::fromData(outputOf(m_environment, "grim", {"-t", "ppm", "-"}), "PPM")
            .convertToFormat(QImage::Format_RGB32);
    }

    QString log() const
    {
        QFile file(m_clientDir.filePath("sway.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_compositorDir;
    QTemporaryDir m_clientDir;
    QProcess m_compositor;
    QProcess m_keyboard;
    QProcessEnvironment m_environment;
};

inline WaylandSession* wayland = nullptr;

// The first window in sway's tree for which `wanted` holds.
inline QJsonObject findWindow(const std::function<bool(const QJsonObject&)>& wanted)
{
    std::function<QJsonObject(const QJsonObject&)> search = [&](const QJsonObject& node) {
        if (node.contains("pid") && wanted(node)) {
            return node;
        }
        for (const char* children : {"nodes", "floating_nodes"}) {
            for (const QJsonValue child : node.value(children).toArray()) {
                const QJsonObject found = search(child.toObject());
                if (!found.isEmpty()) {
                    return found;
                }
            }
        }
        return QJsonObject();
    };
    return search(wayland->message("get_tree").object());
}

inline QRect rectOf(const QJsonObject& window)
{
    const QJsonObject rect = window.value("rect").toObject();
    return {rect.value("x").toInt(), rect.value("y").toInt(), rect.value("width").toInt(),
            rect.value("height").toInt()};
}

// Keys with their modifiers and text, as one run of wtype sends them: one virtual keyboard of
// its own. What belongs together is sent together: on a busy machine, keys sent by separate runs
// were seen to go astray (the print dialog took its Print button, not the name typed into it).
class Keys {
public:
    // A key with its modifiers, as "ctrl+c" or "shift+Tab".
    Keys& key(const QString& combination)
    {
        QStringList modifiers = combination.split('+');
        const QString key = modifiers.takeLast();
        for (const QString& modifier : modifiers) {
            m_arguments << "-M" << modifier;
        }
        m_arguments << "-k" << key;
        for (auto modifier = modifiers.crbegin(); modifier != modifiers.crend(); ++modifier) {
            m_arguments << "-m" << *modifier;
        }
        return *this;
    }
    // Text that does not start with '-', which wtype would take for an option.
    Keys& text(const QString& text)
    {
        m_arguments << text;
        return *this;
    }
    const QStringList& arguments() const { return m_arguments; }

private:
    QStringList m_arguments;
};

// The program under test, in its window, at the output's top-left corner.
class WaylandProgram : public ProgramProcess {
public:
    explicit WaylandProgram(double scale)
        : m_scale(scale)
    {
    }

    bool start(const QProcessEnvironment& extra = {})
    {
        QProcessEnvironment environment = wayland->environment();
        environment.insert(extra);
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(ZORVANTI_PROGRAM), {});
        if (!m_process.waitForStarted(StartTimeout)) {
            return false;
        }
        const qint64 pid = m_process.processId();
        const bool shown = QTest::qWaitFor(
            [&] {
                const QJsonObject window = findWindow([&](const QJsonObject& node) {
                    return node.value("pid").toInteger() == pid &&
                           node.value("name").toString().contains("ZORVANTI");
                });
                m_id = window.value("id").toInteger();
                return !window.isEmpty();
            },
            StartTimeout);
        return shown &&
               wayland->command(QStringLiteral("[con_id=%1] move position 0 0").arg(m_id)) &&
               QTest::qWaitFor([&] { return rect().topLeft() == QPoint(0, 0); }, ActionTimeout);
    }

    // Where the window is, in logical pixels of the output.
    QRect rect() const { return rectOf(window()); }
    QString title() const { return window().value("name").toString(); }

    // The client area in device pixels.
    QImage screenshot() const
    {
        const QRect logical = rect();
        const QRect device(QPoint(edge(logical.left()), edge(logical.top())),
                           QPoint(edge(logical.right() + 1) - 1, edge(logical.bottom() + 1) - 1));
        return wayland->screenshot().copy(device);
    }

    // What the user types, to the window that has the keyboard, in one go.
    void send(const Keys& keys) const { run(wayland->environment(), "wtype", keys.arguments()); }
    void key(const QString& combination) const { send(Keys().key(combination)); }

    // As the user's drag of a corner: the new client area, in logical pixels. Sway keeps a
    // floating window's centre; it goes back to the corner, at a whole device pixel.
    void resize(QSize size) const
    {
        wayland->command(QStringLiteral("[con_id=%1] resize set %2 %3, move position 0 0")
                             .arg(m_id)
                             .arg(size.width())
                             .arg(size.height()));
    }

    // What the clipboard holds as that type, read by another client.
    QByteArray clipboard(const QString& type) const
    {
        return outputOf(wayland->environment(), "wl-paste", {"--no-newline", "--type", type});
    }

    // Waits until the program has stopped working: its processor time and the windows' titles
    // stay the same over a few looks.
    bool settled() const
    {
        return staysTheSame(
            [&] {
                return processorTime(m_process.processId()) + '|' +
                       QString::fromUtf8(wayland->message("get_tree").toJson());
            },
            4 * ActionTimeout);
    }

private:
    QJsonObject window() const
    {
        return findWindow(
            [&](const QJsonObject& node) { return node.value("id").toInteger() == m_id; });
    }
    int edge(int logical) const { return static_cast<int>(std::floor(logical * m_scale + 0.5)); }

    double m_scale = 1;
    qint64 m_id = 0;
};

// Promptly, with status 0, and without a word beyond the known noise.
inline void endedWell(WaylandProgram& program)
{
    endedWell(program, &withoutKnownNoise);
}

// Whether Qt's Wayland plug-in (qt6-wayland) is installed: a system without it runs no Wayland
// session, and the test has nothing to start the program on.
inline bool waylandPluginInstalled()
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
    return !platforms.entryList({"*qwayland*"}, QDir::Files).isEmpty();
}

// Starts the compositor and runs the test, itself a client of no display at all. Without Qt's
// Wayland plug-in the compositor is not started and `wayland` stays null: the test skips.
template <class Test> int execUnderWayland(int argc, char* argv[], QSize output)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    WaylandSession compositor;
    if (waylandPluginInstalled()) {
        const QString failure = compositor.start(output);
        if (!failure.isEmpty()) {
            qCritical("%s", qPrintable(failure));
            return 1;
        }
        wayland = &compositor;
    }
    Test test;
    const int status = QTest::qExec(&test, argc, argv);
    wayland = nullptr;
    return status;
}

} // namespace testing
