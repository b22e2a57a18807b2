#pragma once

#include <functional>
#include <memory>
#include <string>

namespace runtime {

class Form;

// What the entry point hands to the run-time.
struct ProjectHeader {
    std::string title;
    std::string version;
    std::function<std::unique_ptr<Form>()> startupForm;
};

// Builds the start-up window, loads and shows it, and delivers events until no window is
// left. Returns the program's exit status.
int start(int argc, char* argv[], const ProjectHeader& project);

} // namespace runtime
