// SPDX-License-Identifier: MIT
#pragma once

// The widgets behind the controls and the windows, for the run-time's own code: the program's
// rooms know a control by its properties alone, and tests reach its widget through the seam.

class QWidget;

namespace runtime {

class Control;
class Form;

namespace detail {

class WidgetAccess {
public:
    static QWidget* of(const Control& control);
    static QWidget* of(const Form& form);
};

inline QWidget* widgetOf(const Control& control)
{
    return WidgetAccess::of(control);
}

inline QWidget* widgetOf(const Form& form)
{
    return WidgetAccess::of(form);
}

} // namespace detail
} // namespace runtime
