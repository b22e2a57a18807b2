// SPDX-License-Identifier: MIT
#include "accessibility/ButtonAccessible.h"

#include <QAbstractButton>
#include <QKeySequence>

namespace runtime {

namespace {

// "Alt+X" as GTK writes an accelerator: "<Alt>x".
QString gtkNotation(const QKeySequence& keys)
{
    if (keys.isEmpty()) {
        return {};
    }
    const QKeyCombination combination = keys[0];
    QString notation;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers.testFlag(Qt::ControlModifier)) {
        notation += QStringLiteral("<Control>");
    }
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        notation += QStringLiteral("<Shift>");
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        notation += QStringLiteral("<Alt>");
    }
    return notation + QKeySequence(combination.key()).toString().toLower();
}

} // namespace

ButtonAccessible::ButtonAccessible(QAbstractButton* button, QAccessible::Role role)
    : PlacedAccessible(button, role)
{
}

QAbstractButton* ButtonAccessible::button() const
{
    return static_cast<QAbstractButton*>(widget());
}

QString ButtonAccessible::text(QAccessible::Text text) const
{
    if (text == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        // The caption as shown: "&&" is an ampersand, a lone "&" marks the access key.
        QString caption = button()->text();
        caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        caption.remove(QLatin1Char('&'));
        caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        return caption;
    }
    if (text == QAccessible::Accelerator) {
        return QKeySequence::mnemonic(button()->text()).toString(QKeySequence::NativeText);
    }
    return PlacedAccessible::text(text);
}

QAccessible::State ButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = button()->isDown();
    state.checkable = button()->isCheckable();
    state.checked = button()->isChecked();
    return state;
}

QStringList ButtonAccessible::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled()) {
        names << (button()->isCheckable() ? toggleAction() : pressAction());
    }
    return names + QAccessibleWidget::actionNames();
}

void ButtonAccessible::doAction(const QString& name)
{
    if (name == pressAction() && !button()->isCheckable()) {
        if (widget()->isEnabled()) {
            button()->animateClick();
        }
        return;
    }
    if (name == toggleAction() && button()->isCheckable()) {
        if (widget()->isEnabled()) {
            button()->toggle();
        }
        return;
    }
    QAccessibleWidget::doAction(name);
}

QStringList ButtonAccessible::keyBindingsForAction(const QString& name) const
{
    if (name != pressAction() && name != toggleAction()) {
        return QAccessibleWidget::keyBindingsForAction(name);
    }
    const QString key = gtkNotation(QKeySequence::mnemonic(button()->text()));
    if (key.isEmpty()) {
        return {};
    }
    // Joined with ";" on the way out: the access key, no menu path, the same key anywhere.
    return {key, QString(), key};
}

} // namespace runtime
