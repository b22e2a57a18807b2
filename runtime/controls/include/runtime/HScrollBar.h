// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/Control.h"

#include <cstdint>

class QScrollBar;

namespace runtime {

// A horizontal scroll bar. Its change is raised when its position has changed: by an arrow,
// a page click, a key, the wheel, or the release of the dragged thumb, not during the drag.
class HScrollBar final : public Control {
public:
    HScrollBar(const Form& form, const ControlDescription& description, QWidget* parent,
               const Control* container);

    std::int16_t Value() const;
    // A position outside [Min, Max] raises InvalidPropertyValue; a new one raises the change.
    void setValue(std::int16_t value);

    std::int16_t Min() const;
    std::int16_t Max() const;
    std::int16_t SmallChange() const;
    std::int16_t LargeChange() const;

    // The unit of the position, told to assistive technology with it ("px"): our own.
    void setUnit(const std::string& unit);
    // Whether a screen reader hears the new position with its unit from the scroll bar itself:
    // from Qt 6.8, while it has the keyboard.
    bool tellsItsPosition() const;

private:
    bool raises(EventKind event) const override { return event == EventKind::Change; }

    QScrollBar* m_bar = nullptr;
};

} // namespace runtime
