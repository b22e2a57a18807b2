// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/Control.h"

namespace runtime {

class FrameWidget;

// A captioned container; the controls inside it are placed in twips from its corner.
class Frame final : public Control {
public:
    Frame(const Form& form, const ControlDescription& description, QWidget* parent,
          const Control* container);

    std::string Caption() const;
    void setCaption(const std::string& caption);

private:
    bool raises(EventKind) const override { return false; }

    FrameWidget* m_frame = nullptr;
};

} // namespace runtime
