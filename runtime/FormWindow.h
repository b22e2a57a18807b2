#pragma once

#include <QWidget>

namespace runtime {

class Form;

// The top-level widget of a form: it passes size changes, minimising and closing to the form.
class FormWindow final : public QWidget {
public:
    explicit FormWindow(Form& form);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Form& m_form;
    bool m_minimised = false;
};

} // namespace runtime
