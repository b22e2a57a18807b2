// SPDX-License-Identifier: MIT
#include "private/Accessibility.h"

#include "private/CanvasWidget.h"
#include "private/ComboBoxAccessible.h"
#include "private/FieldAccessible.h"
#include "private/FieldWidget.h"
#include "private/FormWindow.h"
#include "private/FrameWidget.h"
#include "private/WidgetAccessible.h"

#include <QAccessible>
#include <QComboBox>

namespace runtime::detail {

namespace {

// Asked for each class of the object from the most derived up, before Qt's own factories.
QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    if (auto* window = dynamic_cast<FormWindow*>(object)) {
        return new WidgetAccessible(window, QAccessible::Window);
    }
    if (auto* frame = dynamic_cast<FrameWidget*>(object)) {
        return new WidgetAccessible(frame, QAccessible::Grouping);
    }
    if (auto* canvas = dynamic_cast<CanvasWidget*>(object)) {
        return new WidgetAccessible(canvas, canvas->accessibleRole(), &canvas->accessibleActions());
    }
    if (auto* field = dynamic_cast<FieldWidget*>(object)) {
        return new FieldAccessible(field);
    }
    if (auto* list = qobject_cast<QComboBox*>(object); list != nullptr && !list->isEditable()) {
        return new ComboBoxAccessible(list);
    }
    return nullptr;
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(&accessibleFor);
}

} // namespace runtime::detail
