// SPDX-License-Identifier: MIT
#include "private/CanvasWidget.h"

#include "private/LineCover.h"
#include "private/PaintInParts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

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

QSize CanvasWidget::interiorFor(QSize outer)
{
    return {std::max(0, outer.width() - 2 * BorderWidth),
            std::max(0, outer.height() - 2 * BorderWidth)};
}

QSize CanvasWidget::interiorSize() const
{
    return interiorFor(size());
}

CanvasWidget::PictureSize CanvasWidget::pictureSizeFor(QSize interior) const
{
    const qreal ratio = devicePixelRatioF();
    // Far beyond the ceiling, which refuses it, rather than overflowing.
    const auto device = [ratio](int logical) {
        return static_cast<int>(std::min(std::ceil(logical * ratio), LargestDeviceCoordinate));
    };
    return {{device(interior.width()), device(interior.height())}, ratio};
}

bool CanvasWidget::fit(const PictureSize& wanted)
{
    if (!m_picture.fit(wanted.device, wanted.ratio, m_keepsDrawing, m_background)) {
        m_refused = wanted;
        return false;
    }
    m_refused.reset();
    return true;
}

bool CanvasWidget::fitPicture()
{
    const PictureSize wanted = pictureSizeFor(interiorSize());
    return m_refused != wanted && fit(wanted);
}

bool CanvasWidget::fitPictureTo(QSize outer)
{
    return fit(pictureSizeFor(interiorFor(outer)));
}

bool CanvasWidget::hasPicture()
{
    return fitPicture() || !m_picture.size().isEmpty() || interiorSize().isEmpty();
}

const QImage& CanvasWidget::image()
{
    fitPicture();
    return m_picture.finished();
}

void CanvasWidget::clear()
{
    m_picture.clear(m_background);
    markDirty({0, 0, m_picture.size().width(), m_picture.size().height()});
}

void CanvasWidget::drawLine(QPointF from, QPointF to, const CanvasPen& pen)
{
    if (m_picture.size().isEmpty()) {
        return;
    }
    m_picture.record({from, to, pen});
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
    paintPicture(painter, exposed & interior);
    paintMarks(painter, interior);
    if (hasFocus()) {
        // A ring just inside the border, so that a small swatch shows it has the keyboard.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.drawRect(interior.adjusted(0, 0, -1, -1));
    }
}

void CanvasWidget::paintPicture(QPainter& painter, QRect dirty)
{
    if (dirty.isEmpty()) {
        return;
    }
    dirty = paintNow(*this, dirty);
    const qreal ratio = m_picture.ratio();
    // Where a larger picture was refused, the last one stays and the rest is background.
    const QRect pictured(BorderWidth, BorderWidth, qRound(m_picture.size().width() / ratio),
                         qRound(m_picture.size().height() / ratio));
    const QRect drawn = dirty & pictured;
    for (const QRect& beyond : QRegion(dirty) - pictured) {
        painter.fillRect(beyond, QColor::fromRgb(m_background));
    }
    if (drawn.isEmpty()) {
        return;
    }
    // Rows of one colour not yet written into the picture are filled straight onto the screen:
    // one pass over the memory instead of two.
    const qreal left = (drawn.x() - BorderWidth) * ratio;
    const qreal width = drawn.width() * ratio;
    for (const CanvasImage::Band& band : m_picture.bandsForPaint(
             static_cast<int>(std::floor((drawn.y() - BorderWidth) * ratio)),
             static_cast<int>(std::ceil((drawn.bottom() + 1 - BorderWidth) * ratio)))) {
        const QRectF target(drawn.x(), BorderWidth + band.top / ratio, drawn.width(),
                            (band.bottom - band.top) / ratio);
        if (band.color) {
            painter.fillRect(target, QColor::fromRgb(*band.color));
        } else {
            painter.drawImage(target, m_picture.image(),
                              QRectF(left, band.top, width, band.bottom - band.top));
        }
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
