// SPDX-License-Identifier: MIT
#include "RenderCommand.h"

#include "form/Form1.h"
#include "runtime/Picture.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

namespace app {

namespace {

const std::string Render = "render";
const std::string Size = "size";
const std::string Spacing = "spacing";
const std::string Unit = "unit";
const std::string Thickness = "thickness";
const std::string Style = "style";
const std::string LineColour = "line-colour";
const std::string Background = "background";

// Each side of the canvas: a picture of 8192 × 8192 pixels takes 256 MiB, and the window holds
// it twice.
constexpr int LargestSide = 8192;

// A value the command line gives that the picture cannot take.
struct BadValue {
    std::string message;
};

[[noreturn]] void refuse(const std::string& option, const std::string& value,
                         const std::string& takes)
{
    throw BadValue{"--" + option + ": \"" + value + "\" is not " + takes};
}

std::optional<int> numberIn(std::string_view text, int base = 10)
{
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

std::string fromTo(int low, int high)
{
    return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

int wholeNumber(const std::string& option, const std::string& value, int low, int high)
{
    const std::optional<int> number = numberIn(value);
    if (!number || *number < low || *number > high) {
        refuse(option, value, fromTo(low, high));
    }
    return *number;
}

form::GridChoice::Size sizeFrom(const std::string& value)
{
    const std::size_t by = value.find('x');
    const std::optional<int> width = numberIn(std::string_view(value).substr(0, by));
    const std::optional<int> height =
        by == std::string::npos ? std::nullopt : numberIn(std::string_view(value).substr(by + 1));
    if (!width || !height || std::min(*width, *height) < 1 ||
        std::max(*width, *height) > LargestSide) {
        refuse(Size, value,
               "WIDTHxHEIGHT, each a whole number from 1 to " + std::to_string(LargestSide));
    }
    return {*width, *height};
}

// `no` or `yes`, as a flag.
bool eitherOf(const std::string& option, const std::string& value, const std::string& no,
              const std::string& yes)
{
    if (value != no && value != yes) {
        refuse(option, value, no + " or " + yes);
    }
    return value == yes;
}

// One of the window's swatches by its index, or a colour written out.
runtime::ColorValue colourFrom(const std::string& option, const std::string& value,
                               const form::Form1& window)
{
    int first = std::numeric_limits<int>::max();
    int last = std::numeric_limits<int>::min();
    for (const runtime::PictureBox* swatch : window.Pic) {
        first = std::min(first, *swatch->Index());
        last = std::max(last, *swatch->Index());
    }
    const std::string takes = "a palette index from " + std::to_string(first) + " to " +
                              std::to_string(last) + ", or #rrggbb";
    constexpr std::size_t Written = 7;
    if (value.starts_with('#')) {
        const std::optional<int> rgb = numberIn(std::string_view(value).substr(1), 16);
        if (value.size() != Written || !rgb || *rgb < 0) {
            refuse(option, value, takes);
        }
        return runtime::RGB(*rgb >> 16 & 0xFF, *rgb >> 8 & 0xFF, *rgb & 0xFF);
    }
    const std::optional<int> index = numberIn(value);
    if (!index || *index < first || *index > last) {
        refuse(option, value, takes);
    }
    return window.Pic[*index].BackColor();
}

// The thicknesses the window's list offers.
std::pair<int, int> thicknesses(const form::Form1& window)
{
    int low = std::numeric_limits<int>::max();
    int high = std::numeric_limits<int>::min();
    for (int entry = 0; entry < window.Combo1.ListCount(); ++entry) {
        const int thickness = numberIn(window.Combo1.List(entry)).value_or(low);
        low = std::min(low, thickness);
        high = std::max(high, thickness);
    }
    return {low, high};
}

// What the command line asks of the window, within what its controls offer.
form::GridChoice choiceFrom(const RenderValues& values, const form::Form1& window)
{
    const auto given = [&](const std::string& option) -> const std::string* {
        const auto found = values.find(option);
        return found == values.end() ? nullptr : &found->second;
    };
    form::GridChoice choice;
    if (const std::string* value = given(Size)) {
        choice.interior = sizeFrom(*value);
    }
    if (const std::string* value = given(Spacing)) {
        choice.spacing = static_cast<std::int16_t>(
            wholeNumber(Spacing, *value, window.HScroll1.Min(), window.HScroll1.Max()));
    }
    if (const std::string* value = given(Unit)) {
        choice.millimetres = eitherOf(Unit, *value, "px", "mm");
    }
    if (const std::string* value = given(Thickness)) {
        const auto [low, high] = thicknesses(window);
        choice.thickness = wholeNumber(Thickness, *value, low, high);
    }
    if (const std::string* value = given(Style)) {
        choice.dotted = eitherOf(Style, *value, "solid", "dotted");
    }
    if (const std::string* value = given(LineColour)) {
        choice.lineColor = colourFrom(LineColour, *value, window);
    }
    if (const std::string* value = given(Background)) {
        choice.background = colourFrom(Background, *value, window);
    }
    return choice;
}

void say(const std::string& message)
{
    std::fprintf(stderr, "zorvanti: %s\n", message.c_str());
}

// The option an argument gives, as "--name" or "--name=value".
const RenderOption* optionIn(std::string_view argument)
{
    for (const RenderOption& option : renderOptions()) {
        for (const std::string& name : option.names) {
            const std::string flag = "--" + name;
            if (argument == flag || argument.starts_with(flag + "=")) {
                return &option;
            }
        }
    }
    return nullptr;
}

} // namespace

const std::vector<RenderOption>& renderOptions()
{
    static const std::vector<RenderOption> options{
        {{Render},
         "FILE",
         "Writes the grid's picture to FILE (.png, .svg or .pdf); no window opens."},
        {{Size}, "WIDTHxHEIGHT", "The canvas's interior in pixels, as 1920x1080."},
        {{Spacing}, "N", "The grid's spacing, in its unit."},
        {{Unit}, "UNIT", "The spacing's unit: px or mm."},
        {{Thickness}, "N", "The lines' thickness in pixels."},
        {{Style}, "STYLE", "solid or dotted lines."},
        {{LineColour, "line-color"}, "COLOUR", "The lines' colour: a palette index or #rrggbb."},
        {{Background}, "COLOUR", "The background: a palette index or #rrggbb."},
    };
    return options;
}

int render(const RenderValues& values)
{
    try {
        const auto path = values.find(Render);
        if (path == values.end()) {
            throw BadValue{"--" + values.begin()->first + " needs --render FILE"};
        }
        const std::string problem = runtime::pictureNameProblem(path->second);
        if (!problem.empty()) {
            throw BadValue{"--" + Render + ": \"" + path->second + "\": " + problem};
        }
        form::Form1 window;
        window.Show();
        window.takeGridChoice(choiceFrom(values, window));
        runtime::SavePicture(window.Picture1, path->second);
        return 0;
    } catch (const BadValue& bad) {
        say(bad.message);
        return ExitBadUsage;
    } catch (const runtime::RuntimeError& error) {
        say(error.what());
        return 1;
    }
}

RenderCommandLine::RenderCommandLine(int argc, char* argv[])
{
    m_qtArgv.push_back(argv[0]);
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        optionsEnd = optionsEnd || argument == "--";
        const RenderOption* option = optionsEnd ? nullptr : optionIn(argument);
        if (option == nullptr) {
            m_qtArgv.push_back(argv[i]);
            continue;
        }
        m_asks = true;
        const std::size_t equals = argument.find('=');
        if (equals != std::string_view::npos) {
            m_values[option->names.front()] = argument.substr(equals + 1);
        } else if (i + 1 < argc) {
            m_values[option->names.front()] = argv[++i];
        } else {
            m_withoutValue = argument;
        }
    }
    m_qtArgc = static_cast<int>(m_qtArgv.size());
    m_qtArgv.push_back(nullptr);
}

int RenderCommandLine::run(const std::vector<std::string>& rest) const
{
    if (!m_withoutValue.empty()) {
        say(m_withoutValue + " needs a value");
        return ExitBadUsage;
    }
    if (!rest.empty()) {
        say((rest.front().starts_with('-') ? "unknown option \"" : "unexpected \"") + rest.front() +
            "\"");
        return ExitBadUsage;
    }
    return render(m_values);
}

} // namespace app
