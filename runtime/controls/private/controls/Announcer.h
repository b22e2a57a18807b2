// SPDX-License-Identifier: MIT
#pragma once

#include "events/ProcedureScope.h"

#include <QString>
#include <QTimer>
#include <QtGlobal>

class QWidget;

namespace runtime {

class NoticeWidget;

// Tells a screen reader in words what the user's last action changed, where it would otherwise
// say nothing: the change shows away from the keyboard's focus (in the title, the field, the
// canvas). Told once the running procedures are over, and only while the window shows; a
// later message before then takes the place of an earlier one. Changes in quick succession (a
// held key) are told as the first and the last: what comes within a pause of the one before is
// held back until the changes stop, so that a screen reader that queues what it is told (Orca
// 48) never speaks stale states after the key is let go. Qt 6.8 has announcements of its
// own; before it, a notification that appears is what screen readers speak, wherever the focus.
class Announcer final : private detail::IdleWork {
public:
    explicit Announcer(QWidget* window);
    ~Announcer();
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    void announce(const QString& message);

private:
    void runAtIdle() override;
    void tellWhenIdle();
    void pauseOver();

    QWidget* m_window = nullptr;
    QString m_pending;
    bool m_queued = false;
    // Running from one message told until changes have paused.
    QTimer m_pause;
    int m_pausesForActive = 0;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // The notification, shown anew with each message; a child of the window, so that it goes
    // with it.
    NoticeWidget* m_notice = nullptr;
#endif
};

} // namespace runtime
