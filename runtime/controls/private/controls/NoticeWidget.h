// SPDX-License-Identifier: MIT
#pragma once

#include <QTimer>
#include <QWidget>

namespace runtime {

// A notification for assistive technology alone: it has no size and draws nothing, takes no
// input, and appears with each message it carries as its accessible name. It goes again a
// moment later, so that no stale message stays in what assistive technology finds (not at
// once: a reader may drop a show whose hide is already queued behind it).
//
// Before Qt 6.8 there are no announcements, and a name or description change carries the object
// instead of its new text, which Orca 43 refuses to speak; a notification that appears
// (state-changed:showing) is spoken wherever the focus is.
class NoticeWidget final : public QWidget {
public:
    explicit NoticeWidget(QWidget* parent);

    void tell(const QString& message);

private:
    QTimer m_going;
};

} // namespace runtime
