// SPDX-License-Identifier: MIT
#include "private/ComboBoxAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace runtime {

ComboBoxAccessible::ComboBoxAccessible(QComboBox* list)
    : QAccessibleWidget(list, QAccessible::ComboBox)
{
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
        list()->showPopup();
    } else {
        QAccessibleWidget::doAction(name);
    }
}

} // namespace runtime
