// SPDX-License-Identifier: MIT
#pragma once

namespace runtime {

// Processes every pending event, then returns how many windows are still loaded: zero means
// the program is ending and the caller should stop. A full pass is made only when a
// millisecond has gone by since the last: a point between costs a read of the clock, and
// nothing waits longer than that millisecond.
int DoEvents();

// The windows loaded and not yet unloaded; none once the program is ending.
int loadedFormCount();

} // namespace runtime
