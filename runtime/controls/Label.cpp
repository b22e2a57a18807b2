// SPDX-License-Identifier: MIT
#include "runtime/Label.h"

#include <QLabel>

namespace runtime {

// Shows a caption in a QLabel, which alone holds the text; the plain text format keeps markup in a
// caption from being rendered, so it appears character for character.
Label::Label(const Form& form, const ControlDescription& description, QWidget* parent,
             const Control* container)
    : Control(form, description, new QLabel(parent), container)
    , m_label(static_cast<QLabel*>(widget()))
{
    m_label->setText(QString::fromStdString(description.caption));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setTextFormat(Qt::PlainText);
}

std::string Label::Caption() const
{
    return m_label->text().toStdString();
}

} // namespace runtime
