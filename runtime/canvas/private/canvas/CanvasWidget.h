// SPDX-License-Identifier: MIT
#pragma once

#include "canvas/CanvasImage.h"
#include "canvas/NamedAction.h"
#include "events/ProcedureScope.h"

#include <QAccessible>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace runtime {

// The widget behind a picture box: a one-pixel border around a picture of the interior, kept
// in device pixels so that lines stay sharp on dense screens. Drawing goes into the picture;
// the screen is updated once the running procedure is over, and a paint copies only what is
// dirty. On the screen each edge of the widget and of its interior lies at the device pixel
// nearest its logical position, rounded as Qt rounds the widget's own area; the border is what
// lies between, and the interior shows the picture from its top-left corner, device pixel for
// device pixel.
class CanvasWidget final : public QWidget, private detail::IdleWork {
    Q_OBJECT

public:
    static constexpr int BorderWidth = 1;

    // The role assistive technology sees, fixed before anything can ask for it.
    CanvasWidget(QWidget* parent, QAccessible::Role role);
    ~CanvasWidget() override;

    // In logical pixels, never negative.
    QSize interiorSize() const;
    QRect interiorRect() const { return {QPoint(BorderWidth, BorderWidth), interiorSize()}; }

    // Keeps the picture the size of the interior at the current device pixel ratio, unless that
    // very picture was refused before: the canvas then keeps the picture it has, and only a new
    // size tries again. False if the picture is not the interior's.
    bool fitPicture();
    // Makes the picture for a new outer size, before the widget takes that size. False, with
    // the picture as it was, if it is beyond the ceiling or its memory cannot be had.
    bool fitPictureTo(QSize outer);
    // Fits the picture, then tells whether there is one to draw on: the interior's, or the last
    // one it had. False for an interior that has never had one.
    bool hasPicture();

    QRgb background() const { return m_background; }
    void setBackground(QRgb pixel) { m_background = pixel; }
    bool keepsDrawing() const { return m_keepsDrawing; }
    void setKeepsDrawing(bool keep) { m_keepsDrawing = keep; }

    // Looks the device pixel ratio up again: on showing, and when the window tells of a new
    // one. Looking it up goes through the screen, too slow for every line.
    void followRatio();

    // On the picture as it is: hasPicture() fits it first.
    void clear();
    // A horizontal or vertical line; positions in logical pixels of the interior.
    void drawLine(QPointF from, QPointF to, const CanvasPen& pen);

    // Small triangles in the interior's corners, over the picture and inside the focus ring.
    void setCornerMarks(bool topLeft, bool bottomRight);
    bool marksTopLeft() const { return m_markTopLeft; }
    bool marksBottomRight() const { return m_markBottomRight; }

    QAccessible::Role accessibleRole() const { return m_accessibleRole; }
    std::vector<NamedAction>& accessibleActions() { return m_accessibleActions; }

    // The interior as drawn so far. Holding a copy while drawing goes on makes the next
    // drawing copy the whole image.
    const QImage& image();
    // The lines drawn since the picture was last cleared, as they were asked for.
    const std::vector<CanvasLine>& lines() const { return m_picture.lines(); }

    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPointF)> mousePressed;
    // Returns whether the key was taken.
    std::function<bool(int key, Qt::KeyboardModifiers)> keyPressed;
    // The left button held down and moved past the desktop's drag distance; once a press.
    std::function<void()> dragged;

    // On the Menu key or Shift+F10: the widget's own menu where it has one, else a menu of its
    // actions (a swatch's two uses). Returns whether a menu opened.
    bool openMenuFromKeyboard();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void runAtIdle() override;
    // The device pixels `shown` of the interior, which lies at `interior` on the painter's
    // surface of `ratio`, from the picture.
    void paintPicture(QPainter& painter, const QRect& shown, const QRect& interior, qreal ratio);
    static QSize interiorFor(QSize outer);
    void markDirty(const PixelRect& devicePixels);
    void paintMarks(QPainter& painter, const QRect& interior) const;

    struct PictureSize {
        QSize device;
        qreal ratio = 1.0;
        bool operator==(const PictureSize&) const = default;
    };
    PictureSize pictureSizeFor(QSize interior) const;
    bool fit(const PictureSize& wanted);

    CanvasImage m_picture;
    qreal m_ratio = 1.0;
    // The last picture whose allocation failed, not tried again until the size changes.
    std::optional<PictureSize> m_refused;
    QRgb m_background = 0xFFFFFFFFu;
    bool m_keepsDrawing = false;
    // Device pixels of the picture drawn since the last screen update.
    PixelRect m_dirty;
    bool m_updateQueued = false;
    bool m_markTopLeft = false;
    bool m_markBottomRight = false;
    // Where the left button went down, until a drag starts or it is let go.
    std::optional<QPoint> m_pressedAt;
    QAccessible::Role m_accessibleRole = QAccessible::Canvas;
    std::vector<NamedAction> m_accessibleActions;
};

} // namespace runtime
