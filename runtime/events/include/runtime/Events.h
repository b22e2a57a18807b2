// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace runtime {

// Mouse buttons as a swatch's mouse-down reports them.
enum MouseButton : int {
    LeftButton = 1,
    RightButton = 2,
    MiddleButton = 4,
    BackButton = 8,
    ForwardButton = 16,
};

// Keys held while a button or a key went down, as a bit set.
enum ShiftState : int {
    NoShift = 0,
    ShiftKey = 1,
    ControlKey = 2,
    AltKey = 4,
};

// Key codes a control's key-down reports, for the keys the window reacts to.
enum KeyCode : int {
    ReturnKey = 13,
    SpaceKey = 32,
    LeftKey = 37,
    UpKey = 38,
    RightKey = 39,
    DownKey = 40,
};

// The procedures a window binds to the events of its controls.
using Procedure = std::function<void()>;
using IndexedProcedure = std::function<void(int index)>;
using MouseProcedure = std::function<void(int button, int shift, float x, float y)>;
using IndexedMouseProcedure =
    std::function<void(int index, int button, int shift, float x, float y)>;
using KeyProcedure = std::function<void(int keyCode, int shift)>;
using IndexedKeyProcedure = std::function<void(int index, int keyCode, int shift)>;

} // namespace runtime
