// SPDX-License-Identifier: MIT
#pragma once

#include "private/Raster.h"

#include <QImage>
#include <QPointF>

#include <optional>
#include <vector>

namespace runtime {

// A pen in logical pixels.
struct CanvasPen {
    int width = 1;
    bool dotted = false;
    QRgb pixel = 0xFF000000u;
};

// A line as the canvas was asked to draw it, in logical pixels.
struct CanvasLine {
    QPointF from;
    QPointF to;
    CanvasPen pen;
};

// The picture a canvas keeps, in device pixels. It draws exactly what it is told, but as late
// and as row-wise as it can, because passes over the memory are what a redraw costs: a clear,
// or a solid line across a whole row, only records the colour of the rows it covers; vertical
// lines wait and are then written a row at a time. Whatever looks at the pixels asks for them
// finished first.
class CanvasImage {
public:
    // The picture `device` pixels large at `ratio`. A new size keeps what is drawn where both
    // sizes overlap if `keepDrawing`; the rest is `background`. Returns false if what was drawn
    // is gone.
    bool fit(QSize device, qreal ratio, bool keepDrawing, QRgb background);
    QSize size() const { return m_image.size(); }
    qreal ratio() const { return m_ratio; }

    void clear(QRgb pixel);
    // As Raster's lines; each returns the pixels it will have touched.
    PixelRect horizontalLine(int from, int to, int top, const DevicePen& pen);
    PixelRect verticalLine(int from, int to, int left, const DevicePen& pen);

    // Every pixel as drawn.
    const QImage& finished();

    // Rows [top, bottom) for a paint, in bands: rows that are one colour throughout but not yet
    // written in (the paint can fill them), or rows as drawn in the image.
    struct Band {
        int top = 0;
        int bottom = 0;
        std::optional<QRgb> color;
    };
    std::vector<Band> bandsForPaint(int top, int bottom);
    const QImage& image() const { return m_image; }

private:
    // A row whose pixels are as drawn, rather than waiting to be set to one colour. Pixels of
    // the image are opaque, so no colour is 0.
    static constexpr std::uint32_t RowDrawn = 0;

    Raster raster();
    void finishRow(Raster& pixels, int y);
    void writePendingColumns();
    const std::vector<std::uint32_t>& dottedRow(std::uint32_t under, const DevicePen& pen);

    QImage m_image;
    qreal m_ratio = 1.0;
    // For each row: RowDrawn, or the one colour the whole row has but is not yet written in.
    std::vector<std::uint32_t> m_rowColors;

    struct PendingColumns {
        int from = 0;
        int to = 0;
        DevicePen pen;
        std::vector<int> lefts;
    };
    PendingColumns m_pending;

    // A whole row of dots over one colour, copied into each row a dotted line crosses while
    // that row is still that colour throughout.
    struct DottedRow {
        std::uint32_t under = RowDrawn;
        DevicePen pen;
        std::vector<std::uint32_t> pixels;
    };
    DottedRow m_dottedRow;
};

} // namespace runtime
