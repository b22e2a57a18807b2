// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>

namespace runtime {

class ScrollBarWidget;

// The spacing's scroll bar as assistive technology sees it: Qt's own value, which a client
// reads and sets, and from Qt 6.8 the value as text with its unit ("40 px"), which a screen
// reader speaks instead of the bare number. Orca 48 adds a percentage after it all the same,
// as it does for every scroll bar and slider.
class ScrollBarAccessible final : public QAccessibleWidget,
                                  public QAccessibleValueInterface
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    ,
                                  public QAccessibleAttributesInterface
#endif
{
public:
    explicit ScrollBarAccessible(ScrollBarWidget* bar);

    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QList<QAccessible::Attribute> attributeKeys() const override;
    QVariant attributeValue(QAccessible::Attribute key) const override;
#endif

private:
    ScrollBarWidget* bar() const;
};

} // namespace runtime
