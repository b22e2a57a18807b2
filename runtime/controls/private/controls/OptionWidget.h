// SPDX-License-Identifier: MIT
#pragma once

#include <QRadioButton>

namespace runtime {

// An option of an exclusive group that the keyboard treats as Qt's own groups are meant to be
// treated: Tab and Shift+Tab stop at the group's chosen option alone, and the arrows move
// through the group in its order on the screen (Down and Right on, Up and Left back) and
// choose as they go, whichever way the group is laid out.
class OptionWidget final : public QRadioButton {
public:
    explicit OptionWidget(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Only the chosen option of the group is a stop of Tab; all are while none is chosen.
    void keepTabStopOnChoice();
};

} // namespace runtime
