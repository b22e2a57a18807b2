// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/Events.h"
#include "runtime/FormDescription.h"
#include "runtime/Units.h"

#include <optional>
#include <string>

class QWidget;

namespace runtime {

class Form;
namespace detail {
class WidgetAccess;
} // namespace detail

enum class EventKind { Click, Change, MouseDown, KeyDown };

// What every control offers: its name, its place in its container's unit, its state.
class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return m_name; }
    std::optional<int> Index() const { return m_index; }

    // Position and size in the container's unit: the window's own unit for a control placed on
    // the window, twips inside a frame. A negative size raises InvalidPropertyValue.
    float Left() const;
    float Top() const;
    float Width() const;
    float Height() const;
    void setTop(float top);
    void setWidth(float width);
    void setHeight(float height);
    // A new place and size at once: where the size is refused (negative, or a canvas whose
    // picture of that size cannot be had), nothing changes, neither side nor the place.
    void Move(float left, float top, float width, float height);

    bool Enabled() const;
    // Gives the control the keyboard; before the window shows, the window starts with it there.
    void SetFocus();
    // What assistive technology announces: the control's name, and what it does or shows.
    std::string accessibleName() const;
    void setAccessibleName(const std::string& name);
    void setAccessibleDescription(const std::string& description);

protected:
    Control(const Form& form, const ControlDescription& description, QWidget* widget,
            const Control* container);

    // The control's widget, which each kind of control makes its own.
    QWidget* widget() const { return m_widget; }

    // Gives the widget a new size in pixels. A control that keeps something of its size makes
    // that first, and raises an error, changing nothing, if it cannot.
    virtual void resizeWidget(int width, int height);

    // An event the user caused: an error the procedure does not trap ends the program.
    void raiseFromUser(const Procedure& procedure) const;
    // An event that code caused by setting a property: errors go back to that code.
    void raiseFromCode(const Procedure& procedure) const;

    const Procedure& clickProcedure() const { return m_click; }
    const Procedure& changeProcedure() const { return m_change; }
    const MouseProcedure& mouseDownProcedure() const { return m_mouseDown; }
    const KeyProcedure& keyDownProcedure() const { return m_keyDown; }

private:
    // The window binds its procedures once, when it is built (Form::onClick and the like);
    // the run-time's own code reaches the widget (private/Widgets.h).
    friend class Form;
    friend class detail::WidgetAccess;

    void bind(EventKind event, Procedure procedure);
    void bindMouseDown(MouseProcedure procedure);
    void bindKeyDown(KeyProcedure procedure);
    // Whether a procedure may be bound to the event; binding one to any other fails.
    virtual bool raises(EventKind event) const = 0;
    void bindOnce(EventKind event, bool alreadyBound);
    ScaleUnit containerUnit() const;
    int toContainerPixels(float value) const;
    float fromContainerPixels(int pixels) const;

    const Form& m_form;
    const Control* m_container = nullptr;
    std::string m_name;
    std::optional<int> m_index;
    QWidget* m_widget = nullptr;
    Procedure m_click;
    Procedure m_change;
    MouseProcedure m_mouseDown;
    KeyProcedure m_keyDown;
};

} // namespace runtime
