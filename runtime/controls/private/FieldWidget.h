// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QStyleOptionFrame;

namespace runtime {

// The widget behind a locked text field: a line edit's sunken panel with text that only the
// program writes. The text never scrolls: where it is too wide for the usual margin it moves
// into the margin, so that the whole of it stays in view inside the frame.
class FieldWidget final : public QWidget {
public:
    explicit FieldWidget(QWidget* parent);

    QString text() const { return m_text; }
    void setText(const QString& text);

    // Inside the frame: where the text may be drawn.
    QRect room() const;
    // The start of the text's baseline.
    QPoint textOrigin() const;
    // The box of a character, or of the end of the text for the offset past its last one.
    QRect characterRect(int offset) const;
    // The character at a point, or -1 where there is none.
    int offsetAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStyleOptionFrame panel() const;

    QString m_text;
};

} // namespace runtime
