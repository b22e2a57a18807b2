// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>

#include <functional>

namespace runtime {

// The widget behind a pick-only list: Qt's own, which tells when its open list has closed,
// however it closed (a choice, Escape, a click elsewhere). Closed, its list may have no current
// entry; it opens on the entry shown.
class ComboBoxWidget final : public QComboBox {
public:
    explicit ComboBoxWidget(QWidget* parent);

    void showPopup() override;

    std::function<void()> popupClosed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeShownEntryCurrent();
};

} // namespace runtime
