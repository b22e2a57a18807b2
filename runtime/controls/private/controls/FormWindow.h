// SPDX-License-Identifier: MIT
#pragma once

#include "events/Windows.h"

#include <QTimer>
#include <QWidget>

namespace runtime {

class Form;

// The top-level widget of a form: it passes size changes, minimising and closing to the form.
// A new device pixel ratio counts as a resize too, so that the window's code draws again in
// the new device pixels: after a move to a screen of another density, or a new scale on the
// same screen where the platform tells. Once its form is unloaded it is never shown again.
// Event processing knows the form through it. A window that would open larger than its
// screen's room opens fitted to it.
class FormWindow final : public QWidget, public detail::Window {
public:
    explicit FormWindow(Form& form);

    void setVisible(bool visible) override;

    bool isLoaded() const override;
    void unload() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Raises the resize if the ratio differs from the one the window was last drawn at.
    void followRatio();
    void followRatioInCanvases();
    // A window larger than its screen's room opens fitted to it: the client area at first,
    // then, once the window manager has framed it, the frame. Laid out as for any resize.
    void fitClientToScreen();
    void fitFrameToScreen();

    Form& m_form;
    bool m_minimised = false;
    bool m_shown = false;
    // Inside Qt's show, which raises the first resize; a hide asked for meanwhile waits for it.
    bool m_showing = false;
    bool m_hideWhenShown = false;
    qreal m_ratio = 0.0;
    // The looks at the frame after the first show, until it is framed and on the screen.
    QTimer m_frameLooks;
    int m_framedLooks = 0;
};

// For a run that shows nothing (a picture made from the command line): every form window made
// after this is shown without reaching any screen and never painted, so that no picture of the
// window itself is made; the canvas's own picture is drawn all the same. A huge canvas would
// need a window's picture as large as its own, and painting into one that cannot be had warns
// for every part.
void keepWindowsOffScreen();
bool windowsOffScreen();

} // namespace runtime
