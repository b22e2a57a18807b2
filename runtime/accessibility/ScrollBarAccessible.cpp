// SPDX-License-Identifier: MIT
#include "accessibility/ScrollBarAccessible.h"

#include "controls/ScrollBarWidget.h"

namespace runtime {

ScrollBarAccessible::ScrollBarAccessible(ScrollBarWidget* bar)
    : QAccessibleWidget(bar, QAccessible::ScrollBar)
{
}

ScrollBarWidget* ScrollBarAccessible::bar() const
{
    return static_cast<ScrollBarWidget*>(widget());
}

void* ScrollBarAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface) {
        return static_cast<QAccessibleValueInterface*>(this);
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (type == QAccessible::AttributesInterface) {
        return static_cast<QAccessibleAttributesInterface*>(this);
    }
#endif
    return QAccessibleWidget::interface_cast(type);
}

QVariant ScrollBarAccessible::currentValue() const
{
    return bar()->value();
}

void ScrollBarAccessible::setCurrentValue(const QVariant& value)
{
    bar()->setValue(value.toInt());
}

QVariant ScrollBarAccessible::maximumValue() const
{
    return bar()->maximum();
}

QVariant ScrollBarAccessible::minimumValue() const
{
    return bar()->minimum();
}

QVariant ScrollBarAccessible::minimumStepSize() const
{
    return bar()->singleStep();
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
QList<QAccessible::Attribute> ScrollBarAccessible::attributeKeys() const
{
    return {QAccessible::Attribute::Custom};
}

QVariant ScrollBarAccessible::attributeValue(QAccessible::Attribute key) const
{
    if (key != QAccessible::Attribute::Custom) {
        return {};
    }
    return QVariant::fromValue(
        QHash<QString, QString>{{QStringLiteral("valuetext"), bar()->valueText()}});
}
#endif

} // namespace runtime
