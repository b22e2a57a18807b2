// SPDX-License-Identifier: MIT
#pragma once

// The window's title for a grid of whole cells, written out independently of the redraw.

#include <string>

namespace testing {

// The title starts with this many spaces.
inline constexpr int TitleIndent = 33;

inline std::string expectedTitle(int rows, int columns)
{
    return std::string(TitleIndent, ' ') +
           "ZORVANTI with Grid Dimensions equal to (Rows = " + std::to_string(rows) +
           ") (Columns = " + std::to_string(columns) + ")";
}

} // namespace testing
