// SPDX-License-Identifier: MIT
#pragma once

#include "form/GridChoice.h"
#include "grid/GridRedraw.h"
#include "runtime/ColorValue.h"
#include "runtime/ComboBox.h"
#include "runtime/CommandButton.h"
#include "runtime/ControlArray.h"
#include "runtime/Form.h"
#include "runtime/Frame.h"
#include "runtime/HScrollBar.h"
#include "runtime/Label.h"
#include "runtime/OptionButton.h"
#include "runtime/PictureBox.h"
#include "runtime/TextBox.h"

#include <string>

namespace form {

const runtime::FormDescription& form1Description();

// The grid window: a canvas on the right, the control panel at the bottom left.
class Form1 final : public runtime::Form {
public:
    Form1();

    // The controls, named as stored.
    runtime::PictureBox& Picture1;
    runtime::CommandButton& Command1;
    runtime::Frame& Frame1;
    runtime::HScrollBar& HScroll1; // the spacing
    runtime::Label& Label1;
    runtime::TextBox& Text1;                              // the spacing and its unit, as text
    runtime::ControlArray<runtime::OptionButton> Option1; // unit: 0 "px", 1 "mm"
    runtime::ComboBox& Combo1;                            // thickness
    runtime::Label& lblLineThickness;
    runtime::ControlArray<runtime::PictureBox> Pic;       // the palette's swatches
    runtime::ControlArray<runtime::OptionButton> Option2; // style: 0 "Solid", 1 "Dashed"
    runtime::CommandButton& Com_Exit;

    // The colour of the grid lines, which the palette's right button chooses.
    runtime::ColorValue lineColor() const { return LineColor; }

    // The redraw: clears the canvas, draws the grid with the settings of the moment and writes
    // the title. Asked for while one runs, it makes the running one start over.
    void redraw();
    // How many redraws have run to their end, for tests and the benchmark.
    int redrawsFinished() const { return m_redraw.finished(); }

    // What the controls offer: a choice within these the window can take.
    GridRanges gridRanges() const;
    // The colour of the palette's swatch `index`, one of gridRanges().swatch.
    runtime::ColorValue swatchColor(int index) const;
    // Settles the grid as `choice` asks, through the controls as a user would, and redraws.
    // Raises OutOfMemory if the canvas cannot have a picture of the size asked for.
    void takeGridChoice(const GridChoice& choice);
    // Writes the canvas's picture to `path`, in the format its extension names; raises the
    // run-time's error if it cannot.
    void saveGridTo(const std::string& path) const;

private:
    // The elements of the option arrays.
    static constexpr int Pixels = 0;
    static constexpr int Millimetres = 1;
    static constexpr int Solid = 0;
    // Captioned "Dashed" as stored; its lines are dotted.
    static constexpr int Dotted = 1;

    // Lifecycle.
    void Form_Load();
    void Form_Resize();
    void Com_Exit_Click();
    // Runs the redraw; Command1 itself is never pressed.
    void Command1_Click();

    // Setting reactions.
    void Combo1_Click();
    void Option1_Click(int Index);
    void Option2_Click(int Index);
    void HScroll1_Change();

    // Palette.
    void Pic_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void Pic_KeyDown(int Index, int KeyCode, int Shift);
    // Marks the swatches of the colours in use and tells assistive technology about them.
    void showColorsInUse();
    // What a swatch does for a key: the mouse button it stands for, or none.
    static int swatchButtonFor(int keyCode, int shift);
    // An arrow on a swatch moves to the next one as the palette is laid out.
    void moveInPalette(int index, int keyCode);

    // What a screen reader is told (Announcements.cpp): the canvas's description, and each change.
    // DashesEnded: a thickness above 1 has made dashed lines solid.
    enum class Told { Nothing, Spacing, Lines, DashesEnded, Background, LineColor };
    static Told toldForButton(int button);
    std::string colorName(runtime::ColorValue color) const;
    std::string styleTold() const;
    std::string thicknessTold() const;
    std::string gridSizeTold() const;
    void describeGrid();
    void tell(Told what);
    // The thickness's reaction, told with what it did to the style.
    void tellThickness();

    // Keeping the grid outside the window: commands of our own beyond the stored window.
    void bindKeepingCommands();
    void copyGrid();
    void saveGrid();
    void printGrid();

    // The desktop's shared keys, and the About box (DesktopKeys.cpp).
    void bindDesktopKeys();
    void showAbout();

    // The colour of the grid lines: the window's only state of its own.
    runtime::ColorValue LineColor = 0;
    grid::GridRedraw m_redraw;
};

} // namespace form
