// SPDX-License-Identifier: MIT
#pragma once

// How procedures run: the run-time's bookkeeping behind events, DoEvents and the end of the
// program. Used by the controls and the window; not by the window's own code.

#include "runtime/Dialogs.h"
#include "runtime/Events.h"

#include <chrono>
#include <functional>
#include <memory>

namespace runtime {
class Form;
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

// Marks one procedure as running. When the outermost one returns, the deferred screen
// updates are made, so that a procedure's drawing reaches the screen once, at its end.
class ProcedureScope {
public:
    ProcedureScope();
    ~ProcedureScope();
    ProcedureScope(const ProcedureScope&) = delete;
    ProcedureScope& operator=(const ProcedureScope&) = delete;
};

bool insideProcedure();

// Work deferred until no procedure is running.
class IdleWork {
public:
    virtual void runAtIdle() = 0;

protected:
    ~IdleWork() = default;
};

void queueAtIdle(IdleWork& work);
void cancelAtIdle(IdleWork& work);

// Runs a procedure that the event loop raised: an error it does not trap ends the program.
void runFromEventLoop(const Form& form, const Procedure& procedure);
// Runs a procedure that code raised (by choosing an option, say): errors reach that code.
void runFromCode(const Form& form, const Procedure& procedure);
// Runs a command the user gave (by its shortcut or from a menu) as the event loop raised it,
// but not before the running procedures have returned: a command sees the window as it shows,
// not half redrawn.
void runCommand(const Form& form, const Procedure& procedure);

void registerForm(Form& form);
void unregisterForm(Form& form);
// Called when a window unloads: the program ends when none is left.
void formUnloaded();

// The window's own picture on the screen could not be had for want of memory, where no
// procedure runs (in a paint): the program ends as for an untrapped OutOfMemory, with the
// run-time's message, once the event being delivered is over.
void windowOutOfMemory();

// True once an untrapped error has been met: no further procedure runs.
bool programEnding();
int exitStatus();

// For tests, through runtime::testing.
void setEventProcessingHook(std::function<void()> hook);
// The standard dialogs' answers in the user's place: a dialog with an answer is not shown.
struct DialogAnswers {
    std::function<std::optional<std::string>(const SaveFileRequest&, const std::string& folder)>
        saveFile;
    std::function<void(const std::string& text, MessageKind kind)> message;
    std::function<bool(QPrinter& printer)> print;
};
DialogAnswers& dialogAnswers();
int deepestEventProcessing();
void setUntrappedErrorHandler(std::function<void(const RuntimeError&)> handler);
void setLongestSkip(std::chrono::microseconds longest);

} // namespace runtime::detail
