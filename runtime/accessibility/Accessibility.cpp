// SPDX-License-Identifier: MIT
#include "accessibility/Accessibility.h"

#include "accessibility/ButtonAccessible.h"
#include "accessibility/ComboBoxAccessible.h"
#include "accessibility/FieldAccessible.h"
#include "accessibility/PopupViewportAccessible.h"
#include "accessibility/ScrollBarAccessible.h"
#include "accessibility/WidgetAccessible.h"
#include "canvas/CanvasWidget.h"
#include "controls/FieldWidget.h"
#include "controls/FormWindow.h"
#include "controls/FrameWidget.h"
#include "controls/NoticeWidget.h"
#include "controls/ScrollBarWidget.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace runtime::detail {

namespace {

// The viewport of the view in a list's popup window.
bool inListPopup(const QObject* object)
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    const auto* view = widget != nullptr
                           ? qobject_cast<const QAbstractItemView*>(widget->parentWidget())
                           : nullptr;
    return view != nullptr && view->viewport() == widget &&
           qobject_cast<const QComboBox*>(view->window()->parentWidget()) != nullptr;
}

// A control of a form: Qt's own windows (its message boxes and dialogs) keep Qt's own interfaces,
// which tell what ours do not (a dialog's default button, for one).
bool onForm(const QWidget* widget)
{
    return dynamic_cast<const FormWindow*>(widget->window()) != nullptr;
}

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
    if (auto* bar = dynamic_cast<ScrollBarWidget*>(object)) {
        return new ScrollBarAccessible(bar);
    }
    if (auto* field = dynamic_cast<FieldWidget*>(object)) {
        return new FieldAccessible(field);
    }
    if (auto* button = qobject_cast<QPushButton*>(object); button != nullptr && onForm(button)) {
        return new ButtonAccessible(button, QAccessible::Button);
    }
    if (auto* option = qobject_cast<QRadioButton*>(object); option != nullptr && onForm(option)) {
        return new ButtonAccessible(option, QAccessible::RadioButton);
    }
    if (auto* notice = dynamic_cast<NoticeWidget*>(object)) {
        return new WidgetAccessible(notice, QAccessible::Notification);
    }
    if (inListPopup(object)) {
        return new PopupViewportAccessible(static_cast<QWidget*>(object));
    }
    if (auto* list = qobject_cast<QComboBox*>(object);
        list != nullptr && !list->isEditable() && onForm(list)) {
        return new ComboBoxAccessible(list);
    }
    return nullptr;
}

} // namespace

namespace {

// Qt's bridge to assistive technology connects to its bus in its own time, and drops what
// happens before: on a busy machine the window has its keyboard focus by then, and a screen
// reader that was listening from the start never hears where the keys go. The focus is told
// again once the bridge is there.
class FocusRetold final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        QWidget* focus = QApplication::focusWidget();
        if (active && focus != nullptr) {
            QAccessibleEvent event(focus, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    }
};

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(&accessibleFor);
    static FocusRetold retold;
    QAccessible::installActivationObserver(&retold);
}

} // namespace runtime::detail
