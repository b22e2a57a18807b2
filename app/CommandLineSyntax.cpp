// SPDX-License-Identifier: MIT
#include "CommandLineSyntax.h"

#include "RenderCommand.h"

namespace app {

runtime::CommandLineSyntax commandLineSyntax()
{
    // Its own options make the grid's picture without the window.
    std::vector<runtime::CommandLineOption> options = {
        {.names = {HelpColours}, .description = "list the palette's swatches: index, name, RGB"}};
    for (runtime::CommandLineOption& option : renderOptions()) {
        options.push_back(std::move(option));
    }
    return {.summary = "Draws a square grid over a canvas and lets you tune it while you watch.",
            .options = std::move(options),
            // Qt's -style, which names a widget style, is the lines' style with --render.
            .seeAlso = "With --render, --style is the lines' style: solid or dotted.\n"
                       "The keys of the window and the environment it reads: see zorvanti(1)."};
}

} // namespace app
