// SPDX-License-Identifier: MIT
// The palette: a press on a swatch takes its colour, for the lines with the right button, for
// the background with the left one.

#include "form/Form1.h"
#include "runtime/Events.h"

namespace form {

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
    const bool shifted = (Shift & runtime::ShiftKey) != 0;
    if (KeyCode == runtime::ReturnKey && shifted) {
        Pic_MouseDown(Index, runtime::RightButton, Shift, 0.0F, 0.0F);
    } else if (KeyCode == runtime::ReturnKey || KeyCode == runtime::SpaceKey) {
        Pic_MouseDown(Index, runtime::LeftButton, Shift, 0.0F, 0.0F);
    }
}

} // namespace form
