// SPDX-License-Identifier: MIT
#include "accessibility/WidgetAccessible.h"

#include <QWidget>

#include <algorithm>

namespace runtime {

WidgetAccessible::WidgetAccessible(QWidget* widget, QAccessible::Role role,
                                   const std::vector<NamedAction>* actions)
    : PlacedAccessible(widget, role)
    , m_actions(actions)
{
}

std::vector<QAccessibleInterface*> WidgetAccessible::shownChildren() const
{
    std::vector<QAccessibleInterface*> shown;
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
        QAccessibleInterface* child = QAccessibleWidget::child(i);
        const auto* widget =
            child != nullptr ? qobject_cast<const QWidget*>(child->object()) : nullptr;
        if (widget == nullptr || !widget->isHidden()) {
            shown.push_back(child);
        }
    }
    return shown;
}

int WidgetAccessible::childCount() const
{
    return static_cast<int>(shownChildren().size());
}

QAccessibleInterface* WidgetAccessible::child(int index) const
{
    const std::vector<QAccessibleInterface*> shown = shownChildren();
    return index >= 0 && index < static_cast<int>(shown.size()) ? shown[index] : nullptr;
}

int WidgetAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const std::vector<QAccessibleInterface*> shown = shownChildren();
    const auto found = std::find(shown.begin(), shown.end(), child);
    return found != shown.end() ? static_cast<int>(found - shown.begin()) : -1;
}

const NamedAction* WidgetAccessible::action(const QString& name) const
{
    if (m_actions == nullptr) {
        return nullptr;
    }
    const auto found = std::find_if(m_actions->begin(), m_actions->end(),
                                    [&](const NamedAction& action) { return action.name == name; });
    return found != m_actions->end() ? &*found : nullptr;
}

QStringList WidgetAccessible::actionNames() const
{
    QStringList names;
    if (m_actions != nullptr && widget()->isEnabled()) {
        for (const NamedAction& action : *m_actions) {
            names << action.name;
        }
    }
    return names + QAccessibleWidget::actionNames();
}

QString WidgetAccessible::localizedActionDescription(const QString& name) const
{
    const NamedAction* found = action(name);
    return found != nullptr ? found->description
                            : QAccessibleWidget::localizedActionDescription(name);
}

void WidgetAccessible::doAction(const QString& name)
{
    const NamedAction* found = action(name);
    if (found == nullptr) {
        QAccessibleWidget::doAction(name);
    } else if (widget()->isEnabled()) {
        found->perform();
    }
}

} // namespace runtime
