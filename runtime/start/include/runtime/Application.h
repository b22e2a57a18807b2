// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace runtime {

class Form;

// What the entry point hands to the run-time.
struct ProjectHeader {
    std::string title;
    std::string version;
    // The desktop entry's name without ".desktop", by which the desktop matches the running
    // window to its entry (and so to its icon and name).
    std::string desktopFileName;
    // The window icon's images, one for each size, as paths of compiled-in resources.
    std::vector<std::string> iconImages;
    std::function<std::unique_ptr<Form>()> startupForm;

    // The program's name for the desktop and the terminal: the title in lower case, letter for
    // letter in ASCII, whatever the locale.
    std::string name() const;
};

// Builds the start-up window, loads and shows it, and delivers events until no window is
// left. Returns the program's exit status. Qt's own options on the command line are Qt's. When
// no display can be opened, says so in one line and ends the program with status 1.
int start(int argc, char* argv[], const ProjectHeader& project);

// Sets the run-time up as `start` does, but on the offscreen platform, without a display, and
// runs `job` in place of the event loop: for pictures made by the window's code with no one
// watching. Qt is given none of its options for the windowing system and the widgets' style,
// which mean nothing here: the program may read them as its own. Returns the job's status.
int startWithoutDisplay(int argc, char* argv[], const ProjectHeader& project,
                        const std::function<int()>& job);

} // namespace runtime
