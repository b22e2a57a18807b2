// SPDX-License-Identifier: MIT
#include "start/QtOptions.h"

#include <array>

namespace runtime::detail {

namespace {

// -qwindowtitle and -qwindowicon set what the program sets itself straight away; -widgetcount
// is for debugging Qt.
constexpr std::array Options{
    QtOption{"platform", "NAME[:OPTIONS]", "the windowing system: xcb, wayland, offscreen, ..."},
    QtOption{"display", "DISPLAY", "the X display to open instead of $DISPLAY"},
    QtOption{"geometry", "GEOMETRY", "the window's size and place on X: WxH+X+Y"},
    QtOption{"qwindowgeometry", "GEOMETRY", "the same on any windowing system"},
    QtOption{"style", "STYLE", "one of Qt's widget styles instead of Fusion", true},
    QtOption{"stylesheet", "FILE", "a Qt style sheet for the window", true, true},
    QtOption{"reverse", "", "lay the window out from right to left"},
    QtOption{"platformtheme", "NAME", "the platform theme plug-in"},
    QtOption{"platformpluginpath", "DIR", "where Qt looks for platform plug-ins"},
    QtOption{"plugin", "NAME", "an extra Qt plug-in, for an input device"},
    QtOption{"session", "ID", "the session a session manager restores"},
    QtOption{"qwindowtitle", "TITLE", ""},
    QtOption{"qwindowicon", "FILE", "", false, true},
    QtOption{"widgetcount", "", ""},
};

} // namespace

// The span views a constant with static storage, so it and the pointers findQtOption takes from it
// stay valid for the whole run. The help lists the options in this order.
std::span<const QtOption> qtOptions()
{
    return Options;
}

const QtOption* findQtOption(std::string_view name)
{
    for (const QtOption& option : Options) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// The name and value are views into the argument's own characters, which must outlive the result.
// A lone "-" is no option, and neither is "--", which ends the options.
std::optional<OptionArgument> asOption(std::string_view argument)
{
    if (argument == "--" || argument.size() < 2 || !argument.starts_with('-')) {
        return std::nullopt;
    }
    // One dash or two give the same name: "-style" and "--style" both become "style".
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    const std::size_t equals = argument.find('=');
    if (equals == std::string_view::npos) {
        return OptionArgument{argument, std::nullopt};
    }
    // Only the first '=' splits: "-stylesheet=a=b.qss" gives "stylesheet" and "a=b.qss". With
    // nothing after it, the value is present but empty, unlike the nullopt above.
    return OptionArgument{argument.substr(0, equals), argument.substr(equals + 1)};
}

std::optional<std::string> qtOptionValue(int argc, const char* const argv[], std::string_view name)
{
    std::optional<std::string> value;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--") {
            break;
        }
        const std::optional<OptionArgument> argument = asOption(argv[i]);
        const QtOption* option = argument ? findQtOption(argument->name) : nullptr;
        if (option == nullptr || option->valueName.empty()) {
            continue;
        }
        std::optional<std::string> given;
        if (argument->attachedValue) {
            if (option->valueAfterEquals) {
                given = std::string(*argument->attachedValue);
            }
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like, and for options other than the
            // one asked for too: in "-platform -style x", "-style" is the platform's value and no
            // style is found.
            given = argv[++i];
        }
        if (given && option->name == name) {
            // A later one replaces an earlier: "-style a -style=b" gives "b".
            value = given;
        }
    }
    return value;
}

} // namespace runtime::detail
