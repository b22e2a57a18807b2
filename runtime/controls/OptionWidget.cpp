// SPDX-License-Identifier: MIT
#include "controls/OptionWidget.h"

#include <QButtonGroup>
#include <QKeyEvent>

#include <algorithm>

namespace runtime {

// Gives the radio buttons of an exclusive group a shared tab stop and arrow-key movement. When a
// button toggles or is shown, the focus policies of the whole group are worked out again from
// which button is checked. An arrow key focuses and clicks the neighbouring button, and the toggle
// that follows moves the tab stop along.
OptionWidget::OptionWidget(QWidget* parent)
    : QRadioButton(parent)
{
    QObject::connect(this, &QRadioButton::toggled, this, [this] { keepTabStopOnChoice(); });
}

void OptionWidget::showEvent(QShowEvent* event)
{
    // The form gives every control its focus policy once made: the stops are set once shown.
    QRadioButton::showEvent(event);
    keepTabStopOnChoice();
}

void OptionWidget::keepTabStopOnChoice()
{
    const QButtonGroup* options = group();
    if (options == nullptr || !options->exclusive()) {
        return;
    }
    const QList<QAbstractButton*> buttons = options->buttons();
    const bool chosen = std::any_of(buttons.begin(), buttons.end(),
                                    [](const QAbstractButton* b) { return b->isChecked(); });
    for (QAbstractButton* button : buttons) {
        const Qt::FocusPolicy policy = button->focusPolicy();
        // A control the form took out of the keyboard's way stays out.
        if ((policy & Qt::ClickFocus) == 0) {
            continue;
        }
        // With B chosen among A, B and C, B alone keeps TabFocus; with none chosen all three get
        // it. ClickFocus is left as it is, so the test above still recognises the button next
        // time.
        const bool stop = !chosen || button->isChecked();
        button->setFocusPolicy(stop ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                    : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

void OptionWidget::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
    const bool back = key == Qt::Key_Up || key == Qt::Key_Left;
    const QButtonGroup* options = group();
    if ((!forward && !back) || options == nullptr || !options->exclusive() ||
        event->modifiers() != Qt::NoModifier) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    QList<QAbstractButton*> buttons = options->buttons();
    buttons.removeIf([](const QAbstractButton* b) { return !b->isEnabled() || b->isHidden(); });
    // In reading order: by rows, then along each.
    std::sort(buttons.begin(), buttons.end(),
              [](const QAbstractButton* a, const QAbstractButton* b) {
                  // Global positions, so that buttons with different parents can be compared.
                  const QPoint p = a->mapToGlobal(QPoint(0, 0));
                  const QPoint q = b->mapToGlobal(QPoint(0, 0));
                  return p.y() != q.y() ? p.y() < q.y() : p.x() < q.x();
              });
    const auto here = std::find(buttons.begin(), buttons.end(), this);
    event->accept();
    // No wrapping round: at either end the key is used up without effect.
    if (here == buttons.end() || (back && here == buttons.begin()) ||
        (forward && here + 1 == buttons.end())) {
        return;
    }
    QAbstractButton* next = forward ? *(here + 1) : *(here - 1);
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Focus has moved by now, so code raised by the click finds it on the new choice.
    next->click();
}

} // namespace runtime
