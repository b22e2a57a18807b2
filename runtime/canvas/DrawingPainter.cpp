// SPDX-License-Identifier: MIT
#include "canvas/DrawingPainter.h"

#include "canvas/LineCover.h"

#include <QPainter>

#include <cmath>

namespace runtime {

namespace {

void paintCover(QPainter& painter, const LineCover<double>& cover, Qt::Orientation orientation,
                const QColor& color)
{
    const auto place = [orientation](double along, double across) {
        return orientation == Qt::Horizontal ? QPointF(along, across) : QPointF(across, along);
    };
    if (cover.from >= cover.to) {
        return;
    }
    if (!cover.dotted) {
        painter.fillRect(
            QRectF(place(cover.from, cover.first), place(cover.to, cover.first + cover.width)),
            color);
        return;
    }
    // The dots as one dashed stroke down the middle of the line, however many there are: dashes
    // and gaps as long as the pen is wide, the pattern started where it stands at `from`.
    const double period = 2 * cover.width;
    const double intoPeriod =
        cover.from - cover.dotPhase - std::floor((cover.from - cover.dotPhase) / period) * period;
    QPen dots(color);
    dots.setWidthF(cover.width);
    dots.setCapStyle(Qt::FlatCap);
    dots.setDashPattern({1.0, 1.0});
    dots.setDashOffset(intoPeriod / cover.width);
    painter.setPen(dots);
    const double middle = cover.first + cover.width / 2;
    painter.drawLine(place(cover.from, middle), place(cover.to, middle));
}

} // namespace

void paintDrawing(QPainter& painter, QSizeF size, QRgb background,
                  const std::vector<CanvasLine>& lines)
{
    const QRectF area(QPointF(0, 0), size);
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.fillRect(area, QColor::fromRgb(background));
    for (const CanvasLine& line : lines) {
        paintCover(painter, logicalCover(line), alongRow(line) ? Qt::Horizontal : Qt::Vertical,
                   QColor::fromRgb(line.pen.pixel));
    }
    painter.restore();
}

} // namespace runtime
