// SPDX-License-Identifier: MIT
#include "Swatches.h"

#include "form/Form1.h"

#include <algorithm>
#include <cstdio>

namespace app {

std::vector<Swatch> swatches()
{
    std::vector<Swatch> found;
    for (const runtime::ControlDescription& control : form::form1Description().controls) {
        if (control.name == "Pic" && control.index && control.backColor) {
            found.push_back({*control.index, control.accessibleName, *control.backColor});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Swatch& a, const Swatch& b) { return a.index < b.index; });
    return found;
}

std::string commandLineName(std::string_view name)
{
    std::string spelled;
    bool gap = false;
    for (const char letter : name) {
        if (letter == ' ' || letter == '-' || letter == '_') {
            gap = !spelled.empty();
            continue;
        }
        if (gap) {
            spelled += '-';
            gap = false;
        }
        // In ASCII, whatever the locale.
        spelled += letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    }
    return spelled;
}

std::optional<Swatch> swatchNamed(std::string_view name)
{
    const std::string wanted = commandLineName(name);
    for (const Swatch& swatch : swatches()) {
        if (commandLineName(swatch.name) == wanted) {
            return swatch;
        }
    }
    return std::nullopt;
}

std::string colourTable()
{
    constexpr int NameWidth = 12;
    std::string table;
    for (const Swatch& swatch : swatches()) {
        char line[80];
        std::snprintf(line, sizeof line, "%2d  %-*s #%02x%02x%02x  %3d %3d %3d\n", swatch.index,
                      NameWidth, commandLineName(swatch.name).c_str(), runtime::redOf(swatch.color),
                      runtime::greenOf(swatch.color), runtime::blueOf(swatch.color),
                      runtime::redOf(swatch.color), runtime::greenOf(swatch.color),
                      runtime::blueOf(swatch.color));
        table += line;
    }
    return table;
}

} // namespace app
