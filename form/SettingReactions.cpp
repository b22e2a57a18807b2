// SPDX-License-Identifier: MIT
// The control panel's reactions: thickness, unit, line style and spacing. Each writes its
// setting where the window keeps it and ends with a redraw.

#include "form/Form1.h"
#include "runtime/Conversions.h"

namespace form {

// Thickness. A line thicker than 1 cannot be dotted, so the style turns solid.
void Form1::Combo1_Click()
{
    Picture1.setDrawWidth(runtime::toInteger(Combo1.Text()));
    if (runtime::toDouble(Combo1.Text()) > 1.0 && !Option2[Solid].Value()) {
        Option2[Solid].setValue(true);
    }
    Command1_Click();
}

// Unit: the spacing keeps its number, so 20 pixels become 20 millimetres.
void Form1::Option1_Click(int /*Index*/)
{
    if (Option1[Pixels].Value()) {
        Picture1.setScaleMode(runtime::ScaleUnit::Pixels);
    }
    if (Option1[Millimetres].Value()) {
        Picture1.setScaleMode(runtime::ScaleUnit::Millimetres);
    }
    HScroll1_Change();
    Command1_Click();
}

// Line style.
void Form1::Option2_Click(int /*Index*/)
{
    if (Option2[Solid].Value()) {
        Picture1.setDrawStyle(runtime::PenStyle::InsideSolid);
    }
    if (Option2[Dotted].Value()) {
        Picture1.setDrawStyle(runtime::PenStyle::Dotted);
    }
    HScroll1_Change();
    Command1_Click();
}

// Spacing.
void Form1::HScroll1_Change()
{
    if (Option1[Pixels].Value()) {
        Text1.setText(runtime::toText(HScroll1.Value()) + " px");
    }
    if (Option1[Millimetres].Value()) {
        Text1.setText(runtime::toText(HScroll1.Value()) + " mm");
    }
    Command1_Click();
}

} // namespace form
