// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/ColorValue.h"

#include <cstdint>
#include <optional>

namespace form {

// The settings of a grid as the window's controls take them, for a picture made without a
// user. What is not given stays as the window starts.
struct GridChoice {
    // The canvas's interior, in pixels.
    struct Size {
        int width = 0;
        int height = 0;
    };
    std::optional<Size> interior = std::nullopt;
    std::optional<std::int16_t> spacing = std::nullopt;
    std::optional<bool> millimetres = std::nullopt;
    std::optional<int> thickness = std::nullopt;
    std::optional<bool> dotted = std::nullopt;
    std::optional<runtime::ColorValue> lineColor = std::nullopt;
    std::optional<runtime::ColorValue> background = std::nullopt;
};

// Whole numbers from `low` to `high`, both included.
struct Range {
    int low = 0;
    int high = 0;
};

// What the window's controls offer a choice: its scroll bar's spacings, its list's
// thicknesses and its palette's swatches, by their indices.
struct GridRanges {
    Range spacing;
    Range thickness;
    Range swatch;
};

} // namespace form
