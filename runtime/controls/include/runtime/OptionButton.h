// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/Control.h"

class QButtonGroup;
class QRadioButton;

namespace runtime {

// One choice of an exclusive group: the elements of one control array form a group.
class OptionButton final : public Control {
public:
    OptionButton(const Form& form, const ControlDescription& description, QWidget* parent,
                 const Control* container, QButtonGroup* group);

    std::string Caption() const;

    bool Value() const;
    // Choosing an option clears the others of its group and raises its click, as a user's
    // choice does; choosing the one already chosen changes nothing.
    void setValue(bool chosen);

    bool raises(EventKind event) const override { return event == EventKind::Click; }

private:
    QRadioButton* m_button = nullptr;
    QButtonGroup* m_group = nullptr;
};

} // namespace runtime
