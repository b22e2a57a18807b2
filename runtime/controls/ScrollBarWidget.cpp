// SPDX-License-Identifier: MIT
#include "controls/ScrollBarWidget.h"

#include <QPainter>

namespace runtime {

// A horizontal scroll bar that can give its position as text with a unit, and that outlines itself
// while it has the keyboard.
ScrollBarWidget::ScrollBarWidget(QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent)
{
}

QString ScrollBarWidget::valueText() const
{
    return m_unit.isEmpty() ? QString::number(value())
                            : QString::number(value()) + QLatin1Char(' ') + m_unit;
}

void ScrollBarWidget::setUnit(const QString& unit)
{
    m_unit = unit;
}

void ScrollBarWidget::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        // The pen extends past the right and bottom edges of a full-size rectangle, hence one
        // pixel less.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace runtime
