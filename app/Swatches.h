// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/ColorValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A swatch of the window's palette, as the window describes it.
struct Swatch {
    int index = 0;
    // As a screen reader names it: "Pale yellow".
    std::string name;
    runtime::ColorValue color = 0;
};

// By index, from the window's description: no window is needed.
std::vector<Swatch> swatches();

// "Pale yellow", "pale-yellow", "PALE_YELLOW" and "pale  yellow" are one name: "pale-yellow".
std::string commandLineName(std::string_view name);

// The swatch a command line names, by its name in any case with spaces or hyphens.
std::optional<Swatch> swatchNamed(std::string_view name);

// The palette as --help-colours lists it: index, name, #rrggbb and red green blue.
std::string colourTable();

} // namespace app
