// SPDX-License-Identifier: MIT
#pragma once

#include "events/ProcedureScope.h"

#include <QString>
#include <QtGlobal>

class QWidget;

namespace runtime {

class NoticeWidget;

// Tells a screen reader in words what the user's last action changed, where it would otherwise
// say nothing: the change shows away from the keyboard's focus (in the title, the field, the
// canvas). Told once the running procedures are over, and only while the window shows; a
// later message before then takes the place of an earlier one. Qt 6.8 has announcements of its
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

    QWidget* m_window = nullptr;
    QString m_pending;
    bool m_queued = false;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // The notification, shown anew with each message; a child of the window, so that it goes
    // with it.
    NoticeWidget* m_notice = nullptr;
#endif
};

} // namespace runtime
