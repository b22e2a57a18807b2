// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// How procedures are raised, from the event loop, from code and as commands, and the end of
// the program. Used by the controls and the window; not by the window's own code.

#include "runtime/Events.h"

namespace runtime::detail {

class Window;

// Runs a procedure that the event loop raised: an error it does not trap ends the program.
void runFromEventLoop(const Window& window, const Procedure& procedure);
// Runs a procedure that code raised (by choosing an option, say): errors reach that code.
void runFromCode(const Window& window, const Procedure& procedure);
// Runs a command the user gave (by its shortcut or from a menu) as the event loop raised it,
// but not before the running procedures have returned: a command sees the window as it shows,
// not half redrawn.
void runCommand(const Window& window, const Procedure& procedure);

// The window's own picture on the screen could not be had for want of memory, where no
// procedure runs (in a paint): the program ends as for an untrapped OutOfMemory, with the
// run-time's message, once the event being delivered is over.
void windowOutOfMemory();

// True once an untrapped error has been met: no further procedure runs.
bool programEnding();
// True once an untrapped error has been told, in any session: nothing more needs saying.
bool errorTold();
// True until the first window has been shown: Qt's set-up and the window's making cannot be
// unwound through part-made, so memory refused while they are made ends the program at once.
bool startingUp();
void startUpDone();
// The line that says memory is gone, made while there is memory, and the end it brings: that
// line on stderr, unless an error has been told already, and status 1, at once.
void setMemoryGoneLine(const std::string& line);
[[noreturn]] void endForLackOfMemory();
int exitStatus();

} // namespace runtime::detail
