// SPDX-License-Identifier: MIT
#pragma once

#include "private/CanvasImage.h"
#include "private/Dispatch.h"
#include "private/WidgetAccessible.h"

#include <QAccessible>
#include <QWidget>

#include <functional>
#include <vector>

namespace runtime {

// The widget behind a picture box: a one-pixel border around a picture of the interior, kept
// in device pixels so that lines stay sharp on dense screens. Drawing goes into the picture;
// the screen is updated once the running procedure is over, and a paint copies only what is
// dirty.
class CanvasWidget final : public QWidget, private detail::IdleWork {
public:
    static constexpr int BorderWidth = 1;

    explicit CanvasWidget(QWidget* parent);
    ~CanvasWidget() override;

    // In logical pixels, never negative.
    QSize interiorSize() const;

    QRgb background() const { return m_background; }
    void setBackground(QRgb pixel) { m_background = pixel; }
    bool keepsDrawing() const { return m_keepsDrawing; }
    void setKeepsDrawing(bool keep) { m_keepsDrawing = keep; }

    void clear();
    // A horizontal or vertical line; positions in logical pixels of the interior.
    void drawLine(QPointF from, QPointF to, const CanvasPen& pen);

    // Small triangles in the interior's corners, over the picture and inside the focus ring.
    void setCornerMarks(bool topLeft, bool bottomRight);
    bool marksTopLeft() const { return m_markTopLeft; }
    bool marksBottomRight() const { return m_markBottomRight; }

    QAccessible::Role accessibleRole() const { return m_accessibleRole; }
    void setAccessibleRole(QAccessible::Role role) { m_accessibleRole = role; }
    std::vector<NamedAction>& accessibleActions() { return m_accessibleActions; }

    // The interior as drawn so far. Holding a copy while drawing goes on makes the next
    // drawing copy the whole image.
    const QImage& image();
    // The lines drawn since the picture was last cleared, as they were asked for: the same
    // drawing for targets that are not pixels.
    const std::vector<CanvasLine>& lines() const { return m_lines; }

    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPointF)> mousePressed;
    // Returns whether the key was taken.
    std::function<bool(int key, Qt::KeyboardModifiers)> keyPressed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void runAtIdle() override;
    // Keeps the picture the size of the interior at the current device pixel ratio.
    void fitPicture();
    void markDirty(const PixelRect& devicePixels);
    void paintMarks(QPainter& painter, const QRect& interior) const;

    CanvasImage m_picture;
    std::vector<CanvasLine> m_lines;
    QRgb m_background = 0xFFFFFFFFu;
    bool m_keepsDrawing = false;
    // Device pixels of the picture drawn since the last screen update.
    PixelRect m_dirty;
    bool m_updateQueued = false;
    bool m_markTopLeft = false;
    bool m_markBottomRight = false;
    QAccessible::Role m_accessibleRole = QAccessible::Canvas;
    std::vector<NamedAction> m_accessibleActions;
};

} // namespace runtime
