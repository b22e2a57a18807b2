// SPDX-License-Identifier: MIT
#include "runtime/CommandButton.h"

#include <QPushButton>

namespace runtime {

// Backs a control with a Qt push button. The constructor hands the new widget to Control, which
// applies the stored properties, and clickProcedure() is looked up at the moment of a click, so a
// procedure bound after construction still runs.
CommandButton::CommandButton(const Form& form, const ControlDescription& description,
                             QWidget* parent, const Control* container)
    : Control(form, description, new QPushButton(parent), container)
    , m_button(static_cast<QPushButton*>(widget()))
{
    m_button->setText(QString::fromStdString(description.caption));
    m_button->setAutoDefault(false);
    QObject::connect(m_button, &QPushButton::clicked, m_button,
                     [this] { raiseFromUser(clickProcedure()); });
}

std::string CommandButton::Caption() const
{
    return m_button->text().toStdString();
}

} // namespace runtime
