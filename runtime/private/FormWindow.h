// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace runtime {

class Form;

// The top-level widget of a form: it passes size changes, minimising and closing to the form.
// A move to a screen of another pixel density counts as a resize too, so that the window's
// code draws again in the new device pixels.
class FormWindow final : public QWidget {
public:
    explicit FormWindow(Form& form);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void screenChanged();

    Form& m_form;
    bool m_minimised = false;
    bool m_followsScreens = false;
    qreal m_ratio = 0.0;
};

} // namespace runtime
