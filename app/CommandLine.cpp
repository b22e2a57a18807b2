// SPDX-License-Identifier: MIT
#include "CommandLine.h"

namespace app {

runtime::CommandLineSyntax commandLineSyntax()
{
    // The window is all the program does: it has no option of its own yet.
    return {.summary = "Draws a square grid over a canvas and lets you tune it while you watch.",
            .options = {},
            .seeAlso = "The keys of the window and the environment it reads: see zorvanti(1)."};
}

} // namespace app
