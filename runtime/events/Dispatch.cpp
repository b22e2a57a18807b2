// SPDX-License-Identifier: MIT
#include "events/Dispatch.h"

#include "events/FittedMessageBox.h"
#include "events/ProcedureScope.h"
#include "events/Session.h"
#include "events/Windows.h"
#include "runtime/EventLoop.h"
#include "runtime/RuntimeError.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace runtime::detail {

namespace {

constexpr int ExitSuccess = 0;
constexpr int ExitUntrappedError = 1;

// How long event processing may go without a full pass. Qt 6 has no public "anything
// pending?" call, and a full pass costs a system call (its poll) even when it finds nothing:
// at spacing 1 that would be most of a redraw. So a point reads the monotonic clock (through
// the vDSO, no system call) and makes a full pass only once this much time has gone by since
// the last: whatever arrives meanwhile (input, a timer falling due, a post, socket data, a
// close) waits at most this long and one line's drawing, well under a frame.
constexpr std::chrono::microseconds LongestSkip{1000};

} // namespace

struct SessionState {
    int procedureDepth = 0;
    std::vector<IdleWork*> idleWork;
    std::vector<Window*> windows;
    // Commands given while a procedure ran, in their order.
    std::vector<std::pair<const Window*, Procedure>> waitingCommands;
    std::function<void()> eventProcessingHook;
    bool insideHook = false;
    int eventProcessingDepth = 0;
    int deepestEventProcessing = 0;
    EventClock::duration longestSkip = LongestSkip;
    // When the next point makes a full pass: at once for the first.
    EventClock::time_point nextFullPass = EventClock::time_point::min();
    // The tests' own clock in place of the monotonic one.
    std::function<EventClock::time_point()> testClock;
    std::function<void(const RuntimeError&)> untrappedErrorHandler;
    bool ending = false;
    int exitStatus = ExitSuccess;
    // Made with the session, for when memory has run out: what tells of it needs none.
    RuntimeError outOfMemory{ErrorNumber::OutOfMemory};
    std::string outOfMemoryReport = outOfMemory.report() + '\n';
};

namespace {

SessionState* current = nullptr;
bool told = false;
bool started = false;
// Written when memory is gone, so made beforehand: no allocation is left to make it with.
char goneLine[256] = {};

// A fault of the program's own structure, not of the window's code: nothing can go on.
[[noreturn]] void misused(const char* problem)
{
    std::fprintf(stderr, "runtime: %s\n", problem);
    std::abort();
}

SessionState& state()
{
    if (current == nullptr) {
        misused("no session: windows live within runtime::start");
    }
    return *current;
}

void runIdleWork()
{
    // Work queued while it runs waits for the next time.
    std::vector<IdleWork*> work;
    work.swap(state().idleWork);
    for (IdleWork* item : work) {
        item->runAtIdle();
    }
}

void showUntrappedError(const RuntimeError& error)
{
    std::fprintf(stderr, "%s\n", error.report().c_str());
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        const QString text = QString::fromStdString(error.report());
        FittedMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text);
        box.exec();
    }
}

void endWithUntrappedError(const RuntimeError& error)
{
    SessionState& s = state();
    if (s.ending) {
        return;
    }
    s.ending = true;
    s.exitStatus = ExitUntrappedError;
    try {
        if (s.untrappedErrorHandler) {
            s.untrappedErrorHandler(error);
        } else {
            showUntrappedError(error);
        }
        told = true;
        for (Window* window : std::vector<Window*>(s.windows)) {
            window->unload();
        }
        QCoreApplication::exit(ExitUntrappedError);
    } catch (const std::bad_alloc&) {
        // Memory has run out even for the message or the end: the terminal is told, and the
        // program ends here rather than let the failure escape into Qt's event delivery.
        if (!told) {
            std::fputs(s.outOfMemoryReport.c_str(), stderr);
        }
        std::_Exit(ExitUntrappedError);
    }
}

} // namespace

Session::Session()
    : m_state(std::make_unique<SessionState>())
{
    if (current != nullptr) {
        misused("a second session while one exists");
    }
    current = m_state.get();
}

Session::~Session()
{
    if (!m_state->windows.empty()) {
        misused("a window outlives its session");
    }
    current = nullptr;
}

ProcedureScope::ProcedureScope()
{
    ++state().procedureDepth;
}

ProcedureScope::~ProcedureScope()
{
    if (--state().procedureDepth == 0) {
        runIdleWork();
    }
}

bool insideProcedure()
{
    return state().procedureDepth > 0;
}

void queueAtIdle(IdleWork& work)
{
    auto& queue = state().idleWork;
    if (std::find(queue.begin(), queue.end(), &work) == queue.end()) {
        queue.push_back(&work);
    }
}

void cancelAtIdle(IdleWork& work)
{
    std::erase(state().idleWork, &work);
}

void runFromEventLoop(const Window& window, const Procedure& procedure)
{
    if (!procedure || !window.isLoaded() || programEnding()) {
        return;
    }
    // Nothing may leave a procedure into Qt's event delivery, which is not exception-safe.
    try {
        ProcedureScope scope;
        procedure();
    } catch (const RuntimeError& error) {
        endWithUntrappedError(error);
    } catch (const std::bad_alloc&) {
        endWithUntrappedError(state().outOfMemory);
    } catch (const std::exception& error) {
        try {
            endWithUntrappedError(RuntimeError(ErrorNumber::InternalError, error.what()));
        } catch (const std::bad_alloc&) {
            endWithUntrappedError(state().outOfMemory);
        }
    }
    if (!insideProcedure()) {
        // Each runs as the outermost procedure, and may leave more behind.
        while (!state().waitingCommands.empty()) {
            const auto [owner, command] = state().waitingCommands.front();
            state().waitingCommands.erase(state().waitingCommands.begin());
            runFromEventLoop(*owner, command);
        }
    }
}

void runCommand(const Window& window, const Procedure& procedure)
{
    if (insideProcedure()) {
        state().waitingCommands.emplace_back(&window, procedure);
        return;
    }
    runFromEventLoop(window, procedure);
}

void runFromCode(const Window& window, const Procedure& procedure)
{
    if (!procedure || !window.isLoaded() || programEnding()) {
        return;
    }
    ProcedureScope scope;
    procedure();
}

void registerWindow(Window& window)
{
    state().windows.push_back(&window);
}

void unregisterWindow(Window& window)
{
    std::erase(state().windows, &window);
    std::erase_if(state().waitingCommands,
                  [&window](const auto& waiting) { return waiting.first == &window; });
}

void windowUnloaded()
{
    if (loadedFormCount() == 0) {
        QCoreApplication::exit(state().exitStatus);
    }
}

void windowOutOfMemory()
{
    if (state().ending) {
        return;
    }
    // Told from the event loop: a message box cannot open inside a paint. Asking for that
    // takes memory too, and nothing may leave a paint into Qt.
    try {
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            if (current != nullptr) {
                endWithUntrappedError(current->outOfMemory);
            }
        });
    } catch (const std::bad_alloc&) {
        std::fputs(state().outOfMemoryReport.c_str(), stderr);
        std::_Exit(ExitUntrappedError);
    }
}

bool programEnding()
{
    return state().ending;
}

bool errorTold()
{
    return told;
}

bool startingUp()
{
    return !started;
}

void startUpDone()
{
    started = true;
}

void setMemoryGoneLine(const std::string& line)
{
    std::snprintf(goneLine, sizeof goneLine, "%s", line.c_str());
}

void endForLackOfMemory()
{
    // Once, from whichever thread comes first: the others wait for the end it brings.
    static std::atomic_flag ending = ATOMIC_FLAG_INIT;
    if (ending.test_and_set()) {
        for (;;) {
            pause();
        }
    }
    if (!told) {
        std::fputs(goneLine, stderr);
    }
    std::_Exit(EXIT_FAILURE);
}

int exitStatus()
{
    return state().exitStatus;
}

void setEventProcessingHook(std::function<void()> hook)
{
    state().eventProcessingHook = std::move(hook);
}

int deepestEventProcessing()
{
    return state().deepestEventProcessing;
}

void setUntrappedErrorHandler(std::function<void(const RuntimeError&)> handler)
{
    state().untrappedErrorHandler = std::move(handler);
}

void setLongestSkip(std::chrono::microseconds longest)
{
    SessionState& s = state();
    s.longestSkip = longest;
    s.nextFullPass = EventClock::time_point::min();
}

void setEventClock(std::function<EventClock::time_point()> clock)
{
    SessionState& s = state();
    s.testClock = std::move(clock);
    s.nextFullPass = EventClock::time_point::min();
}

void chooseEventDispatcher()
{
    qputenv("QT_NO_GLIB", "1");
}

} // namespace runtime::detail

namespace runtime {

int DoEvents()
{
    auto& s = detail::state();
    struct Depth {
        detail::SessionState& s;
        explicit Depth(detail::SessionState& state)
            : s(state)
        {
            s.deepestEventProcessing = std::max(s.deepestEventProcessing, ++s.eventProcessingDepth);
        }
        ~Depth() { --s.eventProcessingDepth; }
    } depth(s);
    // Most points of a long redraw have nothing to handle; the clock costs a tenth of the
    // system call a full pass makes. The time is taken before the pass, so that what arrives
    // during a long one waits no longer either.
    const auto now = s.testClock ? s.testClock() : detail::EventClock::now();
    if (now >= s.nextFullPass) {
        s.nextFullPass = now + s.longestSkip;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (s.eventProcessingHook && !s.insideHook) {
        struct Inside {
            bool& flag;
            explicit Inside(bool& f)
                : flag(f)
            {
                flag = true;
            }
            ~Inside() { flag = false; }
        } inside(s.insideHook);
        // A copy, so that the hook may replace itself.
        const auto hook = s.eventProcessingHook;
        hook();
    }
    return loadedFormCount();
}

int loadedFormCount()
{
    const auto& s = detail::state();
    if (s.ending) {
        return 0;
    }
    return static_cast<int>(
        std::count_if(s.windows.begin(), s.windows.end(),
                      [](const detail::Window* window) { return window->isLoaded(); }));
}

} // namespace runtime
