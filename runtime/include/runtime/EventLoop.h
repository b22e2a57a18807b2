// SPDX-License-Identifier: MIT
#pragma once

namespace runtime {

// Processes every pending event, then returns how many windows are still loaded: zero means
// the program is ending and the caller should stop.
int DoEvents();

// The windows loaded and not yet unloaded; none once the program is ending.
int loadedFormCount();

} // namespace runtime
