// SPDX-License-Identifier: MIT
#pragma once

// The window's title for a grid of whole cells, written out independently of the redraw.

#include <string>

namespace testing {

// The title starts with this many spaces.
inline constexpr int TitleIndent = 33;

inline std::string expectedTitle(int rows, int columns)
{
    // Appended piece by piece: GCC 14 at -O3 warns of a memcpy out of bounds, wrongly, where a
    // chain of + is inlined into some callers.
    std::string title(TitleIndent, ' ');
    title += "ZORVANTI with Grid Dimensions equal to (Rows = ";
    title += std::to_string(rows);
    title += ") (Columns = ";
    title += std::to_string(columns);
    title += ')';
    return title;
}

} // namespace testing
