// SPDX-License-Identifier: MIT
#include "private/CanvasWidget.h"

#include "private/LineCover.h"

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

DevicePen devicePen(const LineCover<int>& cover, QRgb pixel)
{
    return {cover.width, cover.dotted, pixel, cover.dotPhase};
}

} // namespace

CanvasWidget::CanvasWidget(QWidget* parent)
    : QWidget(parent)
{
    // Every paint covers its whole rectangle from the image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

CanvasWidget::~CanvasWidget()
{
    detail::cancelAtIdle(*this);
}

QSize CanvasWidget::interiorSize() const
{
    return {std::max(0, width() - 2 * BorderWidth), std::max(0, height() - 2 * BorderWidth)};
}

void CanvasWidget::fitPicture()
{
    const qreal ratio = devicePixelRatioF();
    const QSize interior = interiorSize();
    const QSize device(static_cast<int>(std::ceil(interior.width() * ratio)),
                       static_cast<int>(std::ceil(interior.height() * ratio)));
    if (!m_picture.fit(device, ratio, m_keepsDrawing, m_background)) {
        m_lines.clear();
    }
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
    m_lines.clear();
    markDirty({0, 0, m_picture.size().width(), m_picture.size().height()});
}

void CanvasWidget::drawLine(QPointF from, QPointF to, const CanvasPen& pen)
{
    fitPicture();
    if (m_picture.size().isEmpty()) {
        return;
    }
    m_lines.push_back({from, to, pen});
    const qreal ratio = m_picture.ratio();
    // Along a row or down a column: the run-time draws no other lines.
    if (from.y() == to.y()) {
        const LineCover<int> cover =
            deviceCover(logicalCover(from.y(), from.x(), to.x(), pen.width, pen.dotted), ratio);
        markDirty(m_picture.horizontalLine(cover.from, cover.to, cover.first,
                                           devicePen(cover, pen.pixel)));
    } else {
        const LineCover<int> cover =
            deviceCover(logicalCover(from.x(), from.y(), to.y(), pen.width, pen.dotted), ratio);
        markDirty(
            m_picture.verticalLine(cover.from, cover.to, cover.first, devicePen(cover, pen.pixel)));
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
