// SPDX-License-Identifier: MIT
#pragma once

namespace runtime::detail {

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

} // namespace runtime::detail
