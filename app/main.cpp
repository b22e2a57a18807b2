// SPDX-License-Identifier: MIT
#include "CommandLineSyntax.h"
#include "RenderCommand.h"
#include "Swatches.h"
#include "form/Form1.h"
#include "runtime/Application.h"

#include <cstdio>
#include <iostream>
#include <new>

int main(int argc, char* argv[])
{
    const runtime::ProjectHeader project{
        .title = "ZORVANTI",
        .version = ZORVANTI_VERSION,
        .desktopFileName = ZORVANTI_APP_ID,
        .iconImages = {":/zorvanti/icon-16x16.png", ":/zorvanti/icon-32x32.png"},
        .startupForm = [] { return std::make_unique<form::Form1>(); }};
    // Made while there is memory: where it runs out, the line that says so needs none.
    const std::string outOfMemory = project.name() + ": Out of memory.\n";
    try {
        // Answered before any window or display is needed.
        runtime::CommandLine commandLine(project, app::commandLineSyntax());
        if (const std::optional<int> status = commandLine.read(argc, argv, std::cout, std::cerr)) {
            return *status;
        }
        if (commandLine.isSet(app::HelpColours)) {
            std::cout << app::colourTable();
            return 0;
        }
        if (app::asksForRender(commandLine)) {
            return runtime::startWithoutDisplay(
                argc, argv, project, [&] { return app::render(commandLine, project.name()); });
        }
        return runtime::start(argc, argv, project);
    } catch (const std::bad_alloc&) {
        std::fputs(outOfMemory.c_str(), stderr);
        return 1;
    }
}
