// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/Control.h"

class QLineEdit;

namespace runtime {

class FieldWidget;

// A text field. A locked one shows what the program writes and takes no typing, from the
// keyboard or from assistive technology.
class TextBox final : public Control {
public:
    TextBox(const Form& form, const ControlDescription& description, QWidget* parent,
            const Control* container);

    std::string Text() const;
    void setText(const std::string& text);

    bool raises(EventKind) const override { return false; }

private:
    QLineEdit* m_edit = nullptr;
    FieldWidget* m_field = nullptr;
};

} // namespace runtime
