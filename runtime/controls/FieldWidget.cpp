// SPDX-License-Identifier: MIT
#include "controls/FieldWidget.h"

#include "controls/CaptionFit.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace runtime {

namespace {
// A line edit's own margin on either side of its line, and the width it keeps for its caret:
// a text wider than the line less the caret would scroll.
constexpr int LineMargin = 2;
constexpr int CaretWidth = 1;
} // namespace

// m_font keeps the font as it was given, apart from the widget's own, which fitText() may replace
// with a narrower one.
FieldWidget::FieldWidget(QWidget* parent)
    : QLineEdit(parent)
    , m_font(font())
{
    setReadOnly(true);
}

// The text is set first because fitText() measures what the field holds.
void FieldWidget::setFieldText(const QString& text)
{
    if (text == this->text()) {
        return;
    }
    setText(text);
    fitText();
}

QRect FieldWidget::line() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    const QFontMetrics metrics = fontMetrics();
    const int height = std::max(metrics.boundingRect(text()).height(), metrics.height());
    return {contents.left() + LineMargin, contents.top() + (contents.height() - height + 1) / 2,
            contents.width() - 2 * LineMargin, height};
}

QPoint FieldWidget::textOrigin() const
{
    const QRect at = line();
    return {at.left(), at.top() + fontMetrics().ascent()};
}

// The offset just past the last character gives a rectangle of no width at the text's end; one
// outside the text gives a null rectangle.
QRect FieldWidget::characterRect(int offset) const
{
    const QString shown = text();
    if (offset < 0 || offset > shown.size()) {
        return {};
    }
    const QFontMetrics metrics = fontMetrics();
    const QPoint origin = textOrigin();
    const int left = origin.x() + metrics.horizontalAdvance(shown.left(offset));
    const int width = offset < shown.size() ? metrics.horizontalAdvance(shown.at(offset)) : 0;
    return {left, origin.y() - metrics.ascent(), width, metrics.height()};
}

// Returns -1 where the point is on no character.
int FieldWidget::offsetAt(QPoint point) const
{
    for (int offset = 0; offset < text().size(); ++offset) {
        if (characterRect(offset).contains(point)) {
            return offset;
        }
    }
    return -1;
}

// setFont() comes back through changeEvent() before it returns. m_fitting stops that call from
// fitting again and from taking the narrowed font for the given one.
void FieldWidget::fitText()
{
    if (m_fitting) {
        return;
    }
    m_fitting = true;
    // Starts from m_font, not the current font, so a shorter text or a wider field gets its full
    // letters back.
    const QFont fitted = detail::fittedFont(m_font, text(), line().width() - CaretWidth);
    if (fitted != font()) {
        setFont(fitted);
    }
    m_fitting = false;
}

void FieldWidget::changeEvent(QEvent* event)
{
    // The form's font, as opposed to the narrowed one the field gives itself.
    if (event->type() == QEvent::FontChange && !m_fitting) {
        m_font = font();
    }
    // A new style can change the room inside the frame, so it calls for a new fit as well.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fitText();
    }
    QLineEdit::changeEvent(event);
}

void FieldWidget::resizeEvent(QResizeEvent* event)
{
    fitText();
    QLineEdit::resizeEvent(event);
}

} // namespace runtime
