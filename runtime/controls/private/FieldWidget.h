// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QStyleOptionFrame;

namespace runtime {

// The widget behind a locked text field: a line edit's sunken panel with text that only the
// program writes. The text never scrolls: where it is too wide for the usual margin it moves
// into the margin, and where it is too wide even then (in a face wider than the stored font's)
// its letters are narrowed, so that the whole of it stays in view inside the frame.
class FieldWidget final : public QWidget {
public:
    explicit FieldWidget(QWidget* parent);

    QString text() const { return m_text; }
    void setText(const QString& text);

    // The widget's font, narrowed where the text is too wide for it.
    const QFont& textFont() const { return m_textFont; }
    // Inside the frame: where the text may be drawn.
    QRect room() const;
    // The start of the text's baseline.
    QPoint textOrigin() const;
    // The box of a character, or of the end of the text for the offset past its last one.
    QRect characterRect(int offset) const;
    // The character at a point, or -1 where there is none.
    int offsetAt(QPoint point) const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QStyleOptionFrame panel() const;
    void fitText();

    QString m_text;
    // The field's font, fitted to the text.
    QFont m_textFont;
};

} // namespace runtime
