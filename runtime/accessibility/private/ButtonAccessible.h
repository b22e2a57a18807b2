// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

namespace runtime {

// A command or option button as assistive technology sees it: as Qt's own, with its access key
// given as screen readers read a key binding ("<mnemonic>;<full path>;<accelerator>", in GTK's
// notation: Alt and the underlined letter press it anywhere in the window, so it is its
// accelerator too), and its place in its control array: in its attributes from Qt 6.8, before
// it at the end of its description.
class ButtonAccessible final : public QAccessibleWidget
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    ,
                               public QAccessibleAttributesInterface
#endif
{
public:
    ButtonAccessible(QAbstractButton* button, QAccessible::Role role);

    void* interface_cast(QAccessible::InterfaceType type) override;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QList<QAccessible::Attribute> attributeKeys() const override;
    QVariant attributeValue(QAccessible::Attribute key) const override;
#endif

    QString text(QAccessible::Text text) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

private:
    QAbstractButton* button() const;
};

} // namespace runtime
