// SPDX-License-Identifier: MIT
#include "controls/FormWindow.h"

#include "canvas/CanvasWidget.h"
#include "canvas/PaintInParts.h"
#include "runtime/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace runtime {

namespace {

// How often, and how long, the window is looked at for its frame after it first shows.
constexpr int FrameLookInterval = 20;
constexpr int LooksBeforeFramed = 100;

// The offscreen platform shows nothing: there is no screen to fit.
bool showsOnAScreen()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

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
    m_frameLooks.setInterval(FrameLookInterval);
    connect(&m_frameLooks, &QTimer::timeout, this, &FormWindow::fitFrameToScreen);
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
    if (!m_shown && showsOnAScreen()) {
        fitClientToScreen();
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
    if (showsOnAScreen()) {
        m_frameLooks.start();
    }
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

void FormWindow::fitClientToScreen()
{
    const QScreen* shownOn = screen();
    if (shownOn == nullptr) {
        return;
    }
    const QSize room = shownOn->availableGeometry().size();
    if (width() > room.width() || height() > room.height()) {
        resize(size().boundedTo(room));
    }
}

void FormWindow::fitFrameToScreen()
{
    const QRect frame = frameGeometry();
    const QScreen* shownOn = screen();
    // Moved or sized before the window manager frames it, the window would be placed by its
    // client area, and the frame would reach beyond the screen.
    if (shownOn == nullptr || !isVisible() || frame == geometry()) {
        if (++m_framedLooks > LooksBeforeFramed) {
            m_frameLooks.stop();
        }
        return;
    }
    m_frameLooks.stop();
    const QRect room = shownOn->availableGeometry();
    if (room.contains(frame)) {
        return;
    }
    const QSize over(std::max(0, frame.width() - room.width()),
                     std::max(0, frame.height() - room.height()));
    resize(size() - over);
    const QPoint corner(
        std::clamp(frame.left(), room.left(),
                   std::max(room.left(), room.right() + 1 - frame.width() + over.width())),
        std::clamp(frame.top(), room.top(),
                   std::max(room.top(), room.bottom() + 1 - frame.height() + over.height())));
    move(pos() + corner - frame.topLeft());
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
    const QList<CanvasWidget*> canvases = findChildren<CanvasWidget*>();
    for (CanvasWidget* canvas : canvases) {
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
