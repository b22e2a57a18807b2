// SPDX-License-Identifier: MIT
#pragma once

#include <QScrollBar>

namespace runtime {

// A horizontal scroll bar that shows when it has the keyboard: a thin ring in the highlight
// colour just inside its edges. The stored look's style draws none.
class ScrollBarWidget final : public QScrollBar {
public:
    explicit ScrollBarWidget(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace runtime
