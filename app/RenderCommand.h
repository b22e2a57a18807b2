// SPDX-License-Identifier: MIT
#pragma once

// The grid's picture made from the command line, without a window on any display:
//   zorvanti --render grid.png --size 1920x1080 --spacing 20 --unit px --thickness 1
//            --style dotted --line-colour 12 --background 0

#include "runtime/CommandLine.h"

#include <string>
#include <vector>

namespace app {

// The status of a bad value on the command line.
inline constexpr int ExitBadUsage = 2;

// The render's options, each of which takes a value, for the program's command line. With
// --render, Qt's -style (or --style) is the lines' style: no widget is shown.
std::vector<runtime::CommandLineOption> renderOptions();

// Whether the command line gives any of the render's options.
bool asksForRender(const runtime::CommandLine& commandLine);

// Makes the picture the command line asks for with the window's own code, once the run-time
// has started without a display (runtime::startWithoutDisplay). Returns the program's status:
// 0 once the file is written; ExitBadUsage after one line on stderr that names the option with
// a bad value and what it takes; 1 if the file cannot be written. Messages begin with
// `program`'s name.
int render(const runtime::CommandLine& commandLine, const std::string& program);

} // namespace app
