// SPDX-License-Identifier: MIT
#pragma once

// Whether a pass of event processing would find anything to do, told without a system call.

#include <chrono>
#include <optional>

namespace runtime::detail {

// Before Qt starts: Qt's own event dispatcher instead of glib's. Only its state can be read to
// tell that nothing is pending (glib keeps its own to itself), and its full pass is the cheaper
// of the two as well. Programs that make their own application (the benchmark) call it too.
void chooseEventDispatcher();

// Whether this process can tell at all: built with Qt's private headers, and running on Qt's
// own event dispatcher, whose state is the one those headers describe.
bool canTellWhetherEventsArePending();

// False only when a full pass would find nothing that this check can see: no posted event
// (deferred deletes and update requests among them), no wake-up of the dispatcher (another
// thread's post, the X connection's reader, an interrupt), no queued window-system event, no
// timer started or stopped since the last full pass, and none due. Data waiting on a socket it
// cannot see. True whenever it cannot tell.
bool eventsMayBePending();

// Called after each full pass: how long from now the check can do without the clock. None when
// no timer waits, or when one may fall due within about ten milliseconds: eventsMayBePending()
// then reads the clock at every point itself.
std::optional<std::chrono::nanoseconds> noTimerDueFor();

} // namespace runtime::detail
