// SPDX-License-Identifier: MIT
#include "controls/NoticeWidget.h"

#include <chrono>

namespace runtime {

namespace {
// A screen reader speaks a notification as it comes to show, once it takes the event from its
// queue, and may drop a show whose hide is queued behind it. Long enough for a busy reader,
// short enough that no stale message is found in the window.
constexpr std::chrono::milliseconds ShownFor{1500};
} // namespace

NoticeWidget::NoticeWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("notice"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
    m_going.setSingleShot(true);
    m_going.setInterval(ShownFor);
    connect(&m_going, &QTimer::timeout, this, &QWidget::hide);
}

void NoticeWidget::tell(const QString& message)
{
    // Shown anew, with the message as its name, for each message.
    hide();
    setAccessibleName(message);
    show();
    m_going.start();
}

} // namespace runtime
