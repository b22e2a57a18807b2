// SPDX-License-Identifier: MIT
#include "runtime/ComboBox.h"

#include "controls/ComboBoxWidget.h"
#include "runtime/RuntimeError.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>

#include <optional>

namespace runtime {

ComboBox::ComboBox(const Form& form, const ControlDescription& description, QWidget* parent,
                   const Control* container)
    : Control(form, description, new ComboBoxWidget(parent), container)
    , m_list(static_cast<QComboBox*>(widget()))
{
    m_list->setEditable(false);
    for (const std::string& item : description.items) {
        m_list->addItem(QString::fromStdString(item));
    }
    m_list->setCurrentIndex(-1);
    QObject::connect(m_list, &QComboBox::activated, m_list,
                     [this] { raiseFromUser(clickProcedure()); });
    QObject::connect(m_list->view()->selectionModel(), &QItemSelectionModel::selectionChanged,
                     m_list, [this] { selectedFromOutside(); });
    QObject::connect(m_list, &QComboBox::currentIndexChanged, m_list,
                     [this] { showChoiceInList(); });
    // Moving through the open list selects as it goes; closed without a choice, the list
    // selects its entry again, so that assistive technology finds the one shown. Once the
    // closing is over: a choice by Return closes the list first, then takes the entry it is on.
    static_cast<ComboBoxWidget*>(m_list)->popupClosed = [this] {
        const auto showAgain = [this] { showChoiceInList(); };
        QMetaObject::invokeMethod(m_list, showAgain, Qt::QueuedConnection);
    };
}

void ComboBox::showChoiceInList()
{
    QItemSelectionModel* selection = m_list->view()->selectionModel();
    m_showingChoice = true;
    if (m_list->currentIndex() < 0) {
        selection->clearSelection();
    } else {
        selection->select(m_list->model()->index(m_list->currentIndex(), m_list->modelColumn()),
                          QItemSelectionModel::ClearAndSelect);
    }
    // Closed, no entry is where the keyboard is: Qt 6.8 would tell assistive technology that
    // the list's current entry has the focus, wherever the focus is. Opening makes it current.
    if (!m_list->view()->isVisible()) {
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    m_showingChoice = false;
}

void ComboBox::selectedFromOutside()
{
    // While the list is open the user is choosing, and the choice raises the click once taken.
    if (m_showingChoice || m_list->view()->isVisible()) {
        return;
    }
    // Assistive technology may add to the selection rather than replace it: what counts is an
    // entry other than the one chosen. Anything else (nothing selected, or several) leaves the
    // choice as it is, and the selection shows it again.
    std::optional<int> other;
    bool several = false;
    const QModelIndexList selected = m_list->view()->selectionModel()->selectedIndexes();
    for (const QModelIndex& entry : selected) {
        if (entry.row() != m_list->currentIndex()) {
            several = several || (other && *other != entry.row());
            other = entry.row();
        }
    }
    if (!other || several) {
        showChoiceInList();
        return;
    }
    m_list->setCurrentIndex(*other);
    raiseFromUser(clickProcedure());
}

std::string ComboBox::Text() const
{
    return m_list->currentText().toStdString();
}

int ComboBox::ListCount() const
{
    return m_list->count();
}

std::string ComboBox::List(int index) const
{
    if (index < 0 || index >= ListCount()) {
        throw RuntimeError(ErrorNumber::InvalidPropertyValue);
    }
    return m_list->itemText(index).toStdString();
}

int ComboBox::ListIndex() const
{
    return m_list->currentIndex();
}

void ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= ListCount()) {
        throw RuntimeError(ErrorNumber::InvalidPropertyValue);
    }
    m_list->setCurrentIndex(index);
    raiseFromCode(clickProcedure());
}

} // namespace runtime
