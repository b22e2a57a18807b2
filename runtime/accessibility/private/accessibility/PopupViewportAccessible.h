// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>

namespace runtime {

// The scroll area's viewport inside the open list, which the list does not count among its
// children (those are its entries): assistive technology finds it under the open list's window
// instead. Under the list, each screen reader's question about it had Qt 6.8 warn.
class PopupViewportAccessible final : public QAccessibleWidget {
public:
    explicit PopupViewportAccessible(QWidget* viewport);

    QAccessibleInterface* parent() const override;
};

} // namespace runtime
