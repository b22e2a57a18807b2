// SPDX-License-Identifier: MIT
#pragma once

// A message box that stays on its screen, text, buttons and all: the run-time's own message
// for an error no procedure traps, and the window's message boxes.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace runtime::detail {

// Fitted to its screen as it shows, before it is mapped. Qt keeps a box within the screen's
// width and wraps its text at spaces, but a run without one would be cut off at the box's edge:
// such a run loses its middle, and the whole text stays in the box's details. A box taller than
// the screen (Qt wraps at half a small screen's width) takes the screen's width, in fewer lines.
// Then the box with its frame is placed on the screen.
class FittedMessageBox final : public QMessageBox {
public:
    FittedMessageBox(Icon icon, const QString& title, const QString& text,
                     QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void fitText();
    void widen();
    void place(const QMargins& frame);
    void lookForFrame();

    QString m_text;
    bool m_placed = false;
    int m_frameLooksLeft = 0;
};

} // namespace runtime::detail
