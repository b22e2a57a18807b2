// SPDX-License-Identifier: MIT
#pragma once

namespace runtime::detail {

// Gives the run-time's own widgets, and Qt's where they fall short on a form, what assistive
// technology needs: roles, names, actions, and nothing to change where the user cannot. Qt's own
// windows (message boxes, dialogs) keep Qt's interfaces. Once, after the application has
// started.
void installAccessibility();

} // namespace runtime::detail
