// SPDX-License-Identifier: MIT
#include "canvas/CanvasWidget.h"

#include "canvas/LineCover.h"
#include "canvas/PaintInParts.h"
#include "events/Dispatch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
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

// A rectangle of the widget in device pixels of a surface on which the widget's top-left corner
// falls at `origin`, a fractional position at fractional scale factors: each edge at the device
// pixel nearest its logical position, rounded as Qt rounds the widget's own area.
QRect onSurface(const QRect& logical, QPointF origin, qreal ratio)
{
    const QPointF topLeft = origin + QPointF(logical.topLeft()) * ratio;
    const QPointF bottomRight = origin + QPointF(logical.bottomRight() + QPoint(1, 1)) * ratio;
    return {QPoint(qRound(topLeft.x()), qRound(topLeft.y())),
            QPoint(qRound(bottomRight.x()) - 1, qRound(bottomRight.y()) - 1)};
}

} // namespace

CanvasWidget::CanvasWidget(QWidget* parent, QAccessible::Role role)
    : QWidget(parent)
    , m_accessibleRole(role)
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

QSize CanvasWidget::interiorFor(QSize outer)
{
    return {std::max(0, outer.width() - 2 * BorderWidth),
            std::max(0, outer.height() - 2 * BorderWidth)};
}

QSize CanvasWidget::interiorSize() const
{
    return interiorFor(size());
}

void CanvasWidget::followRatio()
{
    m_ratio = devicePixelRatioF();
}

CanvasWidget::PictureSize CanvasWidget::pictureSizeFor(QSize interior) const
{
    const qreal ratio = m_ratio;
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
    const CanvasLine line{from, to, pen};
    m_picture.record(line);
    const LineCover<int> cover = deviceCover(logicalCover(line), m_picture.ratio());
    const DevicePen ink{cover.width, cover.dotted, pen.pixel, cover.dotPhase};
    markDirty(alongRow(line) ? m_picture.horizontalLine(cover.from, cover.to, cover.first, ink)
                             : m_picture.verticalLine(cover.from, cover.to, cover.first, ink));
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
    // The dirty pixels where the window's backing store shows them, then the logical rectangle
    // whose edges, as Qt rounds them, lie on or beyond every one of them.
    const qreal ratio = devicePixelRatioF();
    const QPoint corner = mapTo(window(), QPoint(0, 0));
    const QRect interior = onSurface(interiorRect(), QPointF(corner) * ratio, ratio);
    const QRect dirty = QRect(interior.topLeft() + QPoint(m_dirty.x, m_dirty.y),
                              QSize(m_dirty.width, m_dirty.height)) &
                        interior;
    m_dirty = {};
    if (dirty.isEmpty()) {
        return;
    }
    const QPoint topLeft(static_cast<int>(std::floor(dirty.left() / ratio)),
                         static_cast<int>(std::floor(dirty.top() / ratio)));
    const QPoint bottomRight(static_cast<int>(std::ceil((dirty.right() + 1) / ratio)),
                             static_cast<int>(std::ceil((dirty.bottom() + 1) / ratio)));
    update(QRect(topLeft - corner, bottomRight - QPoint(1, 1) - corner));
}

void CanvasWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!painter.isActive()) {
        // The window's buffer on the screen could not be had: it would stay black.
        detail::windowOutOfMemory();
        return;
    }
    // Painted in device pixels of the surface, at whole positions: a fill and an image whose
    // edges fall between device pixels would each round them their own way. Qt 6.4 draws such
    // an image with both edges rounded down but fills such a rectangle rounded up, leaving a
    // device row unpainted between them (a black stripe at 1.5); 6.8 stretches the image by
    // that row instead. At whole positions both put every pixel in the same place.
    const QTransform toSurface = painter.deviceTransform();
    painter.setWorldTransform(toSurface.inverted());
    const QPointF origin = toSurface.map(QPointF(0, 0));
    const qreal ratio = toSurface.m11();
    const auto covering = [&](const QRect& logical) {
        return toSurface.mapRect(QRectF(logical)).toAlignedRect();
    };
    const QRect interior = onSurface(interiorRect(), origin, ratio);
    const QRect exposed = covering(event->rect()) & onSurface(rect(), origin, ratio);
    const QColor border =
        hasFocus() ? palette().color(QPalette::Highlight) : palette().color(QPalette::WindowText);
    for (const QRect& edge : QRegion(exposed).subtracted(interior)) {
        painter.fillRect(edge, border);
    }
    const QRect dirty = event->rect() & interiorRect();
    if (!dirty.isEmpty()) {
        paintPicture(painter, covering(paintNow(*this, dirty)) & interior, interior, ratio);
    }
    // A canvas shows the keyboard on its border alone, which leaves the picture as it is; a
    // small swatch, a button, adds a ring just inside the border.
    if (hasFocus() && m_accessibleRole == QAccessible::Button) {
        const QRect inside = onSurface(interiorRect().adjusted(1, 1, -1, -1), origin, ratio);
        for (const QRect& ring : QRegion(exposed & interior).subtracted(inside)) {
            painter.fillRect(ring, palette().color(QPalette::Highlight));
        }
    }
    // In logical pixels: a fill rounds its edges to the nearest device pixels, as above.
    painter.resetTransform();
    paintMarks(painter, interiorRect());
}

void CanvasWidget::paintPicture(QPainter& painter, const QRect& shown, const QRect& interior,
                                qreal ratio)
{
    // Where a larger or denser picture was refused, the last one stays, scaled to the density
    // shown, and the rest is background.
    const qreal scale = ratio / m_picture.ratio();
    const QRect pictured(interior.topLeft(), (QSizeF(m_picture.size()) * scale).toSize());
    for (const QRect& beyond : QRegion(shown) - pictured) {
        painter.fillRect(beyond, QColor::fromRgb(m_background));
    }
    const QRect picture =
        shown.translated(-interior.topLeft()) & QRect(QPoint(0, 0), pictured.size());
    if (picture.isEmpty()) {
        return;
    }
    if (scale != 1.0) {
        painter.drawImage(QRectF(pictured), m_picture.finished());
        return;
    }
    // Rows of one colour not yet written into the picture are filled straight onto the screen:
    // one pass over the memory instead of two.
    for (const CanvasImage::Band& band :
         m_picture.bandsForPaint(picture.top(), picture.bottom() + 1)) {
        const QRect rows(picture.left(), band.top, picture.width(), band.bottom - band.top);
        const QRect target = rows.translated(interior.topLeft());
        if (band.color) {
            painter.fillRect(target, QColor::fromRgb(*band.color));
        } else {
            painter.drawImage(QRectF(target), m_picture.image(), QRectF(rows));
        }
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
    if (event->button() == Qt::LeftButton) {
        m_pressedAt = event->position().toPoint();
    }
    if (mousePressed) {
        mousePressed(event->button(), event->modifiers(),
                     event->position() - QPointF(BorderWidth, BorderWidth));
    }
    event->accept();
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressedAt && (event->buttons() & Qt::LeftButton) && dragged &&
        (event->position().toPoint() - *m_pressedAt).manhattanLength() >=
            QApplication::startDragDistance()) {
        m_pressedAt.reset();
        dragged();
    }
    event->accept();
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressedAt.reset();
    }
    event->accept();
}

bool CanvasWidget::openMenuFromKeyboard()
{
    const QPoint middle = rect().center();
    if (contextMenuPolicy() == Qt::CustomContextMenu) {
        Q_EMIT customContextMenuRequested(middle);
        return true;
    }
    if (m_accessibleActions.empty()) {
        return false;
    }
    // What the mouse's buttons do, as entries the keyboard chooses among.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const NamedAction& action : m_accessibleActions) {
        QObject::connect(menu->addAction(action.description), &QAction::triggered, this,
                         [perform = action.perform] { perform(); });
    }
    menu->popup(mapToGlobal(middle));
    return true;
}

void CanvasWidget::keyPressEvent(QKeyEvent* event)
{
    // The menu keys, as Qt's own widgets take them: the Menu key, and Shift+F10.
    const bool menuKey = (event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier) ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey && openMenuFromKeyboard()) {
        event->accept();
        return;
    }
    if (keyPressed && keyPressed(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace runtime
