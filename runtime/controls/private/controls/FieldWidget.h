// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>

namespace runtime {

// The widget behind a locked text field: a read-only line edit, whose text only the program
// writes. Selecting, copying, its menu and what it tells assistive technology of its caret,
// selection and text are the line edit's own. The text never scrolls: where it is too wide for
// the line, in a face wider than the stored font's, its letters are narrowed, so that the whole
// of it stays in view.
class FieldWidget final : public QLineEdit {
public:
    explicit FieldWidget(QWidget* parent);

    // A new text, fitted; as in any line edit it drops the selection and puts the caret at its end.
    void setFieldText(const QString& text);

    // The start of the text's baseline, where the line edit draws it.
    QPoint textOrigin() const;
    // The box of a character, or of the end of the text for the offset past its last one.
    QRect characterRect(int offset) const;
    // The character at a point, or -1 where there is none.
    int offsetAt(QPoint point) const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the line edit lays out its line of text.
    QRect line() const;
    void fitText();

    // The font the form gives the field, before it is narrowed.
    QFont m_font;
    bool m_fitting = false;
};

} // namespace runtime
