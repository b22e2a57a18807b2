// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace runtime {
class RuntimeError;
} // namespace runtime

namespace runtime::detail {

struct SessionState;

// Owns the run-time's process-wide state: the procedures running, the loaded windows, the work
// waiting for idle, the end of the program and the tests' hooks. runtime::start makes one for
// the program's run; a test makes its own through runtime::testing::Session. At most one exists
// at a time, made after the QApplication, and every window is gone before it. Each starts from
// nothing.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    std::unique_ptr<SessionState> m_state;
};

// For tests, through runtime::testing: what they set and read in the session.
void setEventProcessingHook(std::function<void()> hook);
int deepestEventProcessing();
void setUntrappedErrorHandler(std::function<void(const RuntimeError&)> handler);
void setLongestSkip(std::chrono::microseconds longest);
// The clock event processing decides by: steady_clock is CLOCK_MONOTONIC, read through the vDSO.
using EventClock = std::chrono::steady_clock;
void setEventClock(std::function<EventClock::time_point()> clock);

// Before Qt starts: Qt's own event dispatcher instead of glib's, whose full pass costs more.
// Programs that make their own application (the benchmark) call it too.
void chooseEventDispatcher();

} // namespace runtime::detail
