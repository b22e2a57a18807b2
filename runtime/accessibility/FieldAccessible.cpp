// SPDX-License-Identifier: MIT
#include "accessibility/FieldAccessible.h"

#include "controls/FieldWidget.h"

#include <algorithm>

namespace runtime {

FieldAccessible::FieldAccessible(FieldWidget* field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{
}

FieldWidget* FieldAccessible::field() const
{
    return static_cast<FieldWidget*>(widget());
}

void* FieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State FieldAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.selectableText = true;
    return state;
}

QString FieldAccessible::text(QAccessible::Text text) const
{
    if (text == QAccessible::Value) {
        return field()->text();
    }
    return QAccessibleWidget::text(text);
}

// One selection at most, as the field has it.
void FieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    const bool any = selectionIndex == 0 && field()->hasSelectedText();
    *startOffset = any ? field()->selectionStart() : 0;
    *endOffset = any ? field()->selectionEnd() : 0;
}
int FieldAccessible::selectionCount() const
{
    return field()->hasSelectedText() ? 1 : 0;
}
void FieldAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}
void FieldAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0) {
        field()->deselect();
    }
}
void FieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0) {
        field()->setSelection(startOffset, endOffset - startOffset);
    }
}

int FieldAccessible::cursorPosition() const
{
    return field()->cursorPosition();
}

void FieldAccessible::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

QString FieldAccessible::text(int startOffset, int endOffset) const
{
    const QString all = field()->text();
    if (endOffset < 0 || endOffset > all.size()) {
        endOffset = static_cast<int>(all.size());
    }
    startOffset = std::clamp(startOffset, 0, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

int FieldAccessible::characterCount() const
{
    return static_cast<int>(field()->text().size());
}

QRect FieldAccessible::characterRect(int offset) const
{
    const QRect box = field()->characterRect(offset);
    return box.isNull() ? box : box.translated(field()->mapToGlobal(QPoint(0, 0)));
}

int FieldAccessible::offsetAtPoint(const QPoint& point) const
{
    return field()->offsetAt(field()->mapFromGlobal(point));
}

// The whole text is always in view.
void FieldAccessible::scrollToSubstring(int, int) {}

QString FieldAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

} // namespace runtime
