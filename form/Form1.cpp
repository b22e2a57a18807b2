// SPDX-License-Identifier: MIT
#include "form/Form1.h"

#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"

namespace form {

using runtime::RGB;

namespace {

constexpr runtime::ColorValue White = RGB(255, 255, 255);
constexpr runtime::ColorValue Grey = RGB(155, 155, 155);
// The control panel keeps this far above the window's bottom edge.
constexpr float PanelMargin = 10.0F;

} // namespace

Form1::Form1()
    : Form(form1Description())
    , Picture1(control<runtime::PictureBox>("Picture1"))
    , Command1(control<runtime::CommandButton>("Command1"))
    , Frame1(control<runtime::Frame>("Frame1"))
    , HScroll1(control<runtime::HScrollBar>("HScroll1"))
    , Label1(control<runtime::Label>("Label1"))
    , Text1(control<runtime::TextBox>("Text1"))
    , Option1(controlArray<runtime::OptionButton>("Option1"))
    , Combo1(control<runtime::ComboBox>("Combo1"))
    , lblLineThickness(control<runtime::Label>("lblLineThickness"))
    , Pic(controlArray<runtime::PictureBox>("Pic"))
    , Option2(controlArray<runtime::OptionButton>("Option2"))
    , Com_Exit(control<runtime::CommandButton>("Com_Exit"))
    , m_redraw({.canvas = Picture1,
                .spacing = [this] { return HScroll1.Value(); },
                .lineColor = [this] { return LineColor; },
                .showTitle = [this](const std::string& title) { setCaption(title); },
                .loaded = [this] { return isLoaded(); }})
{
    // The colours in use change at start-up and with the swatches alone. The window starts with
    // the keyboard on the spacing, so that the arrows change it at once.
    onLoad([this] {
        Form_Load();
        showColorsInUse();
        describeGrid();
        HScroll1.SetFocus();
    });
    onResize([this] {
        Form_Resize();
        describeGrid();
    });
    onClick("Com_Exit", [this] { Com_Exit_Click(); });
    onClick("Command1", [this] { Command1_Click(); });
    // Each change is told once its reaction is over: the last told is what a screen reader says.
    onClick("Combo1", [this] { tellThickness(); });
    // The thickness reaction is bound to the list's change too, which a pick-only list never
    // raises.
    onChange("Combo1", [this] { tellThickness(); });
    onClick("Option1", [this](int index) {
        Option1_Click(index);
        tell(Told::Spacing);
    });
    onClick("Option2", [this](int index) {
        Option2_Click(index);
        tell(Told::Lines);
    });
    onChange("HScroll1", [this] {
        HScroll1_Change();
        tell(Told::Spacing);
    });
    onMouseDown("Pic", [this](int index, int button, int shift, float x, float y) {
        Pic_MouseDown(index, button, shift, x, y);
        showColorsInUse();
        tell(toldForButton(button));
    });
    onKeyDown("Pic", [this](int index, int keyCode, int shift) {
        moveInPalette(index, keyCode);
        Pic_KeyDown(index, keyCode, shift);
        showColorsInUse();
        tell(toldForButton(swatchButtonFor(keyCode, shift)));
    });
    bindKeepingCommands();
    bindDesktopKeys();
}

void Form1::Form_Load()
{
    Combo1.setListIndex(0);
    Picture1.setAutoRedraw(true);
    Picture1.setBackColor(White);
    Picture1.setDrawStyle(runtime::PenStyle::InsideSolid);
    setScaleMode(runtime::ScaleUnit::Pixels);
    Text1.setText(runtime::toText(HScroll1.Value()) + " px");
    LineColor = Grey;
}

void Form1::Form_Resize()
{
    // The resize traps every run-time error it meets, the redraw's included, and stops there
    // quietly until the next resize. A window narrower than the canvas's left edge, or
    // minimised, makes the width negative; a canvas whose picture of the new size cannot be had
    // refuses it. The canvas takes its top and both new sides at once, so that it is always
    // wholly as it was or wholly new: never new in one side only, half blank under a title that
    // counts the old grid.
    try {
        const float top = 0.0F;
        Picture1.Move(Picture1.Left(), top, ScaleWidth() - Picture1.Left(), ScaleHeight() - top);
        Frame1.setTop(ScaleHeight() - Frame1.Height() - PanelMargin);
        Command1_Click();
    } catch (const runtime::RuntimeError&) {
    }
}

void Form1::Com_Exit_Click()
{
    Unload(*this);
}

void Form1::Command1_Click()
{
    redraw();
}

void Form1::redraw()
{
    m_redraw();
}

} // namespace form
