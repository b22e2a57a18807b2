// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/CommandLine.h"

namespace app {

// The program's command line as --help tells it: what the program does, and its options beside
// the run-time's --help, --version and Qt's own.
runtime::CommandLineSyntax commandLineSyntax();

} // namespace app
