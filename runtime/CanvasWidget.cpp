// SPDX-License-Identifier: MIT
#include "private/CanvasWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace runtime {

namespace {

// The legs of a corner mark, in logical pixels.
constexpr int MarkSize = 5;

// Far beyond any image, small enough to stay exact in an int after scaling.
constexpr double LargestDeviceCoordinate = 1 << 24;

// To the nearest device pixel, halves away from zero.
int toDevice(qreal logical, qreal ratio)
{
    const double scaled =
        std::clamp(logical * ratio, -LargestDeviceCoordinate, LargestDeviceCoordinate);
    return static_cast<int>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

} // namespace

CanvasWidget::CanvasWidget(QWidget* parent)
    : QWidget(parent)
{
    // Every paint covers its whole rectangle from the image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    followRatio();
}

CanvasWidget::~CanvasWidget()
{
    detail::cancelAtIdle(*this);
}

QSize CanvasWidget::interiorSize() const
{
    return {std::max(0, width() - 2 * BorderWidth), std::max(0, height() - 2 * BorderWidth)};
}

void CanvasWidget::followRatio()
{
    m_ratio = devicePixelRatioF();
}

void CanvasWidget::fitPicture()
{
    const qreal ratio = m_ratio;
    const QSize interior = interiorSize();
    const QSize device(static_cast<int>(std::ceil(interior.width() * ratio)),
                       static_cast<int>(std::ceil(interior.height() * ratio)));
    m_picture.fit(device, ratio, m_keepsDrawing, m_background);
}

const QImage& CanvasWidget::image()
{
    fitPicture();
    return m_picture.finished();
}

void CanvasWidget::clear()
{
    fitPicture();
    m_picture.clear(m_background);
    markDirty({0, 0, m_picture.size().width(), m_picture.size().height()});
}

void CanvasWidget::drawLine(QPointF from, QPointF to, const CanvasPen& pen)
{
    fitPicture();
    if (m_picture.size().isEmpty()) {
        return;
    }
    const qreal ratio = m_picture.ratio();
    const int x1 = toDevice(from.x(), ratio);
    const int y1 = toDevice(from.y(), ratio);
    const int x2 = toDevice(to.x(), ratio);
    const int y2 = toDevice(to.y(), ratio);
    // A line covers the same logical pixels at every density: those from its position less
    // half its width (the extra one of an even width before it), as many as its width. Dots
    // are placed the same way, one of them on the origin.
    const auto firstCovered = [&](qreal at) { return toDevice(at - pen.width / 2, ratio); };
    const DevicePen devicePen{std::max(1, toDevice(pen.width, ratio)), pen.dotted, pen.pixel,
                              firstCovered(0)};
    if (y1 == y2) {
        markDirty(m_picture.horizontalLine(x1, x2, firstCovered(from.y()), devicePen));
    } else {
        markDirty(m_picture.verticalLine(y1, y2, firstCovered(from.x()), devicePen));
    }
}

void CanvasWidget::markDirty(const PixelRect& devicePixels)
{
    if (devicePixels.isEmpty()) {
        return;
    }
    m_dirty = united(m_dirty, devicePixels);
    if (!detail::insideProcedure()) {
        runAtIdle();
    } else if (!m_updateQueued) {
        m_updateQueued = true;
        detail::queueAtIdle(*this);
    }
}

void CanvasWidget::runAtIdle()
{
    m_updateQueued = false;
    if (m_dirty.isEmpty()) {
        return;
    }
    const qreal ratio = m_picture.ratio();
    const int left = static_cast<int>(std::floor(m_dirty.x / ratio));
    const int top = static_cast<int>(std::floor(m_dirty.y / ratio));
    const int right = static_cast<int>(std::ceil((m_dirty.x + m_dirty.width) / ratio));
    const int bottom = static_cast<int>(std::ceil((m_dirty.y + m_dirty.height) / ratio));
    update(QRect(left, top, right - left, bottom - top).translated(BorderWidth, BorderWidth));
    m_dirty = {};
}

void CanvasWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    const QRect interior(QPoint(BorderWidth, BorderWidth), interiorSize());
    const QColor border =
        hasFocus() ? palette().color(QPalette::Highlight) : palette().color(QPalette::WindowText);
    for (const QRect& edge :
         {QRect(0, 0, width(), BorderWidth), QRect(0, height() - BorderWidth, width(), BorderWidth),
          QRect(0, 0, BorderWidth, height()),
          QRect(width() - BorderWidth, 0, BorderWidth, height())}) {
        if (edge.intersects(exposed)) {
            painter.fillRect(edge & exposed, border);
        }
    }
    const QRect dirty = exposed & interior;
    if (dirty.isEmpty() || m_picture.size().isEmpty()) {
        return;
    }
    // Rows of one colour not yet written into the picture are filled straight onto the screen:
    // one pass over the memory instead of two.
    const qreal ratio = m_picture.ratio();
    const qreal left = (dirty.x() - BorderWidth) * ratio;
    const qreal width = dirty.width() * ratio;
    for (const CanvasImage::Band& band : m_picture.bandsForPaint(
             static_cast<int>(std::floor((dirty.y() - BorderWidth) * ratio)),
             static_cast<int>(std::ceil((dirty.bottom() + 1 - BorderWidth) * ratio)))) {
        const QRectF target(dirty.x(), BorderWidth + band.top / ratio, dirty.width(),
                            (band.bottom - band.top) / ratio);
        if (band.color) {
            painter.fillRect(target, QColor::fromRgb(*band.color));
        } else {
            painter.drawImage(target, m_picture.image(),
                              QRectF(left, band.top, width, band.bottom - band.top));
        }
    }
    paintMarks(painter, interior);
    if (hasFocus()) {
        // A ring just inside the border, so that a small swatch shows it has the keyboard.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.drawRect(interior.adjusted(0, 0, -1, -1));
    }
}

void CanvasWidget::showEvent(QShowEvent* event)
{
    // Hidden, the window may have gone to another screen.
    followRatio();
    QWidget::showEvent(event);
}

void CanvasWidget::setCornerMarks(bool topLeft, bool bottomRight)
{
    if (topLeft == m_markTopLeft && bottomRight == m_markBottomRight) {
        return;
    }
    m_markTopLeft = topLeft;
    m_markBottomRight = bottomRight;
    update();
}

void CanvasWidget::paintMarks(QPainter& painter, const QRect& interior) const
{
    // Inside the focus ring, so that the two never meet.
    const QRect inside = interior.adjusted(1, 1, -1, -1);
    if ((!m_markTopLeft && !m_markBottomRight) || inside.width() < MarkSize ||
        inside.height() < MarkSize) {
        return;
    }
    const QColor mark = qGray(m_background) >= 128 ? Qt::black : Qt::white;
    // A row at a time: the same pixels at every scale factor's rounding.
    for (int row = 0; row < MarkSize; ++row) {
        const int length = MarkSize - row;
        if (m_markTopLeft) {
            painter.fillRect(inside.left(), inside.top() + row, length, 1, mark);
        }
        if (m_markBottomRight) {
            painter.fillRect(inside.right() + 1 - length, inside.bottom() - row, length, 1, mark);
        }
    }
}

void CanvasWidget::resizeEvent(QResizeEvent* event)
{
    fitPicture();
    QWidget::resizeEvent(event);
}

void CanvasWidget::mousePressEvent(QMouseEvent* event)
{
    if (mousePressed) {
        mousePressed(event->button(), event->modifiers(),
                     event->position() - QPointF(BorderWidth, BorderWidth));
    }
    event->accept();
}

void CanvasWidget::keyPressEvent(QKeyEvent* event)
{
    if (keyPressed && keyPressed(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CanvasWidget::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void CanvasWidget::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

} // namespace runtime
