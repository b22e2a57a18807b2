// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/Control.h"

class QPushButton;

namespace runtime {

// A push button; an ampersand in its caption marks the access key (Alt and that letter).
class CommandButton final : public Control {
public:
    CommandButton(const Form& form, const ControlDescription& description, QWidget* parent,
                  const Control* container);

    std::string Caption() const;

    bool raises(EventKind event) const override { return event == EventKind::Click; }

private:
    QPushButton* m_button = nullptr;
};

} // namespace runtime
