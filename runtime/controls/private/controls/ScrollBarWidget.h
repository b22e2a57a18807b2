// SPDX-License-Identifier: MIT
#pragma once

#include <QScrollBar>
#include <QString>

namespace runtime {

// A horizontal scroll bar that shows when it has the keyboard: a thin ring in the highlight
// colour just inside its edges. The stored look's style draws none.
class ScrollBarWidget final : public QScrollBar {
public:
    explicit ScrollBarWidget(QWidget* parent);

    // The position with its unit, as assistive technology reads it: "40 px".
    QString valueText() const;
    void setUnit(const QString& unit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_unit;
};

} // namespace runtime
