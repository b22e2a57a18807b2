// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/Control.h"

class QComboBox;

namespace runtime {

// A pick-only drop-down list: the user chooses an entry and cannot type, so it raises its
// click on every choice and never its change, which only typing would raise. A change
// procedure may still be bound, as a window written for an editable list binds one.
// Assistive technology chooses by selecting an entry of the closed list, which raises the
// click as the user's choice does.
class ComboBox final : public Control {
public:
    ComboBox(const Form& form, const ControlDescription& description, QWidget* parent,
             const Control* container);

    // The chosen entry's text; empty while none is chosen.
    std::string Text() const;

    int ListCount() const;
    std::string List(int index) const;

    // -1 while none is chosen. Setting it chooses that entry and raises the click; an index
    // outside the list raises InvalidPropertyValue.
    int ListIndex() const;
    void setListIndex(int index);

    bool raises(EventKind event) const override
    {
        return event == EventKind::Click || event == EventKind::Change;
    }

private:
    // Assistive technology chooses an entry by selecting it in the list.
    void selectedFromOutside();
    // The list's selection follows the chosen entry, so that assistive technology finds it there.
    void showChoiceInList();

    QComboBox* m_list = nullptr;
    bool m_showingChoice = false;
};

} // namespace runtime
