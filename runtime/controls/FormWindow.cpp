// SPDX-License-Identifier: MIT
#include "controls/FormWindow.h"

#include "canvas/CanvasWidget.h"
#include "canvas/PaintInParts.h"
#include "runtime/Form.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

namespace runtime {

namespace {
bool offScreen = false;
} // namespace

void keepWindowsOffScreen()
{
    offScreen = true;
}

bool windowsOffScreen()
{
    return offScreen;
}

FormWindow::FormWindow(Form& form)
    : m_form(form)
{
    setAttribute(Qt::WA_DontShowOnScreen, offScreen);
    setUpdatesEnabled(!offScreen);
    // The background is painted here, in parts where the window is huge.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FormWindow::setVisible(bool visible)
{
    if (m_showing) {
        // Qt would mark the window hidden and still finish showing it: a hide waits until then.
        m_hideWhenShown = !visible;
        return;
    }
    if (!visible) {
        QWidget::setVisible(false);
        return;
    }
    if (!m_form.isLoaded()) {
        return;
    }
    m_showing = true;
    m_hideWhenShown = false;
    QWidget::setVisible(true);
    m_showing = false;
    if (m_hideWhenShown) {
        QWidget::setVisible(false);
    }
}

bool FormWindow::isLoaded() const
{
    return m_form.isLoaded();
}

void FormWindow::unload()
{
    Unload(m_form);
}

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A window of no area shows nothing. Qt would still paint what changed before it shrank
    // into its empty backing store, and every painter would warn.
    setUpdatesEnabled(!offScreen && !size().isEmpty());
    if (!m_shown) {
        // The resize on showing, when the screen the window shows on is settled.
        followRatioInCanvases();
    }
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
    if (m_shown) {
        return;
    }
    m_shown = true;
    m_ratio = devicePixelRatioF();
#if QT_VERSION < QT_VERSION_CHECK(6, 6, 0)
    // Before 6.6 a new ratio comes only with a new screen.
    if (windowHandle() != nullptr) {
        connect(windowHandle(), &QWindow::screenChanged, this, &FormWindow::followRatio);
    }
#endif
}

bool FormWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Sent for every new ratio, also one that settles after the move to a new screen, or a new
    // scale on the same screen; the screen change itself may come before the ratio does.
    if (event->type() == QEvent::DevicePixelRatioChange) {
        followRatio();
    }
#endif
    return handled;
}

void FormWindow::followRatio()
{
    // Qt tells of the ratio while the window is made, before there is anything to draw.
    if (!m_shown || devicePixelRatioF() == m_ratio) {
        return;
    }
    m_ratio = devicePixelRatioF();
    followRatioInCanvases();
    m_form.resized();
}

void FormWindow::followRatioInCanvases()
{
    // Qt tells this window before the widgets inside it, and the canvases draw at the ratio
    // they last looked up.
    for (CanvasWidget* canvas : findChildren<CanvasWidget*>()) {
        canvas->followRatio();
    }
}

void FormWindow::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(paintNow(*this, event->rect()), palette().window());
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_form.closedByUser();
}

} // namespace runtime
