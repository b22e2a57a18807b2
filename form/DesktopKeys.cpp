// SPDX-License-Identifier: MIT
// What a desktop's programs share, beyond the stored window: the desktop's own keys to end the
// program, F1 for the program's keys and what it is, and the picture dragged out of the canvas.

#include "form/Form1.h"
#include "runtime/Dialogs.h"
#include "runtime/Picture.h"

namespace form {

void Form1::bindDesktopKeys()
{
    // As Exit does, at any moment.
    onEndKeys([this] { Com_Exit_Click(); });
    onCommand("&Keys and About…", "F1", [this] { showAbout(); });
    runtime::AllowPictureDrag(Picture1);
}

void Form1::showAbout()
{
    runtime::AboutBox(
        *this,
        {.name = "ZORVANTI",
         .summary = "Draws a square grid over a canvas and lets you tune it while you watch.",
         .keys = {{"Ctrl+C", "Copy the canvas's picture"},
                  {"Ctrl+S", "Save Image…"},
                  {"Ctrl+P", "Print…"},
                  {"F1", "Keys and About…"},
                  {"Alt+X, Ctrl+Q, Ctrl+W", "Exit"},
                  {"Tab, Shift+Tab", "The next or the previous control"},
                  {"Arrows", "On the scroll bar: the spacing one more or one less"},
                  {"Page Up, Page Down", "On the scroll bar: ten more or ten less"},
                  {"Space", "Choose an option; on a swatch, its colour for the background"},
                  {"Shift+Return", "On a swatch: its colour for the lines"}},
         .licence = "Free software under the MIT licence.",
         .manual = "man zorvanti"});
}

} // namespace form
