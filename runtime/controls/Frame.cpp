// SPDX-License-Identifier: MIT
#include "runtime/Frame.h"

#include "controls/FrameWidget.h"

namespace runtime {

// Wraps a FrameWidget as a control: the caption is held by the widget alone, so reads and writes
// go straight to it, converted between std::string and QString on the way.
Frame::Frame(const Form& form, const ControlDescription& description, QWidget* parent,
             const Control* container)
    : Control(form, description, new FrameWidget(parent), container)
    , m_frame(static_cast<FrameWidget*>(widget()))
{
    m_frame->setCaption(QString::fromStdString(description.caption));
}

std::string Frame::Caption() const
{
    return m_frame->caption().toStdString();
}

void Frame::setCaption(const std::string& caption)
{
    m_frame->setCaption(QString::fromStdString(caption));
}

} // namespace runtime
