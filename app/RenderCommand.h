// SPDX-License-Identifier: MIT
#pragma once

// The grid's picture made from the command line, without a window on any display:
//   zorvanti --render grid.png --size 1920x1080 --spacing 20 --unit px --thickness 1
//            --style dotted --line-colour 12 --background 0

#include <map>
#include <string>
#include <vector>

namespace app {

// The status of a bad value on the command line.
inline constexpr int ExitBadUsage = 2;

// One of the render's options, each of which takes a value: its names (the first is the one it
// goes by), the value's name and what it sets, for a parser of the command line and its help.
struct RenderOption {
    std::vector<std::string> names;
    std::string valueName;
    std::string description;
};
const std::vector<RenderOption>& renderOptions();

// The values a command line gives the render's options, by the names they go by.
using RenderValues = std::map<std::string, std::string>;

// Makes the picture `values` ask for with the window's own code, once the run-time has started
// without a display (runtime::startWithoutDisplay). Returns the program's status: 0 once the
// file is written; ExitBadUsage after one line on stderr that names the option with a bad value
// and what it takes; 1 if the file cannot be written.
int render(const RenderValues& values);

// A command line read for a render before anything has started: the render's options with
// their values, and the rest for Qt to take its own options from. Qt would take `--style` for
// the widgets' style (which the window sets itself); here it is the lines' style.
class RenderCommandLine {
public:
    RenderCommandLine(int argc, char* argv[]);

    // Whether it gives any of the render's options.
    bool asksForRender() const { return m_asks; }

    int& qtArgc() { return m_qtArgc; }
    char** qtArgv() { return m_qtArgv.data(); }

    // Renders, once Qt has started: `rest` is what it left of its part, which must be nothing.
    int run(const std::vector<std::string>& rest) const;

private:
    bool m_asks = false;
    RenderValues m_values;
    // An option given last, without its value.
    std::string m_withoutValue;
    std::vector<char*> m_qtArgv;
    int m_qtArgc = 0;
};

} // namespace app
