// SPDX-License-Identifier: MIT
#include "form/Form1.h"

namespace form {

using runtime::AccessibleRole;
using runtime::ControlKind;
using runtime::FontDescription;
using runtime::RGB;

namespace {

const FontDescription Tahoma9{"Tahoma", 9.0};
const FontDescription ArialNarrow8{"Arial Narrow", 8.25};

// One swatch of the palette: a flat picture box of its colour, a button to assistive
// technology, with an action for each mouse button that chooses a colour.
runtime::ControlDescription swatch(int index, runtime::ColorValue color, const std::string& name,
                                   int left, int top)
{
    return {.kind = ControlKind::PictureBox,
            .name = "Pic",
            .index = index,
            .container = "Frame1",
            .left = left,
            .top = top,
            .width = 255,
            .height = 255,
            .tabIndex = 21 - index,
            .backColor = color,
            .toolTip = name + ": click for the background, right-click for the lines",
            .accessibleName = name,
            .accessibleRole = AccessibleRole::PushButton,
            .accessibleActions = {
                {"background", runtime::LeftButton, "Makes " + name + " the canvas's background"},
                {"line colour", runtime::RightButton, "Draws the grid's lines in " + name}}};
}

} // namespace

// The window as stored: positions and sizes in twips, inside Frame1 relative to the frame.
// clang-format off
const runtime::FormDescription& form1Description()
{
    static const runtime::FormDescription description{
        .name = "Form1",
        .caption = "Aucune Ligne",
        .clientWidth = 14025,
        .clientHeight = 9060,
        .controls = {
            {.kind = ControlKind::Frame, .name = "Frame1", .caption = "Controls",
             .left = 0, .top = 5520, .width = 1695, .height = 3255, .tabIndex = 2},
            // Switched off and not drawn, the user never presses it: it lies beneath the frame at
            // the stored size, but a taller window moves the frame down and would uncover it.
            {.kind = ControlKind::CommandButton, .name = "Command1", .caption = "Update",
             .left = 240, .top = 6840, .width = 1095, .height = 615, .tabIndex = 1,
             .enabled = false, .visible = false},
            // A stop of the keyboard, where a screen reader reads what the canvas shows.
            {.kind = ControlKind::PictureBox, .name = "Picture1",
             .left = 1800, .top = 120, .width = 12135, .height = 8895, .tabIndex = 0,
             .accessibleName = "Grid"},

            {.kind = ControlKind::HScrollBar, .name = "HScroll1", .container = "Frame1",
             .left = 120, .top = 240, .width = 1455, .height = 135, .tabIndex = 3,
             .min = 1, .max = 160, .smallChange = 1, .largeChange = 10, .value = 20,
             .accessibleName = "Grid spacing"},
            {.kind = ControlKind::Label, .name = "Label1", .container = "Frame1",
             .caption = "Grid Size",
             .left = 120, .top = 480, .width = 735, .height = 255, .tabIndex = 23,
             .font = Tahoma9, .labelFor = "Text1"},
            {.kind = ControlKind::TextBox, .name = "Text1", .container = "Frame1",
             .caption = "20",
             .left = 960, .top = 480, .width = 615, .height = 285, .tabIndex = 22,
             .locked = true},
            {.kind = ControlKind::OptionButton, .name = "Option1", .index = 0,
             .container = "Frame1", .caption = "px",
             .left = 120, .top = 720, .width = 615, .height = 255, .tabIndex = 25, .value = 1,
             .accessibleName = "px (spacing in pixels)"},
            {.kind = ControlKind::OptionButton, .name = "Option1", .index = 1,
             .container = "Frame1", .caption = "mm",
             .left = 840, .top = 720, .width = 615, .height = 255, .tabIndex = 26,
             .accessibleName = "mm (spacing in millimetres)"},
            {.kind = ControlKind::ComboBox, .name = "Combo1", .container = "Frame1",
             .left = 120, .top = 1080, .width = 735, .height = 315, .tabIndex = 29,
             .items = {"1", "2", "3", "4", "5", "6", "7"}, .accessibleName = "Line thickness",
             .accessibleDescription = "In pixels"},
            {.kind = ControlKind::Label, .name = "lblLineThickness", .container = "Frame1",
             .caption = "Thickness",
             .left = 840, .top = 1080, .width = 735, .height = 255, .tabIndex = 30,
             .font = ArialNarrow8, .labelFor = "Combo1"},

            // The palette: two interleaved rows, then one running 12 to 17.
            swatch(1, RGB(255, 255, 255), "White", 120, 1440),
            swatch(2, RGB(224, 224, 224), "Light grey", 360, 1440),
            swatch(4, RGB(192, 192, 192), "Grey", 600, 1440),
            swatch(6, RGB(255, 255, 192), "Pale yellow", 840, 1440),
            swatch(8, RGB(192, 255, 192), "Pale green", 1080, 1440),
            swatch(10, RGB(0, 255, 0), "Green", 1320, 1440),
            swatch(0, RGB(192, 192, 255), "Lavender", 120, 1680),
            swatch(3, RGB(128, 128, 255), "Light blue", 360, 1680),
            swatch(5, RGB(0, 0, 255), "Blue", 600, 1680),
            swatch(7, RGB(255, 128, 0), "Orange", 840, 1680),
            swatch(9, RGB(192, 0, 192), "Purple", 1080, 1680),
            swatch(11, RGB(0, 128, 0), "Dark green", 1320, 1680),
            swatch(12, RGB(0, 0, 0), "Black", 120, 1920),
            swatch(13, RGB(0, 0, 128), "Navy", 360, 1920),
            swatch(14, RGB(64, 64, 64), "Dark grey", 600, 1920),
            swatch(15, RGB(64, 0, 64), "Dark purple", 840, 1920),
            swatch(16, RGB(64, 0, 0), "Dark red", 1080, 1920),
            swatch(17, RGB(128, 0, 0), "Maroon", 1320, 1920),

            {.kind = ControlKind::OptionButton, .name = "Option2", .index = 1,
             .container = "Frame1", .caption = "Dashed",
             .left = 120, .top = 2280, .width = 855, .height = 255, .tabIndex = 28,
             .font = ArialNarrow8, .accessibleName = "Dashed lines"},
            {.kind = ControlKind::OptionButton, .name = "Option2", .index = 0,
             .container = "Frame1", .caption = "Solid",
             .left = 120, .top = 2520, .width = 615, .height = 255, .tabIndex = 27,
             .font = ArialNarrow8, .value = 1, .accessibleName = "Solid lines"},
            {.kind = ControlKind::CommandButton, .name = "Com_Exit", .container = "Frame1",
             .caption = "E&xit",
             .left = 120, .top = 2880, .width = 1455, .height = 255, .tabIndex = 24,
             .accessibleName = "Exit"},
        }};
    return description;
}
// clang-format on

} // namespace form
