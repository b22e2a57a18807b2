// SPDX-License-Identifier: MIT
// What a screen reader is told of the grid, beyond the stored window: the canvas describes all
// it shows, and each change the user makes is told in words, since most of them show away from
// where the keyboard is (in the title, the field, the canvas).

#include "form/Form1.h"
#include "runtime/Conversions.h"

#include <cctype>
#include <string>

namespace form {

namespace {

std::string counted(float count, const std::string& one, const std::string& many)
{
    return runtime::toText(count) + " " + (count == 1.0F ? one : many);
}

} // namespace

std::string Form1::colorName(runtime::ColorValue color) const
{
    for (const runtime::PictureBox* swatch : Pic) {
        if (swatch->BackColor() == color) {
            return swatch->accessibleName();
        }
    }
    return "red " + std::to_string(runtime::redOf(color)) + ", green " +
           std::to_string(runtime::greenOf(color)) + ", blue " +
           std::to_string(runtime::blueOf(color));
}

std::string Form1::styleTold() const
{
    // The captions' words: the option reads "Dashed".
    return Picture1.DrawStyle() == runtime::PenStyle::Dotted ? "dashed" : "solid";
}

std::string Form1::thicknessTold() const
{
    return counted(static_cast<float>(Picture1.DrawWidth()), "pixel", "pixels") + " thick";
}

std::string Form1::gridSizeTold() const
{
    const std::int16_t spacing = HScroll1.Value();
    return counted(grid::wholeCells(Picture1.ScaleHeight(), spacing), "row", "rows") + ", " +
           counted(grid::wholeCells(Picture1.ScaleWidth(), spacing), "column", "columns");
}

void Form1::describeGrid()
{
    HScroll1.setUnit(Option1[Millimetres].Value() ? "mm" : "px");
    Picture1.setAccessibleDescription(
        colorName(LineColor) + " lines on " + colorName(Picture1.BackColor()) + ", " + styleTold() +
        ", " + thicknessTold() + ", every " + Text1.Text() + ": " + gridSizeTold());
}

void Form1::tell(Told what)
{
    describeGrid();
    switch (what) {
    case Told::Spacing:
        // Where the scroll bar says its new position with the unit, the title the grid: told
        // a third time, it was heard three times over.
        if (!HScroll1.tellsItsPosition()) {
            announce("Spacing " + Text1.Text() + ": " + gridSizeTold());
        }
        return;
    case Told::Lines:
    case Told::DashesEnded: {
        std::string lines = styleTold() + " lines " + thicknessTold();
        lines.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(lines.front())));
        if (what == Told::DashesEnded) {
            lines += ": dashed lines are 1 pixel thick only";
        }
        announce(lines);
        return;
    }
    case Told::Background:
        announce(colorName(Picture1.BackColor()) + " for the background");
        return;
    case Told::LineColor:
        announce(colorName(LineColor) + " for the lines");
        return;
    case Told::Nothing:
        return;
    }
}

void Form1::tellThickness()
{
    const bool dashed = Option2[Dotted].Value();
    Combo1_Click();
    tell(dashed && !Option2[Dotted].Value() ? Told::DashesEnded : Told::Lines);
}

} // namespace form
