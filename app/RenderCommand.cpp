// SPDX-License-Identifier: MIT
#include "RenderCommand.h"

#include "Swatches.h"
#include "form/Form1.h"
#include "runtime/Conversions.h"
#include "runtime/Picture.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace app {

namespace {

const std::string Render = "render";
const std::string Size = "size";
const std::string Spacing = "spacing";
const std::string Unit = "unit";
const std::string Thickness = "thickness";
const std::string Style = "style";
const std::string LineColor = "line-colour";
const std::string Background = "background";

// Each side of the canvas: a picture of 8192 × 8192 pixels takes 256 MiB, and the window holds
// it twice.
constexpr int LargestSide = 8192;

// What the command line gives the render's options, by their names.
using RenderValues = std::map<std::string, std::string>;

// A value the command line gives that the picture cannot take.
struct BadValue {
    std::string message;
};

[[noreturn]] void refuse(const std::string& option, const std::string& value,
                         const std::string& takes)
{
    throw BadValue{"--" + option + ": \"" + runtime::printable(value) + "\" is not " + takes};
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

int wholeNumber(const std::string& option, const std::string& value, form::Range range)
{
    const std::optional<int> number = numberIn(value);
    if (!number || *number < range.low || *number > range.high) {
        refuse(option, value, fromTo(range.low, range.high));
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

std::string swatchNames()
{
    std::string names;
    for (const Swatch& swatch : swatches()) {
        names += (names.empty() ? "" : ", ") + commandLineName(swatch.name);
    }
    return names;
}

// One of the window's swatches by its name or index, or a colour written out.
runtime::ColorValue colorFrom(const std::string& option, const std::string& value,
                              const form::Form1& window)
{
    const form::Range range = window.gridRanges().swatch;
    const std::string takes = "a swatch's name (" + swatchNames() + "), its index from " +
                              std::to_string(range.low) + " to " + std::to_string(range.high) +
                              ", or #rrggbb";
    constexpr std::size_t Written = 7;
    if (value.starts_with('#')) {
        const std::optional<int> rgb = numberIn(std::string_view(value).substr(1), 16);
        if (value.size() != Written || !rgb || *rgb < 0) {
            refuse(option, value, takes);
        }
        return runtime::RGB(*rgb >> 16 & 0xFF, *rgb >> 8 & 0xFF, *rgb & 0xFF);
    }
    if (const std::optional<Swatch> named = swatchNamed(value)) {
        return window.swatchColor(named->index);
    }
    const std::optional<int> index = numberIn(value);
    if (!index || *index < range.low || *index > range.high) {
        refuse(option, value, takes);
    }
    return window.swatchColor(*index);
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
        choice.spacing =
            static_cast<std::int16_t>(wholeNumber(Spacing, *value, window.gridRanges().spacing));
    }
    if (const std::string* value = given(Unit)) {
        choice.millimetres = eitherOf(Unit, *value, "px", "mm");
    }
    if (const std::string* value = given(Thickness)) {
        choice.thickness = wholeNumber(Thickness, *value, window.gridRanges().thickness);
    }
    if (const std::string* value = given(Style)) {
        choice.dotted = eitherOf(Style, *value, "solid", "dotted");
    }
    if (const std::string* value = given(LineColor)) {
        choice.lineColor = colorFrom(LineColor, *value, window);
    }
    if (const std::string* value = given(Background)) {
        choice.background = colorFrom(Background, *value, window);
    }
    return choice;
}

// `first` is the render's option given first.
int renderValues(const RenderValues& values, const std::string& first, const std::string& program)
{
    // Made while there is memory: where it runs out, the line that says so needs none.
    std::string outOfMemory = program + ": Out of memory.\n";
    try {
        const auto path = values.find(Render);
        if (path == values.end()) {
            throw BadValue{"--" + first + " needs --render FILE"};
        }
        const std::string shown = runtime::printable(path->second);
        const std::string problem = runtime::pictureNameProblem(path->second);
        if (!problem.empty()) {
            throw BadValue{"--" + Render + ": \"" + shown + "\": " + problem};
        }
        outOfMemory = program + ": Cannot save \"" + shown + "\": Out of memory.\n";
        form::Form1 window;
        window.Show();
        // An error no procedure traps unloads the window, and the run-time has told it.
        if (!window.isLoaded()) {
            return 1;
        }
        window.takeGridChoice(choiceFrom(values, window));
        if (!window.isLoaded()) {
            return 1;
        }
        window.saveGridTo(path->second);
        return 0;
    } catch (const BadValue& bad) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), bad.message.c_str());
        std::fprintf(stderr, "%s\n", runtime::tryHelp(program).c_str());
        return ExitBadUsage;
    } catch (const runtime::RuntimeError& error) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), error.sentence().c_str());
        return 1;
    } catch (const std::bad_alloc&) {
        // Whatever else would run now (the run-time's end, Qt's) may need memory there is not.
        std::fputs(outOfMemory.c_str(), stderr);
        std::_Exit(1);
    }
}

} // namespace

std::vector<runtime::CommandLineOption> renderOptions()
{
    // The ranges and the start of the window's own controls.
    const auto& controls = form::form1Description().controls;
    const auto control = [&](const std::string& name) {
        return *std::find_if(
            controls.begin(), controls.end(),
            [&](const runtime::ControlDescription& found) { return found.name == name; });
    };
    const runtime::ControlDescription spacing = control("HScroll1");
    const std::vector<std::string> thicknesses = control("Combo1").items;
    const std::vector<Swatch> palette = swatches();
    const std::string between =
        std::to_string(palette.front().index) + " to " + std::to_string(palette.back().index);
    return {
        {.names = {Render},
         .valueName = "FILE",
         .description = "write the picture to FILE: .png, .svg or .pdf"},
        {.names = {Size},
         .valueName = "WxH",
         .description =
             "the canvas in pixels, 1 to " + std::to_string(LargestSide) + " a side (813x602)"},
        {.names = {Spacing},
         .valueName = "N",
         .description = "the grid's spacing, " + std::to_string(spacing.min) + " to " +
                        std::to_string(spacing.max) + ", in its unit (" +
                        std::to_string(spacing.value) + ")"},
        {.names = {Unit}, .valueName = "UNIT", .description = "the spacing's unit: px or mm (px)"},
        {.names = {Thickness},
         .valueName = "N",
         .description = "the lines' thickness, " + thicknesses.front() + " to " +
                        thicknesses.back() + " pixels (" + thicknesses.front() + ")"},
        {.names = {LineColor},
         .valueName = "COLOUR",
         .description = "the lines' colour: a swatch's name or index,\n" + between +
                        " (--help-colours), or #rrggbb (#9b9b9b)"},
        {.names = {Background},
         .valueName = "COLOUR",
         .description = "the background, the same (white)"},
    };
}

bool asksForRender(const runtime::CommandLine& commandLine)
{
    const std::vector<runtime::CommandLineOption> options = renderOptions();
    return std::any_of(options.begin(), options.end(),
                       [&](const runtime::CommandLineOption& option) {
                           return commandLine.isSet(option.names.front());
                       });
}

int render(const runtime::CommandLine& commandLine, const std::string& program)
{
    RenderValues values;
    std::string first;
    const std::vector<runtime::CommandLineOption> options = renderOptions();
    for (const std::string& name : commandLine.given()) {
        const bool ours = std::any_of(
            options.begin(), options.end(),
            [&](const runtime::CommandLineOption& option) { return option.names.front() == name; });
        if (ours && values.count(name) == 0) {
            values[name] = commandLine.value(name);
            first = first.empty() ? name : first;
        }
    }
    if (commandLine.isSet(Render) && commandLine.isSet(Style)) {
        values[Style] = commandLine.value(Style);
    }
    return renderValues(values, first, program);
}

} // namespace app
