// SPDX-License-Identifier: MIT
#pragma once

#include "accessibility/PlacedAccessible.h"

class QAbstractButton;

namespace runtime {

// A command or option button as assistive technology sees it: as Qt's own, with its access key
// given as screen readers read a key binding ("<mnemonic>;<full path>;<accelerator>", in GTK's
// notation: Alt and the underlined letter press it anywhere in the window, so it is its
// accelerator too), and its place in its control array: in its attributes from Qt 6.8, before
// it at the end of its description.
class ButtonAccessible final : public PlacedAccessible {
public:
    ButtonAccessible(QAbstractButton* button, QAccessible::Role role);

    QString text(QAccessible::Text text) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

private:
    QAbstractButton* button() const;
};

} // namespace runtime
