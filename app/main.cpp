// SPDX-License-Identifier: MIT
#include "form/Form1.h"
#include "runtime/Application.h"

int main(int argc, char* argv[])
{
    return runtime::start(argc, argv,
                          {.title = "ZORVANTI",
                           .version = ZORVANTI_VERSION,
                           .desktopFileName = ZORVANTI_APP_ID,
                           .iconImages = {":/zorvanti/icon-16x16.png", ":/zorvanti/icon-32x32.png"},
                           .startupForm = [] { return std::make_unique<form::Form1>(); }});
}
