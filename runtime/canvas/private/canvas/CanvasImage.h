// SPDX-License-Identifier: MIT
#pragma once

#include "canvas/LineCover.h"
#include "canvas/Raster.h"

#include <QImage>
#include <QPointF>

#include <cstdint>
#include <functional>
#include <limits>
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

// Along a row, or else down a column: the canvas draws no other lines.
inline bool alongRow(const CanvasLine& line)
{
    return line.from.y() == line.to.y();
}

// What the line covers, in logical pixels.
inline LineCover<double> logicalCover(const CanvasLine& line)
{
    return alongRow(line) ? logicalCover(line.from.y(), line.from.x(), line.to.x(), line.pen.width,
                                         line.pen.dotted)
                          : logicalCover(line.from.x(), line.from.y(), line.to.y(), line.pen.width,
                                         line.pen.dotted);
}

// The picture a canvas keeps, in device pixels. It draws exactly what it is told, but as late
// and as row-wise as it can, because passes over the memory are what a redraw costs: a clear,
// or a solid line across a whole row, only records the colour of the rows it covers; vertical
// lines wait and are then written a row at a time. Whatever looks at the pixels asks for them
// finished first. Beside the pixels it keeps the lines as they were asked for, for as long as
// the pixels hold them: the same drawing for targets that are not pixels.
class CanvasImage {
public:
    // The largest picture, in device pixels: 16384 x 16384, 1 GiB at 4 bytes a pixel, on top of
    // the window's own buffer of about the same size. No real screen setup comes near it (a
    // window across four 8K screens is half of it), and no side may pass what an X window can
    // have.
    static constexpr std::int64_t MostPixels = std::int64_t{16384} * 16384;
    static constexpr int LongestSide = std::numeric_limits<std::int16_t>::max();
    static bool withinCeiling(QSize device);

    // The picture `device` pixels large at `ratio`. A new size keeps what is drawn where both
    // sizes overlap if `keepDrawing`; the rest is `background`. False, with the picture as it
    // was, if the size is beyond the ceiling (nothing is allocated then) or its memory cannot
    // be had.
    [[nodiscard]] bool fit(QSize device, qreal ratio, bool keepDrawing, QRgb background);
    QSize size() const { return m_image.size(); }
    qreal ratio() const { return m_ratio; }

    void clear(QRgb pixel);
    // A line as asked for, which the same line in device pixels draws.
    void record(const CanvasLine& line) { m_lines.push_back(line); }
    const std::vector<CanvasLine>& lines() const { return m_lines; }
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
    // A row of m_dottedRow's pixels, not yet written in.
    static constexpr std::uint32_t RowDotted = 1;

    Raster raster();
    // Streamed for a picture too large to stay in the cache, cached for a smaller one.
    RowStore rowStore() const;
    // Writes a row that waits for its pixels; streamed, as for a large picture.
    void finishRow(Raster& pixels, int y, RowStore store = RowStore::Cached);
    // Writes into row `y` of `pixels` what a row waiting as `color` (RowDotted or a colour)
    // holds; nothing for RowDrawn.
    void writeWaiting(Raster& pixels, int y, std::uint32_t color, RowStore store) const;
    // Writes the waiting vertical lines into the rows above `bottom`; the rest wait on.
    void writePendingColumns(int bottom = std::numeric_limits<int>::max());
    void makeDottedRow(std::uint32_t under, const DevicePen& pen);

    QImage m_image;
    qreal m_ratio = 1.0;
    // For each row: RowDrawn, RowDotted, or the one colour the whole row has but is not yet
    // written in.
    std::vector<std::uint32_t> m_rowColors;
    std::vector<CanvasLine> m_lines;

    struct PendingColumns {
        int from = 0;
        int to = 0;
        DevicePen pen;
        std::vector<int> lefts;
    };
    PendingColumns m_pending;

    // A whole row of dots over one colour, for each row a dotted line crosses while that row
    // is still that colour throughout: made once, written into those rows when they are.
    struct DottedRow {
        std::uint32_t under = RowDrawn;
        DevicePen pen;
        std::vector<std::uint32_t> pixels;
    };
    DottedRow m_dottedRow;
};

// Asked before each allocation of a picture, with its size in device pixels; false makes the
// allocation fail as if memory had run out. Set by the tests, through the seam.
void setPictureAllocationHook(std::function<bool(QSize device)> hook);

} // namespace runtime
