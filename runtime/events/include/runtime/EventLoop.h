// SPDX-License-Identifier: MIT
#pragma once

namespace runtime {

// Processes every pending event, then returns how many windows are still loaded: zero means
// the program is ending and the caller should stop. When nothing is pending it skips the pass,
// but never for longer than a millisecond, so that what it cannot tell of waits no longer.
int DoEvents();

// The windows loaded and not yet unloaded; none once the program is ending.
int loadedFormCount();

} // namespace runtime
