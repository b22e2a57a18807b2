// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/ColorValue.h"

#include <optional>
#include <string>
#include <vector>

namespace runtime {

enum class ControlKind {
    Frame,
    CommandButton,
    PictureBox,
    HScrollBar,
    Label,
    TextBox,
    OptionButton,
    ComboBox,
};

// What assistive technology is told a control is, where its kind alone does not say.
enum class AccessibleRole {
    Automatic,
    PushButton,
};

// An action assistive technology can perform on a control: a press of one mouse button on it.
struct AccessibleAction {
    std::string name;
    // As its mouse-down reports it (MouseButton).
    int button = 0;
    // What it does, told beside its name.
    std::string description = {};
};

struct FontDescription {
    std::string name;
    double points = 0.0;
};

// One control as stored: positions and sizes in twips, relative to its container.
struct ControlDescription {
    ControlKind kind = ControlKind::Label;
    std::string name;
    // The element's index in its control array; none for a single control.
    std::optional<int> index = std::nullopt;
    // The frame that holds it; empty for a control placed directly on the window.
    std::string container = {};
    std::string caption = {};
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int tabIndex = 0;
    std::optional<FontDescription> font = std::nullopt;
    bool enabled = true;
    bool visible = true;
    // Whether the control takes part in keyboard focus; only for controls that can take it.
    bool tabStop = true;
    // A text field that shows what the program writes and takes no typing.
    bool locked = false;
    // Scroll bar range and steps.
    int min = 0;
    int max = 32767;
    int smallChange = 1;
    int largeChange = 1;
    // The scroll bar's position, or whether an option button is chosen (non-zero).
    int value = 0;
    // List entries.
    std::vector<std::string> items = {};
    // Picture box background; none means the platform's window background.
    std::optional<ColorValue> backColor = std::nullopt;
    // Shown when the pointer rests on the control.
    std::string toolTip = {};
    // What assistive technology announces; a control with a caption is announced by it, one
    // that a label names by the label's caption.
    std::string accessibleName = {};
    std::string accessibleDescription = {};
    // For a picture box, which is a canvas unless told otherwise.
    AccessibleRole accessibleRole = AccessibleRole::Automatic;
    // For a picture box: what its mouse-down does, for those who cannot use a mouse.
    std::vector<AccessibleAction> accessibleActions = {};
    // For a label: the control it names. Its caption keeps clear of that control's box and,
    // beside a locked text field, stands on the field's baseline.
    std::string labelFor = {};
};

struct FormDescription {
    std::string name;
    std::string caption;
    // Client area, in twips.
    int clientWidth = 0;
    int clientHeight = 0;
    std::vector<ControlDescription> controls;
};

} // namespace runtime
