// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>

namespace runtime {

// A widget's interface that tells its place in its control array, where it has one: in its
// attributes from Qt 6.8 ("posinset", "setsize"), before that at the end of its description,
// as no attributes reach assistive technology there.
class PlacedAccessible : public QAccessibleWidget
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    ,
                         public QAccessibleAttributesInterface
#endif
{
public:
    PlacedAccessible(QWidget* widget, QAccessible::Role role);

    void* interface_cast(QAccessible::InterfaceType type) override;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QList<QAccessible::Attribute> attributeKeys() const override;
    QVariant attributeValue(QAccessible::Attribute key) const override;
#endif
    QString text(QAccessible::Text text) const override;
};

} // namespace runtime
