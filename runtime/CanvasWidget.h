#pragma once

#include "runtime/Dispatch.h"
#include "runtime/Raster.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace runtime {

// A pen in logical pixels; the canvas turns it into device pixels.
struct CanvasPen {
    int width = 1;
    bool dotted = false;
    QRgb pixel = 0xFF000000u;
};

// The widget behind a picture box: a one-pixel border around an image of the interior, kept in
// device pixels so that lines stay sharp on dense screens. Drawing goes into the image; the
// screen is updated once the running procedure is over, and a paint copies only what is dirty.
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
    // Positions in logical pixels of the interior.
    void drawLine(QPointF from, QPointF to, const CanvasPen& pen);

    // The interior as drawn so far, for tests and benchmarks. Holding a copy while drawing
    // goes on makes the next drawing copy the whole image.
    const QImage& image() const { return m_image; }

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
    // Keeps the image the size of the interior at the current device pixel ratio.
    void fitImage();
    Raster raster();
    void markDirty(const PixelRect& devicePixels);

    QImage m_image;
    qreal m_imageRatio = 1.0;
    QRgb m_background = 0xFFFFFFFFu;
    bool m_keepsDrawing = false;
    // Logical pixels of the interior drawn since the last screen update.
    QRect m_dirty;
};

} // namespace runtime
