// SPDX-License-Identifier: MIT
#pragma once

// The window's title for a grid of whole cells, written out independently of the redraw.

#include <string>

namespace testing {

// The title starts with this many spaces.
inline constexpr int TitleIndent = 33;

// Appended piece by piece: GCC 14 takes a chain of + on a temporary for a write out of bounds.
inline std::string expectedTitle(int rows, int columns)
{
    std::string title(TitleIndent, ' ');
    title += "ZORVANTI with Grid Dimensions equal to (Rows = ";
    title += std::to_string(rows);
    title += ") (Columns = ";
    title += std::to_string(columns);
    title += ")";
    return title;
}

} // namespace testing
