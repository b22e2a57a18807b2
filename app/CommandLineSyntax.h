// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/CommandLine.h"

#include <string>

namespace app {

// The switch that lists the palette, by the names and indices the colour options take.
inline const std::string HelpColours = "help-colours";

// The program's command line as --help tells it: what the program does, and its options beside
// the run-time's --help, --version and Qt's own.
runtime::CommandLineSyntax commandLineSyntax();

} // namespace app
