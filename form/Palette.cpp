// SPDX-License-Identifier: MIT
// The palette: a press on a swatch takes its colour, for the lines with the right button, for
// the background with the left one.

#include "form/Form1.h"
#include "runtime/Events.h"

#include <cmath>
#include <string>

namespace form {

namespace {

// The keys, told where the keyboard enters the palette: at its first and last stops.
const std::string PaletteKeys =
    "Space or Return for the background, Shift+Return for the lines, the arrows to move.";

std::string inUse(bool lines, bool background)
{
    if (lines && background) {
        return "In use for the lines and the background.";
    }
    if (lines) {
        return "In use for the lines.";
    }
    if (background) {
        return "In use for the background.";
    }
    return {};
}

std::string joined(const std::string& first, const std::string& second)
{
    return first.empty() || second.empty() ? first + second : first + " " + second;
}

} // namespace

void Form1::Pic_MouseDown(int Index, int Button, int /*Shift*/, float /*X*/, float /*Y*/)
{
    if (Button == runtime::RightButton) {
        LineColor = Pic[Index].BackColor();
    }
    if (Button == runtime::LeftButton) {
        Picture1.setBackColor(Pic[Index].BackColor());
    }
    Command1_Click();
}

// From the keyboard: Space or Return as the left button, Shift+Return as the right one.
void Form1::Pic_KeyDown(int Index, int KeyCode, int Shift)
{
    const int button = swatchButtonFor(KeyCode, Shift);
    if (button != 0) {
        Pic_MouseDown(Index, button, Shift, 0.0F, 0.0F);
    }
}

int Form1::swatchButtonFor(int keyCode, int shift)
{
    if (keyCode == runtime::ReturnKey && (shift & runtime::ShiftKey) != 0) {
        return runtime::RightButton;
    }
    if (keyCode == runtime::ReturnKey || keyCode == runtime::SpaceKey) {
        return runtime::LeftButton;
    }
    return 0;
}

Form1::Told Form1::toldForButton(int button)
{
    if (button == runtime::LeftButton) {
        return Told::Background;
    }
    if (button == runtime::RightButton) {
        return Told::LineColor;
    }
    return Told::Nothing;
}

void Form1::moveInPalette(int index, int keyCode)
{
    const bool along = keyCode == runtime::LeftKey || keyCode == runtime::RightKey;
    const bool across = keyCode == runtime::UpKey || keyCode == runtime::DownKey;
    if (!along && !across) {
        return;
    }
    const bool forward = keyCode == runtime::RightKey || keyCode == runtime::DownKey;
    const runtime::PictureBox& from = Pic[index];
    runtime::PictureBox* nearest = nullptr;
    float nearestDistance = 0.0F;
    for (runtime::PictureBox* swatch : Pic) {
        // Along its row, or up and down its column.
        const float sameLine = along ? swatch->Top() - from.Top() : swatch->Left() - from.Left();
        const float distance = along ? swatch->Left() - from.Left() : swatch->Top() - from.Top();
        if (sameLine != 0.0F || distance == 0.0F || (distance > 0.0F) != forward) {
            continue;
        }
        if (nearest == nullptr || std::abs(distance) < nearestDistance) {
            nearest = swatch;
            nearestDistance = std::abs(distance);
        }
    }
    if (nearest != nullptr) {
        nearest->SetFocus();
    }
}

// Our own, beside the palette's reactions: the swatch of the background is marked in its top
// left corner, that of the lines in its bottom right one.
void Form1::showColorsInUse()
{
    const runtime::ColorValue background = Picture1.BackColor();
    // The swatches where Tab and Shift+Tab enter the palette: the stored order of stops runs
    // from the last index to the first.
    const runtime::PictureBox* first = nullptr;
    const runtime::PictureBox* last = nullptr;
    for (runtime::PictureBox* swatch : Pic) {
        if (first == nullptr || *swatch->Index() > *first->Index()) {
            first = swatch;
        }
        if (last == nullptr || *swatch->Index() < *last->Index()) {
            last = swatch;
        }
    }
    for (runtime::PictureBox* swatch : Pic) {
        const bool lines = swatch->BackColor() == LineColor;
        const bool behind = swatch->BackColor() == background;
        swatch->setMarks((behind ? runtime::TopLeftMark : runtime::NoMarks) |
                         (lines ? runtime::BottomRightMark : runtime::NoMarks));
        swatch->setAccessibleDescription(
            joined(swatch == first || swatch == last ? PaletteKeys : "", inUse(lines, behind)));
    }
}

} // namespace form
