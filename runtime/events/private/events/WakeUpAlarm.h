// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QAbstractEventDispatcher;

namespace runtime::detail {

// Wakes the main thread's event dispatcher at a set time, from a thread of its own, as another
// thread's post does. Event processing that skips passes while nothing seems pending sets it
// for when the skipping must end, and so needs no clock of its own at every point.
class WakeUpAlarm {
public:
    using Clock = std::chrono::steady_clock;

    WakeUpAlarm() = default;
    ~WakeUpAlarm();
    WakeUpAlarm(const WakeUpAlarm&) = delete;
    WakeUpAlarm& operator=(const WakeUpAlarm&) = delete;

    // Replaces the time set before; the alarm then rings once. Its thread starts with the
    // first call and ends with this object, which the dispatcher must outlive.
    void wakeUpAt(Clock::time_point when);
    // Whether a time is set that has not yet come.
    bool isSet() const { return m_set.load(std::memory_order_relaxed); }

private:
    void stop();
    void run(QAbstractEventDispatcher* dispatcher);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    Clock::time_point m_due = Clock::time_point::max();
    std::atomic<bool> m_set = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace runtime::detail
