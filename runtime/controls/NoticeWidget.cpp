// SPDX-License-Identifier: MIT
#include "private/NoticeWidget.h"

namespace runtime {

NoticeWidget::NoticeWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("notice"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void NoticeWidget::tell(const QString& message)
{
    // A screen reader speaks a notification as it comes to show.
    hide();
    setAccessibleName(message);
    show();
}

} // namespace runtime
