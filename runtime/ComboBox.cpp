// SPDX-License-Identifier: MIT
#include "runtime/ComboBox.h"

#include "runtime/RuntimeError.h"

#include <QComboBox>

namespace runtime {

ComboBox::ComboBox(const Form& form, const ControlDescription& description, QWidget* parent,
                   const Control* container)
    : Control(form, description, new QComboBox(parent), container)
    , m_list(static_cast<QComboBox*>(widget()))
{
    m_list->setEditable(false);
    for (const std::string& item : description.items) {
        m_list->addItem(QString::fromStdString(item));
    }
    m_list->setCurrentIndex(-1);
    QObject::connect(m_list, &QComboBox::activated, m_list,
                     [this] { raiseFromUser(clickProcedure()); });
}

std::string ComboBox::Text() const
{
    return m_list->currentText().toStdString();
}

int ComboBox::ListCount() const
{
    return m_list->count();
}

std::string ComboBox::List(int index) const
{
    if (index < 0 || index >= ListCount()) {
        throw RuntimeError(ErrorNumber::InvalidPropertyValue);
    }
    return m_list->itemText(index).toStdString();
}

int ComboBox::ListIndex() const
{
    return m_list->currentIndex();
}

void ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= ListCount()) {
        throw RuntimeError(ErrorNumber::InvalidPropertyValue);
    }
    m_list->setCurrentIndex(index);
    raiseFromCode(clickProcedure());
}

} // namespace runtime
