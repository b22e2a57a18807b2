// SPDX-License-Identifier: MIT
#include "controls/Announcer.h"

#include "controls/NoticeWidget.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include <utility>

namespace runtime {

namespace {

// Longer than a key's delay before it repeats (660 ms by default), so that a held key's first
// repeat is held back with the rest; short enough to follow single presses.
constexpr int PauseMilliseconds = 700;
// A window that a dialog has just given back the keyboard to is active again a moment later,
// and Orca 48 drops what an inactive window announces: a message waits this many pauses for
// the window to be active, then is told all the same.
constexpr int MostPausesForActive = 4;

} // namespace

Announcer::Announcer(QWidget* window)
    : m_window(window)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(PauseMilliseconds);
    m_pause.callOnTimeout([this] { pauseOver(); });
}

Announcer::~Announcer()
{
    detail::cancelAtIdle(*this);
}

void Announcer::announce(const QString& message)
{
    // Nothing is told while the window starts or after it has gone, nor to nobody.
    if (!QAccessible::isActive() || !m_window->isVisible()) {
        return;
    }
    m_pending = message;
    if (m_pause.isActive()) {
        // Told once the changes pause.
        m_pause.start();
        return;
    }
    tellWhenIdle();
}

void Announcer::runAtIdle()
{
    m_queued = false;
    const QString message = std::exchange(m_pending, QString());
    if (message.isEmpty() || !m_window->isVisible()) {
        return;
    }
    if (!m_window->isActiveWindow() && m_pausesForActive < MostPausesForActive) {
        ++m_pausesForActive;
        m_pending = message;
        m_pause.start();
        return;
    }
    m_pausesForActive = 0;
    m_pause.start();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // From where the keyboard is, as what happened there.
    QWidget* focus = QApplication::focusWidget();
    QAccessibleAnnouncementEvent event(
        focus != nullptr && focus->window() == m_window ? focus : m_window, message);
    QAccessible::updateAccessibility(&event);
#else
    if (m_notice == nullptr) {
        m_notice = new NoticeWidget(m_window);
    }
    m_notice->tell(message);
#endif
}

// Told at once where no procedure runs, else once the running ones are over.
void Announcer::tellWhenIdle()
{
    if (!detail::insideProcedure()) {
        runAtIdle();
    } else if (!m_queued) {
        m_queued = true;
        detail::queueAtIdle(*this);
    }
}

void Announcer::pauseOver()
{
    if (m_pending.isEmpty()) {
        return;
    }
    tellWhenIdle();
}

} // namespace runtime
