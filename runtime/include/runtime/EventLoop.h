// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/RuntimeError.h"

#include <functional>

namespace runtime {

// Processes every pending event, then returns how many windows are still loaded: zero means
// the program is ending and the caller should stop.
int DoEvents();

int loadedFormCount();

// For tests: called by every DoEvents after the pending events, the place where a user action
// can arrive in the middle of a procedure. An empty function removes it.
void setEventProcessingHook(std::function<void()> hook);

// For tests: how deeply DoEvents calls have nested at most so far. More than one means that a
// procedure which processes events ran again from within its own event processing.
int deepestEventProcessing();

// Called when an error reaches the event loop without a procedure trapping it; the program
// then ends with a failure status. The default shows the error's report in a message box.
void setUntrappedErrorHandler(std::function<void(const RuntimeError&)> handler);

} // namespace runtime
