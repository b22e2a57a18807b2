// SPDX-License-Identifier: MIT
#include "runtime/TextBox.h"

#include <QLineEdit>

namespace runtime {

TextBox::TextBox(const Form& form, const ControlDescription& description, QWidget* parent,
                 const Control* container)
    : Control(form, description, new QLineEdit(parent), container)
    , m_edit(static_cast<QLineEdit*>(widget()))
{
    m_edit->setText(QString::fromStdString(description.caption));
    m_edit->setReadOnly(description.locked);
    m_edit->setCursorPosition(0);
}

std::string TextBox::Text() const
{
    return m_edit->text().toStdString();
}
void TextBox::setText(const std::string& text)
{
    m_edit->setText(QString::fromStdString(text));
    // Where the text is longer than the field, its start stays in view.
    m_edit->setCursorPosition(0);
}

} // namespace runtime
