// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/ControlArray.h"
#include "runtime/Events.h"
#include "runtime/FormDescription.h"
#include "runtime/RuntimeError.h"
#include "runtime/Units.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QWidget;

namespace runtime {

class Announcer;
class Control;
class FormWindow;
namespace detail {
class WidgetAccess;
class Window;
} // namespace detail

// A window built from its stored description. The window's own code derives from it, finds its
// controls by name and binds its procedures to their events.
class Form {
public:
    explicit Form(const FormDescription& description);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Runs the load procedure the first time, then shows the window (which raises the first
    // resize).
    void Show();
    bool isLoaded() const { return m_loaded; }

    std::string Caption() const;
    void setCaption(const std::string& caption);

    ScaleUnit ScaleMode() const { return m_scaleMode; }
    void setScaleMode(ScaleUnit unit);
    // The client area in the window's unit; zero while the window is minimised.
    float ScaleWidth() const;
    float ScaleHeight() const;
    // Gives the client area that size, in the window's unit, which raises the resize.
    void resizeClientArea(float width, float height);

protected:
    template <class T> T& control(std::string_view name) const;
    template <class T> ControlArray<T> controlArray(std::string_view name) const;

    void onLoad(Procedure procedure);
    void onResize(Procedure procedure);
    void onClick(std::string_view name, Procedure procedure);
    void onClick(std::string_view name, const IndexedProcedure& procedure);
    void onChange(std::string_view name, Procedure procedure);
    void onMouseDown(std::string_view name, const IndexedMouseProcedure& procedure);
    void onKeyDown(std::string_view name, const IndexedKeyProcedure& procedure);

    // A command of the window, given by its shortcut ("Ctrl+S") anywhere in the window or from
    // a control's menu; nothing shows it until then. `caption` is its text in a menu, with &
    // before the access key. It runs once the running procedures have returned.
    void onCommand(std::string_view caption, std::string_view shortcut, Procedure procedure);
    // The desktop's keys that end a window, its Quit and Close (Ctrl+Q and Ctrl+W, and those
    // the desktop adds): `procedure` runs at once, as a click's does, even within a running
    // procedure. No menu shows them.
    void onEndKeys(Procedure procedure);
    // A right press on the control shows the window's commands in a menu at the pointer; for a
    // control with no reaction of its own to that press.
    void setCommandMenu(std::string_view name);

    // Tells a screen reader what the user's last action changed, in words, once the running
    // procedures are over; a later message before then takes the place of this one. Nothing is
    // told while the window is not showing.
    void announce(const std::string& message);

private:
    friend void Unload(Form& form);
    friend class Control;
    friend class FormWindow;
    friend class detail::WidgetAccess;

    // The steps that build the window from its description, in their order: the window and its
    // font; the controls, each in its font and taking the keyboard or not (the keyboard's stops
    // come back in its order); the labels; which control lies on top; the order of Tab; the
    // places of a control array's elements in their set.
    void buildWindow(const FormDescription& description);
    std::vector<Control*> buildControls(const FormDescription& description);
    void labelControls(const FormDescription& description);
    void stackControls();
    static void orderTabStops(const std::vector<Control*>& stops);
    static void placeInSets(const std::vector<Control*>& stops);

    // Errors in the window's own code, found at start-up: an unknown name, a wrong kind.
    [[noreturn]] void misbound(std::string_view name, std::string_view problem) const;
    Control& single(std::string_view name) const;
    std::vector<Control*> elements(std::string_view name) const;
    // The window as event processing knows it, for which its controls' procedures run.
    const detail::Window& eventWindow() const;
    // The window's widget, for the run-time's own code (private/Widgets.h).
    QWidget* widget() const;

    void resized();
    void closedByUser();

    std::string m_name;
    ScaleUnit m_scaleMode = ScaleUnit::Twips;
    bool m_loaded = true;
    bool m_loadDone = false;
    Procedure m_load;
    Procedure m_resize;
    std::vector<std::unique_ptr<Control>> m_controls;
    // The window's commands, in their menu's order; owned by the window.
    std::vector<QAction*> m_commands;
    // Destroyed before the controls' handles, so that no widget outlives its handle.
    std::unique_ptr<FormWindow> m_window;
    // Destroyed before the window it speaks for.
    std::unique_ptr<Announcer> m_announcer;
};

// Removes the window: it is hidden, raises no further events, and the program ends when no
// window is left. The object itself lives on until its owner destroys it.
void Unload(Form& form);

template <class T> T& Form::control(std::string_view name) const
{
    auto* found = dynamic_cast<T*>(&single(name));
    if (found == nullptr) {
        misbound(name, "is not of the kind asked for");
    }
    return *found;
}

template <class T> ControlArray<T> Form::controlArray(std::string_view name) const
{
    ControlArray<T> array;
    for (Control* element : elements(name)) {
        auto* found = dynamic_cast<T*>(element);
        if (found == nullptr) {
            misbound(name, "is not of the kind asked for");
        }
        array.add(*found);
    }
    return array;
}

} // namespace runtime
