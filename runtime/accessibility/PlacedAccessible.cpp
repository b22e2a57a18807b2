// SPDX-License-Identifier: MIT
#include "accessibility/PlacedAccessible.h"

#include "controls/PositionInSet.h"

#include <QWidget>

namespace runtime {

PlacedAccessible::PlacedAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role)
{
}

void* PlacedAccessible::interface_cast(QAccessible::InterfaceType type)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (type == QAccessible::AttributesInterface && positionInSet(widget())) {
        return static_cast<QAccessibleAttributesInterface*>(this);
    }
#endif
    return QAccessibleWidget::interface_cast(type);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
QList<QAccessible::Attribute> PlacedAccessible::attributeKeys() const
{
    return {QAccessible::Attribute::Custom};
}

QVariant PlacedAccessible::attributeValue(QAccessible::Attribute key) const
{
    return key == QAccessible::Attribute::Custom ? positionAttributes(widget()) : QVariant();
}
#endif

QString PlacedAccessible::text(QAccessible::Text text) const
{
    // The description alone: Qt would give the tool tip where there is none, and a swatch's
    // tip for the mouse is a hint the keyboard's user hears where the palette is entered.
    if (text == QAccessible::Description) {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        return withPosition(widget(), widget()->accessibleDescription());
#else
        return widget()->accessibleDescription();
#endif
    }
    return QAccessibleWidget::text(text);
}

} // namespace runtime
