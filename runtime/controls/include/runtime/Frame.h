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

    bool raises(EventKind) const override { return false; }

private:
    FrameWidget* m_frame = nullptr;
};

} // namespace runtime
