// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/Control.h"

class QLineEdit;

namespace runtime {

class TextBox final : public Control {
public:
    TextBox(const Form& form, const ControlDescription& description, QWidget* parent,
            const Control* container);

    std::string Text() const;
    void setText(const std::string& text);

    bool raises(EventKind) const override { return false; }

private:
    QLineEdit* m_edit = nullptr;
};

} // namespace runtime
