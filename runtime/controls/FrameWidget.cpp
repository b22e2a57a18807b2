// SPDX-License-Identifier: MIT
#include "controls/FrameWidget.h"

#include <QPainter>

namespace runtime {

namespace {
// Where the caption starts, from the frame's left edge, and the gap either side of it.
constexpr int CaptionIndent = 6;
constexpr int CaptionGap = 2;
} // namespace

FrameWidget::FrameWidget(QWidget* parent)
    : QWidget(parent)
{
    // A frame hides what lies beneath it.
    setAutoFillBackground(true);
}

void FrameWidget::setCaption(const QString& caption)
{
    m_caption = caption;
    setAccessibleName(caption);
    update();
}

void FrameWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int top = metrics.height() / 2;
    const QRect border(0, top, width() - 1, height() - top - 1);
    // Etched: a dark line with a light one just inside.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(border.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(border.adjusted(1, 1, 0, 0));
    if (m_caption.isEmpty()) {
        return;
    }
    const QRect text(CaptionIndent, 0, metrics.horizontalAdvance(m_caption) + 2 * CaptionGap,
                     metrics.height());
    painter.fillRect(text, palette().color(QPalette::Window));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(text, Qt::AlignCenter, m_caption);
}

} // namespace runtime
