// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace runtime {

// A notification for assistive technology alone: it has no size and draws nothing, takes no
// input, and appears with each message it carries as its accessible name.
class NoticeWidget final : public QWidget {
public:
    explicit NoticeWidget(QWidget* parent);

    void tell(const QString& message);
};

} // namespace runtime
