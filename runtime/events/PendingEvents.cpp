// SPDX-License-Identifier: MIT
// Qt 6 has no public "anything pending?" call, and the dispatcher's own way of finding out is a
// poll, a system call in every pass. What it would find is in Qt's private data, which only its
// private headers describe. Their layout may change with any Qt release: this file alone uses
// them, the build checks that it compiles against the installed Qt (or leaves them out), and
// the package depends on that very Qt.
#include "events/PendingEvents.h"

#include <QByteArray>
#include <QtGlobal>

#if ZORVANTI_PENDING_CHECK
#include <QAbstractEventDispatcher>
#include <QtCore/private/qeventdispatcher_unix_p.h>
#include <QtCore/private/qthread_p.h>
#include <QtCore/private/qtimerinfo_unix_p.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <atomic>
#endif

namespace runtime::detail {

void chooseEventDispatcher()
{
    qputenv("QT_NO_GLIB", "1");
}

#if ZORVANTI_PENDING_CHECK

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// How long before a timer may fall due the check reads the clock at every point.
constexpr milliseconds ClockWatched{10};

struct Dispatcher {
    QAbstractEventDispatcher* seen = nullptr;
    // Null when the dispatcher is not Qt's own (glib's, say).
    QEventDispatcherUNIXPrivate* own = nullptr;
    QThreadData* thread = nullptr;
    // As the last full pass left them.
    qsizetype timers = 0;
    bool timerNear = false;
};

Dispatcher& dispatcher()
{
    static Dispatcher cached;
    if (cached.own != nullptr) {
        return cached; // until it is destroyed
    }
    QAbstractEventDispatcher* current = QAbstractEventDispatcher::instance();
    if (current != cached.seen) {
        cached = {current};
        if (auto* unix = qobject_cast<QEventDispatcherUNIX*>(current)) {
            cached.own = static_cast<QEventDispatcherUNIXPrivate*>(QObjectPrivate::get(unix));
            cached.thread = cached.own->threadData.loadRelaxed();
            cached.timers = cached.own->timerList.size();
            QObject::connect(unix, &QObject::destroyed, [] { dispatcher() = {}; });
        }
    }
    return cached;
}

// As the dispatcher works out how long it may sleep: for the first timer not already being
// delivered, rounded up to a whole millisecond.
std::optional<nanoseconds> timerWait(QTimerInfoList& timers)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return timers.timerWait();
#else
    timespec wait{};
    if (!timers.timerWait(wait)) {
        return std::nullopt;
    }
    return std::chrono::seconds(wait.tv_sec) + nanoseconds(wait.tv_nsec);
#endif
}

} // namespace

bool canTellWhetherEventsArePending()
{
    return dispatcher().own != nullptr;
}

bool eventsMayBePending()
{
    const Dispatcher& d = dispatcher();
    if (d.own == nullptr) {
        return true;
    }
    // Set by every post, from any thread, and by the X connection's reader thread; cleared by
    // the pass that reads the dispatcher's wake-up descriptor.
    if (d.own->threadPipe.wakeUps.loadAcquire() != 0) {
        return true;
    }
    // Posted events the wake-up no longer tells of: posted during a pass before it cleared the
    // flag, or deferred deletes that wait for their turn. Read without the posting lock, which
    // costs more than the rest together: this thread's own posts are visible to it, and other
    // threads wake the dispatcher after theirs.
    if (!std::atomic_ref<bool>(d.thread->canWait).load(std::memory_order_relaxed)) {
        return true;
    }
    // Left behind by a pass that excluded user input.
    if (QWindowSystemInterfacePrivate::windowSystemEventQueue.count() != 0) {
        return true;
    }
    // Started or stopped since the last full pass: the time to the first is unknown.
    if (d.own->timerList.size() != d.timers) {
        return true;
    }
    return d.timerNear && timerWait(d.own->timerList) == nanoseconds::zero();
}

std::optional<nanoseconds> noTimerDueFor()
{
    Dispatcher& d = dispatcher();
    if (d.own == nullptr) {
        return std::nullopt;
    }
    d.timers = d.own->timerList.size();
    const std::optional<nanoseconds> wait = timerWait(d.own->timerList);
    // The wait is rounded up: the timer may fall due up to a millisecond sooner. Some time
    // before, the clock is read at every point instead, so that an alarm that wakes late on a
    // busy machine makes no timer late.
    d.timerNear = wait.has_value() && *wait <= milliseconds(1) + ClockWatched;
    if (!wait.has_value() || d.timerNear) {
        return std::nullopt;
    }
    return *wait - milliseconds(1) - ClockWatched;
}

#else

bool canTellWhetherEventsArePending()
{
    return false;
}

bool eventsMayBePending()
{
    return true;
}

std::optional<std::chrono::nanoseconds> noTimerDueFor()
{
    return std::nullopt;
}

#endif

} // namespace runtime::detail
