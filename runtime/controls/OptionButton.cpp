// SPDX-License-Identifier: MIT
#include "runtime/OptionButton.h"

#include "controls/OptionWidget.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>

namespace runtime {

OptionButton::OptionButton(const Form& form, const ControlDescription& description, QWidget* parent,
                           const Control* container, QButtonGroup* group)
    : Control(form, description, new OptionWidget(parent), container)
    , m_button(static_cast<QRadioButton*>(widget()))
    , m_group(group)
{
    m_button->setText(QString::fromStdString(description.caption));
    m_group->addButton(m_button);
    m_button->setChecked(description.value != 0);
    QObject::connect(m_button, &QRadioButton::toggled, m_button, [this](bool chosen) {
        if (chosen) {
            raiseFromUser(clickProcedure());
        }
    });
}

std::string OptionButton::Caption() const
{
    return m_button->text().toStdString();
}

bool OptionButton::Value() const
{
    return m_button->isChecked();
}

void OptionButton::setValue(bool chosen)
{
    if (chosen == Value()) {
        return;
    }
    if (!chosen) {
        // An exclusive group refuses to clear its choice; this is the one way to.
        m_group->setExclusive(false);
        m_button->setChecked(false);
        m_group->setExclusive(true);
        return;
    }
    {
        // The click below is code's own, so that its errors reach the code that chose.
        const QSignalBlocker quiet(m_button);
        m_button->setChecked(true);
    }
    raiseFromCode(clickProcedure());
}

} // namespace runtime
