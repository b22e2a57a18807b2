// SPDX-License-Identifier: MIT
#include "RenderCommand.h"
#include "form/Form1.h"
#include "runtime/Application.h"

int main(int argc, char* argv[])
{
    const runtime::ProjectHeader project{
        .title = "ZORVANTI",
        .version = ZORVANTI_VERSION,
        .desktopFileName = ZORVANTI_APP_ID,
        .iconImages = {":/zorvanti/icon-16x16.png", ":/zorvanti/icon-32x32.png"},
        .startupForm = [] { return std::make_unique<form::Form1>(); }};
    app::RenderCommandLine render(argc, argv);
    if (render.asksForRender()) {
        return runtime::startWithoutDisplay(
            render.qtArgc(), render.qtArgv(), project,
            [&render](const std::vector<std::string>& rest) { return render.run(rest); });
    }
    return runtime::start(argc, argv, project);
}
