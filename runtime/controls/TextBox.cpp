// SPDX-License-Identifier: MIT
#include "runtime/TextBox.h"

#include "controls/FieldWidget.h"

#include <QLineEdit>

namespace runtime {

namespace {

// Picks the widget behind a text box when the box is built, and passes text on to it. A locked
// description gets a FieldWidget and any other a QLineEdit; setText later takes its path by which
// one was made.
QWidget* fieldFor(const ControlDescription& description, QWidget* parent)
{
    if (description.locked) {
        return new FieldWidget(parent);
    }
    return new QLineEdit(parent);
}

} // namespace

TextBox::TextBox(const Form& form, const ControlDescription& description, QWidget* parent,
                 const Control* container)
    : Control(form, description, fieldFor(description, parent), container)
    , m_edit(qobject_cast<QLineEdit*>(widget()))
    , m_field(description.locked ? static_cast<FieldWidget*>(m_edit) : nullptr)
{
    // The stored caption is the first text. This runs after the member initialisers because
    // setText chooses its path by m_field.
    setText(description.caption);
}

std::string TextBox::Text() const
{
    return m_edit->text().toStdString();
}

void TextBox::setText(const std::string& text)
{
    if (m_field != nullptr) {
        m_field->setFieldText(QString::fromStdString(text));
        return;
    }
    m_edit->setText(QString::fromStdString(text));
    // Where the text is longer than the field, its start stays in view.
    m_edit->setCursorPosition(0);
}

} // namespace runtime
