// SPDX-License-Identifier: MIT
#include "controls/ComboBoxWidget.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>

namespace runtime {

ComboBoxWidget::ComboBoxWidget(QWidget* parent)
    : QComboBox(parent)
{
    // The open list is a window of its own around the view. Installed after Qt's own filter on
    // the view, this one sees the view's keys first.
    view()->window()->installEventFilter(this);
    view()->installEventFilter(this);
}

void ComboBoxWidget::makeShownEntryCurrent()
{
    if (!view()->currentIndex().isValid()) {
        view()->selectionModel()->setCurrentIndex(model()->index(currentIndex(), modelColumn()),
                                                  QItemSelectionModel::NoUpdate);
    }
}

void ComboBoxWidget::showPopup()
{
    makeShownEntryCurrent();
    QComboBox::showPopup();
}

bool ComboBoxWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched == view()->window() && popupClosed) {
        popupClosed();
    }
    // Qt takes the list's current entry for the choice on some keys (Space on 6.8), even where
    // there is none: a key reaching the list finds the entry shown current.
    if (watched == view() &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        makeShownEntryCurrent();
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace runtime
