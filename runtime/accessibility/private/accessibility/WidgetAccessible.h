// SPDX-License-Identifier: MIT
#pragma once

#include "accessibility/PlacedAccessible.h"
#include "canvas/NamedAction.h"

#include <vector>

namespace runtime {

// What assistive technology sees of a widget of the run-time's own: the role it is given, the
// actions it offers, its place in its control array (in its attributes from Qt 6.8, before it
// at the end of its description), and its children less the hidden ones, which no user ever
// meets.
class WidgetAccessible final : public PlacedAccessible {
public:
    WidgetAccessible(QWidget* widget, QAccessible::Role role,
                     const std::vector<NamedAction>* actions = nullptr);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;

private:
    std::vector<QAccessibleInterface*> shownChildren() const;
    const NamedAction* action(const QString& name) const;

    const std::vector<NamedAction>* m_actions = nullptr;
};

} // namespace runtime
