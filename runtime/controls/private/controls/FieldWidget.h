// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QStyleOptionFrame;

namespace runtime {

// The widget behind a locked text field: a line edit's sunken panel with text that only the
// program writes. The text never scrolls: where it is too wide for the usual margin it moves
// into the margin, and where it is too wide even then (in a face wider than the stored font's)
// its letters are narrowed, so that the whole of it stays in view inside the frame. As in any
// read-only field its text can be selected, with the mouse or the keyboard, and copied.
//
// Not a read-only QLineEdit: one was tried, with its font fitted to its line so that it never
// scrolled, and it showed the text whole, but a screen reader heard it differently. On Qt 6.4 a
// new text moves its caret to the end before the text is told to have changed, and to the start
// after (two caret moves where the field has none or one); reaching it by Tab selects all without
// telling the caret's move. The accessible interface stays ours either way: Qt's for a line edit
// is in its private headers.
class FieldWidget final : public QWidget {
public:
    explicit FieldWidget(QWidget* parent);

    QString text() const { return m_text; }
    // A new text drops the selection, as a line edit's does.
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

    // The selection runs from the anchor to the caret, either way round; the caret is not drawn.
    int caret() const { return m_caret; }
    int selectionStart() const { return std::min(m_anchor, m_caret); }
    int selectionEnd() const { return std::max(m_anchor, m_caret); }
    bool hasSelection() const { return m_anchor != m_caret; }
    QString selectedText() const;
    // Offsets are clamped to the text.
    void select(int anchor, int caret);
    void copy() const;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QStyleOptionFrame panel() const;
    // The gap between characters nearest a point across the text.
    int boundaryAt(int x) const;
    // Whether the field answers the key itself, before any window shortcut.
    static bool ownKey(const QKeyEvent& key);
    void fitText();
    // Tells assistive technology of a new selection or caret.
    void tellSelection(bool selectionChanged, bool caretMoved);

    QString m_text;
    // The field's font, fitted to the text.
    QFont m_textFont;
    int m_anchor = 0;
    int m_caret = 0;
};

} // namespace runtime
