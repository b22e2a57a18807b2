// SPDX-License-Identifier: MIT
// Keeping the grid outside the window, beyond what the stored window does: the canvas's
// picture copied or saved as a file, the grid printed as grid paper, and the grid set up for a
// picture made without a user.

#include "form/Form1.h"
#include "runtime/Conversions.h"
#include "runtime/Dialogs.h"
#include "runtime/Picture.h"
#include "runtime/Printer.h"
#include "runtime/Units.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

namespace form {

namespace {

const std::string SaveTitle = "Save Image";
const std::string PrintTitle = "Print";

// The list's entry for a number, or -1, which the list refuses.
int entryOf(const runtime::ComboBox& list, int number)
{
    for (int entry = 0; entry < list.ListCount(); ++entry) {
        if (list.List(entry) == std::to_string(number)) {
            return entry;
        }
    }
    return -1;
}

} // namespace

void Form1::bindKeepingCommands()
{
    onCommand("&Copy", "Ctrl+C", [this] { copyGrid(); });
    onCommand("&Save Image…", "Ctrl+S", [this] { saveGrid(); });
    onCommand("&Print…", "Ctrl+P", [this] { printGrid(); });
    // The canvas has no reaction of its own to a press.
    setCommandMenu("Picture1");
}

// What the copy or the save did shows nowhere near the keyboard: it is told.
void Form1::copyGrid()
{
    runtime::ClipboardSetPicture(Picture1);
    const auto pixels = [this](float length) {
        return std::to_string(std::lround(runtime::toPixels(length, Picture1.ScaleMode())));
    };
    announce("The picture is on the clipboard: " + pixels(Picture1.ScaleWidth()) + " by " +
             pixels(Picture1.ScaleHeight()) + " pixels");
}

// A file that cannot be written is reported; the window stays as it was.
void Form1::saveGrid()
{
    const std::optional<std::string> path = runtime::GetSaveFileName(
        *this, {.title = SaveTitle,
                .name = "grid.png",
                .filters = {"Pictures (*.png *.svg *.pdf)", "PNG image (*.png)",
                            "SVG drawing (*.svg)", "PDF document (*.pdf)"}});
    if (!path) {
        return;
    }
    try {
        saveGridTo(*path);
        const std::filesystem::path saved(*path);
        announce("Saved " + saved.filename().string() + " in " + saved.parent_path().string());
    } catch (const runtime::RuntimeError& error) {
        runtime::MsgBox(*this, SaveTitle, error.what(), runtime::MessageKind::Critical);
    }
}

// Grid paper: the grid with the window's settings and colours, drawn by the window's own
// redraw on a page as large as the printable area.
void Form1::printGrid()
{
    runtime::Printer printer(*this);
    if (!printer.ShowDialog()) {
        return;
    }
    runtime::PictureBox& page = printer.Page();
    page.setScaleMode(Picture1.ScaleMode());
    page.setDrawWidth(Picture1.DrawWidth());
    page.setDrawStyle(Picture1.DrawStyle());
    page.setBackColor(Picture1.BackColor());
    // The settings of this moment, whatever the user changes while the page is drawn.
    const std::int16_t spacing = HScroll1.Value();
    const runtime::ColorValue lineColor = LineColor;
    grid::GridRedraw drawPage({.canvas = page,
                               .spacing = [spacing] { return spacing; },
                               .lineColor = [lineColor] { return lineColor; },
                               .showTitle = [](const std::string&) {},
                               .loaded = [this] { return isLoaded(); }});
    drawPage();
    if (drawPage.finished() == 0) {
        return; // the window closed meanwhile
    }
    try {
        printer.Print();
    } catch (const runtime::RuntimeError& error) {
        runtime::MsgBox(*this, PrintTitle, error.what(), runtime::MessageKind::Critical);
    }
}

void Form1::saveGridTo(const std::string& path) const
{
    runtime::SavePicture(Picture1, path);
}

GridRanges Form1::gridRanges() const
{
    GridRanges ranges{.spacing = {.low = HScroll1.Min(), .high = HScroll1.Max()},
                      .thickness = {.low = std::numeric_limits<int>::max(),
                                    .high = std::numeric_limits<int>::min()},
                      .swatch = {.low = std::numeric_limits<int>::max(),
                                 .high = std::numeric_limits<int>::min()}};
    for (int entry = 0; entry < Combo1.ListCount(); ++entry) {
        const int thickness = runtime::toInteger(Combo1.List(entry));
        ranges.thickness.low = std::min(ranges.thickness.low, thickness);
        ranges.thickness.high = std::max(ranges.thickness.high, thickness);
    }
    for (const runtime::PictureBox* swatch : Pic) {
        ranges.swatch.low = std::min(ranges.swatch.low, *swatch->Index());
        ranges.swatch.high = std::max(ranges.swatch.high, *swatch->Index());
    }
    return ranges;
}

runtime::ColorValue Form1::swatchColor(int index) const
{
    return Pic[index].BackColor();
}

void Form1::takeGridChoice(const GridChoice& choice)
{
    if (choice.interior) {
        // The window keeps its margins around the canvas.
        const auto interior = [this] {
            return std::pair(runtime::toPixels(Picture1.ScaleWidth(), Picture1.ScaleMode()),
                             runtime::toPixels(Picture1.ScaleHeight(), Picture1.ScaleMode()));
        };
        const auto [width, height] = interior();
        resizeClientArea(static_cast<float>(choice.interior->width + ScaleWidth() - width),
                         static_cast<float>(choice.interior->height + ScaleHeight() - height));
        // The canvas keeps its size when the picture of the new one cannot be had, and the
        // resize says nothing of it.
        if (interior() !=
            std::pair<double, double>(choice.interior->width, choice.interior->height)) {
            throw runtime::RuntimeError(runtime::ErrorNumber::OutOfMemory,
                                        "Out of memory for a canvas of " +
                                            std::to_string(choice.interior->width) + "x" +
                                            std::to_string(choice.interior->height) + " pixels");
        }
    }
    // The thickness first: above 1 it chooses solid lines, which a dotted choice then undoes.
    if (choice.thickness) {
        Combo1.setListIndex(entryOf(Combo1, *choice.thickness));
    }
    if (choice.millimetres) {
        Option1[*choice.millimetres ? Millimetres : Pixels].setValue(true);
    }
    if (choice.dotted) {
        Option2[*choice.dotted ? Dotted : Solid].setValue(true);
    }
    if (choice.spacing) {
        HScroll1.setValue(*choice.spacing);
    }
    if (choice.lineColor) {
        LineColor = *choice.lineColor;
    }
    if (choice.background) {
        Picture1.setBackColor(*choice.background);
    }
    showColorsInUse();
    redraw();
}

} // namespace form
