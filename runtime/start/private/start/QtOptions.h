// SPDX-License-Identifier: MIT
#pragma once

// Qt's own command-line options, as QGuiApplication and QApplication document them. Their
// constructor takes them off the command line when the window starts; before that the program
// accepts them beside its own, --help names those that matter to a user, and the run-time reads
// the few whose values it needs itself.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace runtime::detail {

struct QtOption {
    // Without the leading dash: "platform".
    std::string_view name;
    // Empty for a switch.
    std::string_view valueName;
    // Empty for an option that is accepted but not named in --help.
    std::string_view description;
    // Qt reads "-style=NAME" too; the others take their value only as the next argument.
    bool valueAfterEquals = false;
    // Qt reads the file the value names, whole, as it starts.
    bool readsFile = false;
};

std::span<const QtOption> qtOptions();
const QtOption* findQtOption(std::string_view name);

// An argument that spells an option ("-name", "--name", "-name=value"): the name without its
// dashes, and the value after '=' if there is one. Nothing for other arguments and for "--".
struct OptionArgument {
    std::string_view name;
    std::optional<std::string_view> attachedValue;
};
std::optional<OptionArgument> asOption(std::string_view argument);

// The value given to one of Qt's options ("-display :1", "--display :1"), the last one when
// it is given more than once.
std::optional<std::string> qtOptionValue(int argc, const char* const argv[], std::string_view name);

} // namespace runtime::detail
