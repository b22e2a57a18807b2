// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/Control.h"

// Declares a control that shows its caption through a QLabel and raises no events, so no procedure
// can be bound to it.
class QLabel;

namespace runtime {

class Label final : public Control {
public:
    Label(const Form& form, const ControlDescription& description, QWidget* parent,
          const Control* container);

    std::string Caption() const;

    bool raises(EventKind) const override { return false; }

private:
    QLabel* m_label = nullptr;
};

} // namespace runtime
