// SPDX-License-Identifier: MIT
// The palette: a press on a swatch takes its colour, for the lines with the right button, for
// the background with the left one.

#include "form/Form1.h"
#include "runtime/Events.h"

#include <string>

namespace form {

namespace {

std::string inUse(bool lines, bool background)
{
    if (lines && background) {
        return " In use for the lines and the background.";
    }
    if (lines) {
        return " In use for the lines.";
    }
    if (background) {
        return " In use for the background.";
    }
    return {};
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

// Our own, beside the palette's reactions: the swatch of the background is marked in its top
// left corner, that of the lines in its bottom right one.
void Form1::showColorsInUse()
{
    const runtime::ColorValue background = Picture1.BackColor();
    for (runtime::PictureBox* swatch : Pic) {
        const bool lines = swatch->BackColor() == LineColor;
        const bool behind = swatch->BackColor() == background;
        swatch->setMarks((behind ? runtime::TopLeftMark : runtime::NoMarks) |
                         (lines ? runtime::BottomRightMark : runtime::NoMarks));
        swatch->setAccessibleDescription("Click for the background, right-click for the lines." +
                                         inUse(lines, behind));
    }
}

} // namespace form
