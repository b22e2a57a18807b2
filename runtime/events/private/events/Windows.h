// SPDX-License-Identifier: MIT
#pragma once

namespace runtime::detail {

// A window as event processing knows it: its procedures run while it is loaded, and an error
// that no procedure traps unloads it. What else it is, event processing does not know.
class Window {
public:
    virtual bool isLoaded() const = 0;
    virtual void unload() = 0;

protected:
    ~Window() = default;
};

// The windows of the session, from when each is built whole until it is destroyed.
void registerWindow(Window& window);
void unregisterWindow(Window& window);
// Called when a window unloads: the program ends when none is left.
void windowUnloaded();

} // namespace runtime::detail
