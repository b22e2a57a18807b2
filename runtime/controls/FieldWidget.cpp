// SPDX-License-Identifier: MIT
#include "private/FieldWidget.h"

#include "private/CaptionFit.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace runtime {

namespace {
// Between the frame and the text, as a line edit keeps it, where the text leaves room for it.
constexpr int TextMargin = 2;
} // namespace

FieldWidget::FieldWidget(QWidget* parent)
    : QWidget(parent)
{
}

void FieldWidget::setText(const QString& text)
{
    if (text == m_text) {
        return;
    }
    m_text = text;
    fitText();
    update();
}

void FieldWidget::fitText()
{
    m_textFont = detail::fittedFont(font(), m_text, room().width());
}

void FieldWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fitText();
    }
    QWidget::changeEvent(event);
}

void FieldWidget::resizeEvent(QResizeEvent* event)
{
    fitText();
    QWidget::resizeEvent(event);
}

QStyleOptionFrame FieldWidget::panel() const
{
    QStyleOptionFrame option;
    option.initFrom(this);
    option.rect = rect();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return option;
}

QRect FieldWidget::room() const
{
    const QStyleOptionFrame option = panel();
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

QPoint FieldWidget::textOrigin() const
{
    const QRect inside = room();
    const QFontMetrics metrics(m_textFont);
    const int spare = inside.width() - metrics.horizontalAdvance(m_text);
    return {inside.left() + std::clamp(spare, 0, TextMargin),
            inside.top() + (inside.height() - metrics.height() + 1) / 2 + metrics.ascent()};
}

QRect FieldWidget::characterRect(int offset) const
{
    if (offset < 0 || offset > m_text.size()) {
        return {};
    }
    const QFontMetrics metrics(m_textFont);
    const QPoint origin = textOrigin();
    const int left = origin.x() + metrics.horizontalAdvance(m_text.left(offset));
    const int width = offset < m_text.size() ? metrics.horizontalAdvance(m_text.at(offset)) : 0;
    return {left, origin.y() - metrics.ascent(), width, metrics.height()};
}

int FieldWidget::offsetAt(QPoint point) const
{
    for (int offset = 0; offset < m_text.size(); ++offset) {
        if (characterRect(offset).contains(point)) {
            return offset;
        }
    }
    return -1;
}

void FieldWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QStyleOptionFrame option = panel();
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.setClipRect(room());
    painter.setFont(m_textFont);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(textOrigin(), m_text);
}

} // namespace runtime
