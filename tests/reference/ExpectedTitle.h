// SPDX-License-Identifier: MIT
#pragma once

// The window's title for a grid of whole cells, written out independently of the redraw.

#include <string>

namespace testing {

// The title starts with this many spaces.
inline constexpr int TitleIndent = 33;

// Appended piece by piece: GCC 12 at -O3 warns of a bound it misreads in the chain of +s.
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
