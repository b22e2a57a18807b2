// SPDX-License-Identifier: MIT
#include "runtime/Application.h"

#include "accessibility/Accessibility.h"
#include "controls/FormWindow.h"
#include "events/Dispatch.h"
#include "events/ProcedureScope.h"
#include "events/Session.h"
#include "runtime/EventLoop.h"
#include "runtime/Form.h"
#include "start/ProcessSetup.h"
#include "start/QtOptions.h"
#include "start/QtTranslations.h"
#include "start/ScaleCheck.h"
#include "start/StoredLook.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QIcon>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace runtime {

namespace {
// A fault in the window's own code (a procedure bound to an unknown control, say) or in the
// build (an icon image that is not compiled in).
constexpr int ExitBuildFailure = 70;
// No windowing system to show the window on.
constexpr int ExitNoDisplay = 1;
// A scale at which nothing could be shown.
constexpr int ExitBadScale = 1;
// Threads or descriptors the system would not give.
constexpr int ExitNoResource = 1;
// Threads the program and Qt start besides the pool's: the wake-up alarm, Qt's X connection's
// reader and its D-Bus connection.
constexpr int OwnThreads = 3;
// What Qt and the program open while they run besides each pool thread's wake-up: the event
// dispatcher's, the display's connection, the accessibility bus, the fonts and images read, the
// file saved, with room to spare. Qt cannot go on without those it opens as it starts (it
// aborts: "Cannot continue without a thread pipe").
constexpr int OwnDescriptors = 24;
// Far beyond the time a thread takes to start, on any machine however busy; and how often to
// look whether Qt has said it could not start one.
constexpr int PoolStartBound = 60000;
constexpr int PoolStartLook = 10;

// A session with no locale configured (a chroot, cron, `env -i`) runs in "C", whose character
// set is ASCII. Qt needs UTF-8 and switches such a process to C.UTF-8 itself, which differs
// from C in nothing but the character set; newer Qt also says so on stderr. Making that switch
// first keeps the terminal quiet. A locale the user did choose with another character set is
// left alone, and Qt's warning about it stands.
void preferUtf8OverPlainC()
{
    if (std::setlocale(LC_ALL, "") == nullptr) {
        return;
    }
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    const bool plain = std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0;
    if (!plain || std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) {
        return;
    }
    // Qt reads the environment again when it starts, where LC_ALL outranks LC_CTYPE.
    const char* all = std::getenv("LC_ALL");
    const char* variable = all != nullptr && *all != '\0' ? "LC_ALL" : "LC_CTYPE";
    if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) {
        setenv(variable, "C.UTF-8", 1);
    }
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// What to tell the user when Qt's platform plug-in does not start. Most often there is no
// graphical session, or the display named leads nowhere.
struct PlatformFailure {
    std::string message;
    // False for a plug-in that needs no display, and so was most likely mistyped.
    bool noDisplay = true;
};

PlatformFailure platformFailure(const std::string& program, int argc, const char* const argv[])
{
    const std::string platform =
        detail::qtOptionValue(argc, argv, "platform").value_or(environment("QT_QPA_PLATFORM"));
    // QT_QPA_PLATFORM may list several to try in turn: "wayland;xcb".
    const auto asks = [&](std::string_view name) {
        std::string later(";");
        later += name;
        return platform.empty() || platform.starts_with(name) ||
               platform.find(later) != std::string::npos;
    };
    const bool x = asks("xcb");
    const bool wayland = asks("wayland");
    if (!x && !wayland) {
        return {program + ": cannot start Qt's platform plug-in \"" + platform + '"', false};
    }
    const std::string xDisplay =
        detail::qtOptionValue(argc, argv, "display").value_or(environment("DISPLAY"));
    const std::string waylandDisplay = environment("WAYLAND_DISPLAY");
    std::string display;
    if (x && !xDisplay.empty()) {
        display = xDisplay;
    } else if (wayland && !waylandDisplay.empty()) {
        display = waylandDisplay;
    } else if (x && wayland) {
        display = "(neither DISPLAY nor WAYLAND_DISPLAY is set)";
    } else {
        display = x ? "(DISPLAY is not set)" : "(WAYLAND_DISPLAY is not set)";
    }
    return {program + ": cannot open the display " + display + ": is a graphical session running?"};
}

// Qt's messages while QApplication starts the platform plug-in. When none starts, Qt warns that
// a plug-in could not connect, advises reinstalling the program and aborts: the user is told
// what is wrong in one line instead, and the program ends with its own status. When one starts,
// the messages are passed on as they were.
namespace platformStart {

struct HeldMessage {
    QtMsgType type;
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

std::mutex mutex;
QtMessageHandler previous = nullptr;
std::vector<HeldMessage> held;
PlatformFailure failure;

void pass(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (previous != nullptr) {
        previous(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    }
}

void passHeld()
{
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(message.file.c_str(), message.line,
                                         message.function.c_str(), message.category.c_str());
        pass(message.type, context, message.text);
    }
    held.clear();
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const std::lock_guard lock(mutex);
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        std::string message = failure.message;
        // Qt's message ends with the plug-ins there are, which shows a mistyped name.
        const QLatin1String available("Available platform plugins are: ");
        const qsizetype at = text.indexOf(available);
        if (!failure.noDisplay && at >= 0) {
            QString names = text.mid(at + available.size()).trimmed();
            if (names.endsWith(u'.')) {
                names.chop(1);
            }
            message += " (there are " + names.toStdString() + ')';
        }
        std::fprintf(stderr, "%s\n", message.c_str());
        std::_Exit(ExitNoDisplay);
    }
    if (type == QtFatalMsg) {
        passHeld();
        pass(type, context, text);
        return;
    }
    held.push_back({type, context.file != nullptr ? context.file : "", context.line,
                    context.function != nullptr ? context.function : "",
                    context.category != nullptr ? context.category : "", text});
}

void begin(PlatformFailure failureToReport)
{
    failure = std::move(failureToReport);
    previous = qInstallMessageHandler(&hold);
}

void end()
{
    qInstallMessageHandler(previous);
    const std::lock_guard lock(mutex);
    passHeld();
}

} // namespace platformStart

// The program's names, for the desktop and the terminal.
void describe(const ProjectHeader& project)
{
    QApplication::setApplicationName(QString::fromStdString(project.name()));
    QApplication::setApplicationVersion(QString::fromStdString(project.version));
    QGuiApplication::setDesktopFileName(QString::fromStdString(project.desktopFileName));
}

[[noreturn]] void refused(const ProjectHeader& project, const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n", project.name().c_str(), why.c_str());
    std::_Exit(ExitNoResource);
}

// What every start does before Qt starts. Returns the threads Qt's pool may have.
int prepareProcess(const ProjectHeader& project)
{
    detail::endWhenMemoryIsGone(project.name() + ": Out of memory.\n");
    std::string refusal;
    const int threads = detail::threadsAvailable(QThread::idealThreadCount() + OwnThreads, refusal);
    if (threads <= OwnThreads) {
        refused(project, "cannot start a thread: " + refusal);
    }
    // Each of the pool's threads has a descriptor of its own: fewer threads where they are few.
    const int descriptors = detail::descriptorsFree(threads - OwnThreads + OwnDescriptors, refusal);
    if (descriptors <= OwnDescriptors) {
        refused(project, "too few file descriptors are free (" + std::to_string(descriptors) +
                             ", where " + std::to_string(OwnDescriptors + 1) +
                             " are needed): " + refusal);
    }
    detail::loadFontConfiguration();
    preferUtf8OverPlainC();
    detail::ignoreFileSizeSignal();
    detail::provideRuntimeFolder();
    detail::chooseEventDispatcher();
    return std::min(threads - OwnThreads, descriptors - OwnDescriptors);
}

// Qt says so when it cannot start a thread, and goes on without it.
namespace poolStart {

std::atomic<bool> refused = false;
QtMessageHandler previous = nullptr;

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("QThread::start:"))) {
        refused = true;
        return;
    }
    if (previous != nullptr) {
        previous(type, context, text);
    }
}

} // namespace poolStart

// Qt 6.4's raster drawing and image conversions hand the parts of a large picture to the
// global thread pool and wait for them all; a pool thread the system refuses loses its part,
// and the drawing waits for good. The pool has only as many threads as the system gave at
// start, started now and kept for the run, so that none is asked for later.
void keepPoolThreads(const ProjectHeader& project, int count)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(count);
    pool->setExpiryTimeout(-1);
    // Shared with the threads, which may outlive this call where one was refused after all.
    const auto started = std::make_shared<QSemaphore>();
    const auto go = std::make_shared<QSemaphore>();
    poolStart::previous = qInstallMessageHandler(&poolStart::hold);
    for (int i = 0; i < count; ++i) {
        pool->start([started, go] {
            started->release();
            go->acquire();
        });
    }
    const QDeadlineTimer bound(PoolStartBound);
    bool all = false;
    while (!all && !poolStart::refused && !bound.hasExpired()) {
        all = started->tryAcquire(count, PoolStartLook);
    }
    qInstallMessageHandler(poolStart::previous);
    go->release(count);
    if (!all) {
        // Refused for want of memory, most likely, moments after the threads were counted.
        void* left = std::malloc(1);
        if (left == nullptr) {
            detail::endForLackOfMemory();
        }
        std::free(left);
        refused(project, "cannot start a thread: the system refused one");
    }
}

// The X server's word that a window is gone, as xcb lays it out: a window manager that
// crashed, or a desktop session that ends, may destroy a client's window itself. Qt goes on as
// if it were there, and the program would run on with no window.
struct DestroyNotify {
    std::uint8_t responseType;
    std::uint8_t pad;
    std::uint16_t sequence;
    std::uint32_t event;
    std::uint32_t window;
};
constexpr std::uint8_t XcbDestroyNotify = 17;
// The bit set on an event another client sent.
constexpr std::uint8_t SentByAClient = 0x80;

class WindowDestroyedOutside final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override
    {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const DestroyNotify*>(message);
        if ((event->responseType & ~SentByAClient) != XcbDestroyNotify) {
            return false;
        }
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (const QWidget* window : windows) {
            if (dynamic_cast<const FormWindow*>(window) != nullptr &&
                window->internalWinId() == event->window) {
                // Ended at once, dialogs and all: what they would save or print afterwards is
                // for a window no one sees any more.
                std::fflush(nullptr);
                std::_Exit(0);
            }
        }
        return false;
    }
};

// Says why the scale cannot be used, before any window: false if it cannot.
bool scaleUsable(const ProjectHeader& project, bool showsWindows)
{
    const std::optional<std::string> problem = detail::scaleProblem(showsWindows);
    if (problem) {
        std::fprintf(stderr, "%s: %s\n", project.name().c_str(), problem->c_str());
    }
    return !problem;
}

int buildFailure(const ProjectHeader& project, const std::logic_error& fault)
{
    std::fprintf(stderr, "%s: %s\n", project.name().c_str(), fault.what());
    return ExitBuildFailure;
}

} // namespace

std::string ProjectHeader::name() const
{
    // In ASCII, not by the locale's rules: a Turkish one has no one-byte lower case of 'I'.
    std::string lower = title;
    for (char& letter : lower) {
        if (letter >= 'A' && letter <= 'Z') {
            letter = static_cast<char>(letter - 'A' + 'a');
        }
    }
    return lower;
}

int start(int argc, char* argv[], const ProjectHeader& project)
{
    const int poolThreads = prepareProcess(project);
    // Read before Qt takes its options off the command line.
    const bool styleChosen = detail::qtOptionValue(argc, argv, "style").has_value();
    platformStart::begin(platformFailure(project.name(), argc, argv));
    QApplication application(argc, argv);
    platformStart::end();
    keepPoolThreads(project, poolThreads);
    // The run-time's state for this run, which every window's lifetime lies within.
    detail::Session session;
    detail::useStoredLook(styleChosen);
    detail::installAccessibility();
    detail::useQtTranslations();
    describe(project);
    if (!scaleUsable(project, true)) {
        return ExitBadScale;
    }
    QIcon icon;
    for (const std::string& image : project.iconImages) {
        // The images are compiled in: one that is missing is a fault of the build.
        if (!QFileInfo::exists(QString::fromStdString(image))) {
            std::fprintf(stderr, "%s: no icon image %s\n", project.name().c_str(), image.c_str());
            return ExitBuildFailure;
        }
        icon.addFile(QString::fromStdString(image));
    }
    QApplication::setWindowIcon(icon);
    static WindowDestroyedOutside destroyedOutside;
    application.installNativeEventFilter(&destroyedOutside);
    // The program ends when its last window unloads, not when the last one is hidden.
    QApplication::setQuitOnLastWindowClosed(false);

    std::unique_ptr<Form> form;
    try {
        form = project.startupForm();
    } catch (const std::logic_error& fault) {
        return buildFailure(project, fault);
    }
    // The window lives until the event loop has returned: a procedure still on the stack when
    // it unloads goes on using it.
    form->Show();
    if (loadedFormCount() == 0) {
        return detail::exitStatus();
    }
    // Whenever the program waits for the user, all that a refusal unwound is free again.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &detail::renewMemoryReserve);
    return QApplication::exec();
}

int startWithoutDisplay(int argc, char* argv[], const ProjectHeader& project,
                        const std::function<int()>& job)
{
    const int poolThreads = prepareProcess(project);
    // Whatever the session offers: nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    keepWindowsOffScreen();
    // Nor does a windowing system or a widget style count: Qt is not given them, and what a
    // -style says is the program's own to read.
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        const std::optional<detail::OptionArgument> option =
            i > 0 ? detail::asOption(argv[i]) : std::nullopt;
        if (option && (option->name == "platform" || option->name == "style" ||
                       option->name == "stylesheet")) {
            i += option->attachedValue ? 0 : 1;
            continue;
        }
        arguments.push_back(argv[i]);
    }
    int qtArgc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    QApplication application(qtArgc, arguments.data());
    keepPoolThreads(project, poolThreads);
    detail::Session session;
    detail::useStoredLook(false);
    describe(project);
    if (!scaleUsable(project, false)) {
        return ExitBadScale;
    }
    // No one to show a message box to: an error no procedure traps is told in one line.
    const std::string program = project.name();
    detail::setUntrappedErrorHandler([&program](const RuntimeError& error) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.sentence().c_str());
    });
    try {
        int status = 0;
        {
            // As an event's procedure runs: its drawing reaches the screen once, at its end, and
            // event processing between its lines has nothing to paint.
            const detail::ProcedureScope scope;
            status = job();
        }
        return detail::programEnding() ? detail::exitStatus() : status;
    } catch (const std::logic_error& fault) {
        return buildFailure(project, fault);
    }
}

} // namespace runtime
