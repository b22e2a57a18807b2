// SPDX-License-Identifier: MIT
#pragma once

// A scale asked for through the environment (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS,
// QT_FONT_DPI) that Qt takes as it is, however absurd: at zero or below, or not a number, it
// lays windows out in sizes without meaning and may never show one; far too large, a window's
// message box is larger than the screen and its buttons out of reach; far too small, nothing
// is larger than a device pixel. Where Qt falls back to a sane scale itself, nothing is wrong.

#include <optional>
#include <string>

namespace runtime::detail {

// The smallest scale factor taken: below it, the window's text is under three device pixels
// high and a button a few pixels wide.
inline constexpr double SmallestScale = 0.25;

// Why the scale Qt has made of the environment cannot be used, once the QApplication exists and
// before any window: one line for the terminal, or nothing. `showsWindows` asks as well that the
// run-time's message box fit on every screen.
std::optional<std::string> scaleProblem(bool showsWindows);

} // namespace runtime::detail
