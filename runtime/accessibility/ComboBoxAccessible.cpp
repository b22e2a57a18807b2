// SPDX-License-Identifier: MIT
#include "accessibility/ComboBoxAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <algorithm>

namespace runtime {

ComboBoxAccessible::ComboBoxAccessible(QComboBox* list)
    : QAccessibleWidget(list, QAccessible::ComboBox)
{
}

void* ComboBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QComboBox* ComboBoxAccessible::list() const
{
    return static_cast<QComboBox*>(widget());
}

QString ComboBoxAccessible::text(QAccessible::Text text) const
{
    if (text == QAccessible::Value) {
        return list()->currentText();
    }
    return QAccessibleWidget::text(text);
}

QAccessible::State ComboBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = list()->view()->isVisible();
    state.collapsed = !state.expanded;
    return state;
}

int ComboBoxAccessible::childCount() const
{
    return 1;
}

QAccessibleInterface* ComboBoxAccessible::child(int index) const
{
    return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
}

int ComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return child != nullptr && child->object() == list()->view() ? 0 : -1;
}

QStringList ComboBoxAccessible::actionNames() const
{
    if (!list()->isEnabled()) {
        return QAccessibleWidget::actionNames();
    }
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

QString ComboBoxAccessible::localizedActionDescription(const QString& name) const
{
    if (name == showMenuAction() || name == pressAction()) {
        return QStringLiteral("Opens the list");
    }
    return QAccessibleWidget::localizedActionDescription(name);
}

void ComboBoxAccessible::doAction(const QString& name)
{
    if (name == showMenuAction() || name == pressAction()) {
        if (list()->isEnabled()) {
            list()->showPopup();
        }
    } else {
        QAccessibleWidget::doAction(name);
    }
}

void ComboBoxAccessible::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}
int ComboBoxAccessible::selectionCount() const
{
    return 0;
}
void ComboBoxAccessible::addSelection(int, int) {}
void ComboBoxAccessible::removeSelection(int) {}
void ComboBoxAccessible::setSelection(int, int, int) {}
int ComboBoxAccessible::cursorPosition() const
{
    return 0;
}
void ComboBoxAccessible::setCursorPosition(int) {}

QString ComboBoxAccessible::text(int startOffset, int endOffset) const
{
    const QString all = list()->currentText();
    if (endOffset < 0 || endOffset > all.size()) {
        endOffset = static_cast<int>(all.size());
    }
    startOffset = std::clamp(startOffset, 0, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

int ComboBoxAccessible::characterCount() const
{
    return static_cast<int>(list()->currentText().size());
}

// Where the entry's characters lie is the style's affair; a reader needs only the text.
QRect ComboBoxAccessible::characterRect(int) const
{
    return {};
}
int ComboBoxAccessible::offsetAtPoint(const QPoint&) const
{
    return -1;
}
void ComboBoxAccessible::scrollToSubstring(int, int) {}

QString ComboBoxAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

} // namespace runtime
