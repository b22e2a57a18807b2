// SPDX-License-Identifier: MIT
#include "private/FormWindow.h"

#include "runtime/Form.h"

#include <QCloseEvent>
#include <QWindow>

namespace runtime {

FormWindow::FormWindow(Form& form)
    : m_form(form)
{
}

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A window of no area shows nothing. Qt would still paint what changed before it shrank
    // into its empty backing store, and every painter would warn.
    setUpdatesEnabled(!size().isEmpty());
    m_form.resized();
}

void FormWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimising shrinks the client area to nothing and restoring gives it back: both are
    // resizes for the window's code, though the widget keeps its size.
    if (event->type() == QEvent::WindowStateChange && isMinimized() != m_minimised) {
        m_minimised = isMinimized();
        m_form.resized();
    }
}

void FormWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_followsScreens && windowHandle() != nullptr) {
        m_followsScreens = true;
        m_ratio = devicePixelRatioF();
        connect(windowHandle(), &QWindow::screenChanged, this, &FormWindow::screenChanged);
    }
}

void FormWindow::screenChanged()
{
    if (devicePixelRatioF() != m_ratio) {
        m_ratio = devicePixelRatioF();
        m_form.resized();
    }
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_form.closedByUser();
}

} // namespace runtime
