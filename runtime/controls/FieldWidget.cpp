// SPDX-License-Identifier: MIT
#include "controls/FieldWidget.h"

#include "controls/CaptionFit.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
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
    setCursor(Qt::IBeamCursor);
}

void FieldWidget::setText(const QString& text)
{
    if (text == m_text) {
        return;
    }
    const QString old = std::exchange(m_text, text);
    const bool hadSelection = hasSelection();
    const bool caretMoved = m_caret != 0;
    m_anchor = m_caret = 0;
    fitText();
    update();
    // What a screen reader reads out of a text field that changes: the text gone, the text come,
    // and, as the field drops them, the selection and where the caret was.
    QAccessibleTextUpdateEvent changed(this, 0, old, m_text);
    changed.setCursorPosition(m_caret);
    QAccessible::updateAccessibility(&changed);
    tellSelection(hadSelection, caretMoved);
}

void FieldWidget::tellSelection(bool selectionChanged, bool caretMoved)
{
    // As a line edit tells them: the selection first, then the caret, each only where it changed.
    if (selectionChanged) {
        QAccessibleTextSelectionEvent selected(this, selectionStart(), selectionEnd());
        selected.setCursorPosition(m_caret);
        QAccessible::updateAccessibility(&selected);
    }
    if (caretMoved) {
        QAccessibleTextCursorEvent moved(this, m_caret);
        QAccessible::updateAccessibility(&moved);
    }
}

QString FieldWidget::selectedText() const
{
    return m_text.mid(selectionStart(), selectionEnd() - selectionStart());
}

void FieldWidget::select(int anchor, int caret)
{
    const auto clamped = [this](int offset) {
        return std::clamp(offset, 0, static_cast<int>(m_text.size()));
    };
    anchor = clamped(anchor);
    caret = clamped(caret);
    if (anchor == m_anchor && caret == m_caret) {
        return;
    }
    const int start = selectionStart();
    const int end = selectionEnd();
    const bool hadSelection = hasSelection();
    const bool caretMoved = caret != m_caret;
    m_anchor = anchor;
    m_caret = caret;
    update();
    // No selection is the same wherever the caret is.
    const bool selectionChanged =
        (hadSelection || hasSelection()) && (start != selectionStart() || end != selectionEnd());
    tellSelection(selectionChanged, caretMoved);
}

void FieldWidget::copy() const
{
    if (hasSelection()) {
        QGuiApplication::clipboard()->setText(selectedText());
    }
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

int FieldWidget::boundaryAt(int x) const
{
    int nearest = 0;
    for (int offset = 1; offset <= m_text.size(); ++offset) {
        if (std::abs(characterRect(offset).left() - x) <
            std::abs(characterRect(nearest).left() - x)) {
            nearest = offset;
        }
    }
    return nearest;
}

void FieldWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QStyleOptionFrame option = panel();
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.setClipRect(room());
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.setFont(m_textFont);
    painter.setPen(palette().color(group, QPalette::Text));
    painter.drawText(textOrigin(), m_text);
    if (hasSelection() && hasFocus()) {
        // The selected characters again, in the highlight's colours over its box.
        const QRect left = characterRect(selectionStart());
        const QRect right = characterRect(selectionEnd());
        const QRect box(QPoint(left.left(), left.top()), QPoint(right.left() - 1, left.bottom()));
        painter.fillRect(box, palette().color(group, QPalette::Highlight));
        painter.setPen(palette().color(group, QPalette::HighlightedText));
        painter.drawText(QPoint(left.left(), textOrigin().y()), selectedText());
    }
}

bool FieldWidget::ownKey(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Copy) || key.matches(QKeySequence::SelectAll)) {
        return true;
    }
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
    default:
        return false;
    }
}

bool FieldWidget::event(QEvent* event)
{
    // Ctrl+C here copies the field's text, not what the window's own Copy would.
    if (event->type() == QEvent::ShortcutOverride && ownKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void FieldWidget::keyPressEvent(QKeyEvent* event)
{
    if (!ownKey(*event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        select(0, static_cast<int>(m_text.size()));
        return;
    }
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    int caret = m_caret;
    switch (event->key()) {
    case Qt::Key_Left:
        caret = extend || !hasSelection() ? caret - 1 : selectionStart();
        break;
    case Qt::Key_Right:
        caret = extend || !hasSelection() ? caret + 1 : selectionEnd();
        break;
    case Qt::Key_Home:
        caret = 0;
        break;
    default:
        caret = static_cast<int>(m_text.size());
        break;
    }
    caret = std::clamp(caret, 0, static_cast<int>(m_text.size()));
    select(extend ? m_anchor : caret, caret);
}

void FieldWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int at = boundaryAt(event->position().toPoint().x());
    select(event->modifiers().testFlag(Qt::ShiftModifier) ? m_anchor : at, at);
}

void FieldWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons().testFlag(Qt::LeftButton)) {
        select(m_anchor, boundaryAt(event->position().toPoint().x()));
    }
}

void FieldWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        select(0, static_cast<int>(m_text.size()));
    }
}

void FieldWidget::focusInEvent(QFocusEvent* event)
{
    // Reached by the keyboard, the whole text is selected, as a line edit's is.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
        select(0, static_cast<int>(m_text.size()));
    }
    QWidget::focusInEvent(event);
}

void FieldWidget::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        select(m_caret, m_caret);
    }
    QWidget::focusOutEvent(event);
}

void FieldWidget::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copying = menu->addAction(QStringLiteral("&Copy"), this, [this] { copy(); });
    copying->setShortcut(QKeySequence::Copy);
    copying->setEnabled(hasSelection());
    QAction* all = menu->addAction(QStringLiteral("Select All"), this,
                                   [this] { select(0, static_cast<int>(m_text.size())); });
    all->setShortcut(QKeySequence::SelectAll);
    menu->popup(event->globalPos());
}

} // namespace runtime
