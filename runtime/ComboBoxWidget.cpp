// SPDX-License-Identifier: MIT
#include "private/ComboBoxWidget.h"

#include <QAbstractItemView>
#include <QEvent>

namespace runtime {

ComboBoxWidget::ComboBoxWidget(QWidget* parent)
    : QComboBox(parent)
{
    // The open list is a window of its own around the view.
    view()->window()->installEventFilter(this);
}

bool ComboBoxWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched == view()->window() && popupClosed) {
        popupClosed();
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace runtime
