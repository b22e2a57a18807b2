// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace runtime {

// A pick-only list as assistive technology sees it: named by its own name or its label, as
// other controls are (Qt's own names it by its current entry), with its entry as its value
// and the open list's entries as its child.
class ComboBoxAccessible final : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* list);

    QString text(QAccessible::Text text) const override;
    QAccessible::State state() const override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;

private:
    QComboBox* list() const;
};

} // namespace runtime
