// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>
#include <QString>

#include <functional>
#include <vector>

namespace runtime {

// An action assistive technology can perform on one of the run-time's own widgets.
struct NamedAction {
    QString name;
    QString description;
    std::function<void()> perform;
};

// What assistive technology sees of a widget of the run-time's own: the role it is given, the
// actions it offers, and its children less the hidden ones, which no user ever meets.
class WidgetAccessible final : public QAccessibleWidget {
public:
    // The role is asked for each time: Qt makes the interface as soon as the widget is named.
    WidgetAccessible(QWidget* widget, std::function<QAccessible::Role()> role,
                     const std::vector<NamedAction>* actions = nullptr);

    QAccessible::Role role() const override { return m_role(); }

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;

private:
    std::vector<QAccessibleInterface*> shownChildren() const;
    const NamedAction* action(const QString& name) const;

    std::function<QAccessible::Role()> m_role;
    const std::vector<NamedAction>* m_actions = nullptr;
};

} // namespace runtime
