#include "runtime/CanvasWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace runtime {

namespace {

// Far beyond any image, small enough to stay exact in an int after scaling.
constexpr double LargestDeviceCoordinate = 1 << 24;

int toDevice(qreal logical, qreal ratio)
{
    const double scaled =
        std::clamp(logical * ratio, -LargestDeviceCoordinate, LargestDeviceCoordinate);
    return static_cast<int>(std::lround(scaled));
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

void CanvasWidget::fitImage()
{
    const qreal ratio = devicePixelRatioF();
    const QSize interior = interiorSize();
    const QSize device(static_cast<int>(std::ceil(interior.width() * ratio)),
                       static_cast<int>(std::ceil(interior.height() * ratio)));
    if (m_image.size() == device && m_imageRatio == ratio) {
        return;
    }
    QImage fitted;
    if (!device.isEmpty()) {
        fitted = QImage(device, QImage::Format_RGB32);
        fitted.setDevicePixelRatio(ratio);
        Raster(reinterpret_cast<std::uint32_t*>(fitted.bits()), device.width(), device.height(),
               fitted.bytesPerLine() / 4)
            .fill(m_background);
        if (m_keepsDrawing && !m_image.isNull() && m_imageRatio == ratio) {
            const int rows = std::min(m_image.height(), fitted.height());
            const auto bytes =
                static_cast<std::size_t>(std::min(m_image.width(), fitted.width())) * 4;
            for (int y = 0; y < rows; ++y) {
                std::memcpy(fitted.scanLine(y), m_image.constScanLine(y), bytes);
            }
        }
    }
    m_image = std::move(fitted);
    m_imageRatio = ratio;
}

Raster CanvasWidget::raster()
{
    fitImage();
    if (m_image.isNull()) {
        return {nullptr, 0, 0, 0};
    }
    return {reinterpret_cast<std::uint32_t*>(m_image.bits()), m_image.width(), m_image.height(),
            m_image.bytesPerLine() / 4};
}

void CanvasWidget::clear()
{
    Raster pixels = raster();
    pixels.fill(m_background);
    markDirty({0, 0, pixels.width(), pixels.height()});
}

void CanvasWidget::drawLine(QPointF from, QPointF to, const CanvasPen& pen)
{
    Raster pixels = raster();
    if (pixels.width() == 0 || pixels.height() == 0) {
        return;
    }
    const qreal ratio = m_imageRatio;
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
        markDirty(pixels.horizontalLine(x1, x2, firstCovered(from.y()), devicePen));
        return;
    }
    if (x1 == x2) {
        markDirty(pixels.verticalLine(y1, y2, firstCovered(from.x()), devicePen));
        return;
    }
    // Slanted lines are rare; the painter lives only for this one line.
    QPainter painter(&m_image);
    QPen slanted{QColor::fromRgb(pen.pixel)};
    slanted.setWidth(pen.width);
    slanted.setCapStyle(Qt::FlatCap);
    if (pen.dotted) {
        slanted.setDashPattern({1.0, 1.0});
    }
    painter.setPen(slanted);
    painter.drawLine(from, to);
    painter.end();
    const QRect reach = QRectF(from, to)
                            .normalized()
                            .adjusted(-pen.width, -pen.width, pen.width, pen.width)
                            .toAlignedRect();
    markDirty({toDevice(reach.x(), ratio), toDevice(reach.y(), ratio),
               toDevice(reach.width(), ratio), toDevice(reach.height(), ratio)});
}

void CanvasWidget::markDirty(const PixelRect& devicePixels)
{
    if (devicePixels.isEmpty()) {
        return;
    }
    const qreal ratio = m_imageRatio;
    const int left = static_cast<int>(std::floor(devicePixels.x / ratio));
    const int top = static_cast<int>(std::floor(devicePixels.y / ratio));
    const int right = static_cast<int>(std::ceil((devicePixels.x + devicePixels.width) / ratio));
    const int bottom = static_cast<int>(std::ceil((devicePixels.y + devicePixels.height) / ratio));
    m_dirty |= QRect(left, top, right - left, bottom - top);
    if (detail::insideProcedure()) {
        detail::queueAtIdle(*this);
    } else {
        runAtIdle();
    }
}

void CanvasWidget::runAtIdle()
{
    if (!m_dirty.isEmpty()) {
        update(m_dirty.translated(BorderWidth, BorderWidth));
        m_dirty = QRect();
    }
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
    if (dirty.isEmpty() || m_image.isNull()) {
        return;
    }
    const qreal ratio = m_image.devicePixelRatio();
    const QRectF source((dirty.x() - BorderWidth) * ratio, (dirty.y() - BorderWidth) * ratio,
                        dirty.width() * ratio, dirty.height() * ratio);
    painter.drawImage(QRectF(dirty), m_image, source);
    if (hasFocus()) {
        // A ring just inside the border, so that a small swatch shows it has the keyboard.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.drawRect(interior.adjusted(0, 0, -1, -1));
    }
}

void CanvasWidget::resizeEvent(QResizeEvent* event)
{
    fitImage();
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
