// SPDX-License-Identifier: MIT
#pragma once

#include <QTimer>
#include <QWidget>

namespace runtime {

// A notification for assistive technology alone: it has no size and draws nothing, takes no
// input, and appears with each message it carries as its accessible name. It goes again a
// moment later, so that no stale message stays in what assistive technology finds.
class NoticeWidget final : public QWidget {
public:
    explicit NoticeWidget(QWidget* parent);

    void tell(const QString& message);

private:
    QTimer m_going;
};

} // namespace runtime
