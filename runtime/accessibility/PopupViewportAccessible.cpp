// SPDX-License-Identifier: MIT
#include "accessibility/PopupViewportAccessible.h"

#include <QWidget>

namespace runtime {

PopupViewportAccessible::PopupViewportAccessible(QWidget* viewport)
    : QAccessibleWidget(viewport, QAccessible::Client)
{
}

QAccessibleInterface* PopupViewportAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(widget()->window());
}

} // namespace runtime
