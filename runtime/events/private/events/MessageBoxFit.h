// SPDX-License-Identifier: MIT
#pragma once

// A message box that stays on its screen, text, buttons and all: the run-time's own message
// for an error no procedure traps, and the window's message boxes.

class QMessageBox;
class QString;

namespace runtime::detail {

// Fits `box` to its screen as soon as it shows. Qt keeps a box within the screen's width and
// wraps its text at spaces, but a run without one would be cut off at the box's edge: such a
// run loses its middle, and `text`, the whole text, stays in the box's details. A box taller
// than the screen (Qt wraps at half a small screen's width) is made wider, in fewer lines.
// Then the box, placed over its window (which may reach beyond the screen), is moved onto it.
void fitOnScreen(QMessageBox& box, const QString& text);

} // namespace runtime::detail
