// SPDX-License-Identifier: MIT
#include "canvas/CanvasImage.h"

#include "runtime/Units.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace runtime {

namespace {

constexpr std::uint32_t Opaque = 0xFF000000u;
constexpr double MetresPerInch = 0.0254;
// Bytes beyond what the caches keep for one core: a 3840 x 2160 picture is twice as many.
constexpr qsizetype LargePicture = 16 << 20;

std::function<bool(QSize)>& allocationHook()
{
    static std::function<bool(QSize)> hook;
    return hook;
}

void releasePixels(void* pixels)
{
    std::free(pixels);
}

// Not filled: every row starts out waiting for its colour. Null if the memory cannot be had;
// Qt's own allocation would say so on the terminal.
QImage allocatePicture(QSize device)
{
    if (allocationHook() && !allocationHook()(device)) {
        return {};
    }
    const auto bytesPerLine = static_cast<qsizetype>(device.width()) * 4;
    void* pixels = std::malloc(static_cast<std::size_t>(bytesPerLine) *
                               static_cast<std::size_t>(device.height()));
    if (pixels == nullptr) {
        return {};
    }
    return {static_cast<uchar*>(pixels), device.width(), device.height(), bytesPerLine,
            QImage::Format_RGB32,        releasePixels,  pixels};
}

} // namespace

void setPictureAllocationHook(std::function<bool(QSize device)> hook)
{
    allocationHook() = std::move(hook);
}

bool CanvasImage::withinCeiling(QSize device)
{
    return device.width() <= LongestSide && device.height() <= LongestSide &&
           std::int64_t{device.width()} * device.height() <= MostPixels;
}

Raster CanvasImage::raster()
{
    if (m_image.isNull()) {
        return {nullptr, 0, 0, 0};
    }
    return {reinterpret_cast<std::uint32_t*>(m_image.bits()), m_image.width(), m_image.height(),
            m_image.bytesPerLine() / static_cast<int>(sizeof(std::uint32_t))};
}

bool CanvasImage::fit(QSize device, qreal ratio, bool keepDrawing, QRgb background)
{
    if (m_image.size() == device && m_ratio == ratio) {
        return true;
    }
    if (!withinCeiling(device)) {
        return false;
    }
    const std::uint32_t backgroundPixel = background | Opaque;
    bool kept = false;
    QImage fitted;
    std::vector<std::uint32_t> rowColors;
    if (!device.isEmpty()) {
        fitted = allocatePicture(device);
        if (fitted.isNull()) {
            return false;
        }
        fitted.setDevicePixelRatio(ratio);
        // Its physical size is the canvas's: 96 logical pixels to the inch.
        const int dotsPerMetre = qRound(PixelsPerInch * ratio / MetresPerInch);
        fitted.setDotsPerMeterX(dotsPerMetre);
        fitted.setDotsPerMeterY(dotsPerMetre);
        try {
            rowColors.assign(static_cast<std::size_t>(device.height()), backgroundPixel);
        } catch (const std::bad_alloc&) {
            return false;
        }
        kept = keepDrawing && !m_image.isNull() && m_ratio == ratio;
        if (kept) {
            // A row of one colour not yet written stays so where it fills the new row too: a
            // picture made anew touches no memory for it, which a first showing would pay for.
            writePendingColumns();
            const int columns = std::min(m_image.width(), fitted.width());
            for (int y = 0; y < std::min(m_image.height(), fitted.height()); ++y) {
                const std::uint32_t color = m_rowColors[static_cast<std::size_t>(y)];
                std::uint32_t& fittedColor = rowColors[static_cast<std::size_t>(y)];
                if (color != RowDrawn && (columns == fitted.width() || color == backgroundPixel)) {
                    fittedColor = color;
                    continue;
                }
                auto* row = reinterpret_cast<std::uint32_t*>(fitted.scanLine(y));
                if (color == RowDrawn || color == RowDotted) {
                    const void* old = color == RowDrawn
                                          ? static_cast<const void*>(m_image.constScanLine(y))
                                          : m_dottedRow.pixels.data();
                    std::memcpy(row, old, static_cast<std::size_t>(columns) * 4);
                } else {
                    fillPixels(row, columns, color);
                }
                fillPixels(row + columns, fitted.width() - columns, backgroundPixel);
                fittedColor = RowDrawn;
            }
        }
    }
    m_pending.lefts.clear();
    m_image = std::move(fitted);
    m_rowColors = std::move(rowColors);
    m_ratio = ratio;
    if (!kept) {
        m_lines.clear();
    }
    return true;
}

void CanvasImage::clear(QRgb pixel)
{
    m_pending.lefts.clear();
    m_lines.clear();
    std::fill(m_rowColors.begin(), m_rowColors.end(), pixel | Opaque);
}

void CanvasImage::writeWaiting(Raster& pixels, int y, std::uint32_t color, RowStore store) const
{
    if (color == RowDotted) {
        pixels.copyRow(y, m_dottedRow.pixels.data(), store);
    } else if (color != RowDrawn) {
        pixels.fillRow(y, color, store);
    }
}

RowStore CanvasImage::rowStore() const
{
    return m_image.sizeInBytes() > LargePicture ? RowStore::Streamed : RowStore::Cached;
}

void CanvasImage::finishRow(Raster& pixels, int y, RowStore store)
{
    std::uint32_t& color = m_rowColors[static_cast<std::size_t>(y)];
    writeWaiting(pixels, y, color, store);
    color = RowDrawn;
}

PixelRect CanvasImage::horizontalLine(int from, int to, int top, const DevicePen& pen)
{
    writePendingColumns();
    Raster pixels = raster();
    const PixelRect area =
        pixels.clipped({std::min(from, to), top, std::abs(to - from), pen.width});
    if (area.isEmpty()) {
        return {};
    }
    const bool wholeRows = area.width == pixels.width();
    if (wholeRows && !pen.dotted) {
        for (int y = area.y; y < area.y + area.height; ++y) {
            m_rowColors[static_cast<std::size_t>(y)] = pen.pixel;
        }
        return area;
    }
    if (wholeRows) {
        for (int y = area.y; y < area.y + area.height; ++y) {
            std::uint32_t& color = m_rowColors[static_cast<std::size_t>(y)];
            if (color == RowDotted && m_dottedRow.pen == pen) {
                continue; // the same dots again
            }
            if (color != RowDrawn && color != RowDotted) {
                // Only the row of dots is made, once; the row waits to be written.
                makeDottedRow(color, pen);
                color = RowDotted;
                continue;
            }
            finishRow(pixels, y);
            Raster::dots(reinterpret_cast<std::uint32_t*>(m_image.scanLine(y)), 0, pixels.width(),
                         pen);
        }
        return area;
    }
    for (int y = area.y; y < area.y + area.height; ++y) {
        finishRow(pixels, y);
    }
    return pixels.horizontalLine(from, to, top, pen);
}

PixelRect CanvasImage::verticalLine(int from, int to, int left, const DevicePen& pen)
{
    const int top = std::min(from, to);
    const int bottom = std::max(from, to);
    if (!m_pending.lefts.empty() &&
        (m_pending.from != top || m_pending.to != bottom || m_pending.pen != pen)) {
        writePendingColumns();
    }
    m_pending.from = top;
    m_pending.to = bottom;
    m_pending.pen = pen;
    m_pending.lefts.push_back(left);
    return raster().clipped({left, top, pen.width, bottom - top});
}

void CanvasImage::makeDottedRow(std::uint32_t under, const DevicePen& pen)
{
    DottedRow& row = m_dottedRow;
    const auto width = static_cast<std::size_t>(m_image.width());
    if (row.under != under || row.pen != pen || row.pixels.size() != width) {
        // Rows still waiting for the old dots get them first.
        Raster pixels = raster();
        for (int y = 0; y < pixels.height(); ++y) {
            if (m_rowColors[static_cast<std::size_t>(y)] == RowDotted) {
                finishRow(pixels, y);
            }
        }
        row.under = under;
        row.pen = pen;
        row.pixels.resize(width);
        fillPixels(row.pixels.data(), m_image.width(), under);
        Raster::dots(row.pixels.data(), 0, m_image.width(), pen);
    }
}

void CanvasImage::writePendingColumns(int bottom)
{
    if (m_pending.lefts.empty() || bottom <= m_pending.from) {
        return;
    }
    Raster pixels = raster();
    const std::uint32_t ink = m_pending.pen.pixel;
    const RowStore store = rowStore();
    // A row of one colour not yet written gets the lines from a row made once for that colour:
    // each row of the picture is then written once, and a large one past the cache.
    std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> made;
    const auto madeRow = [&](std::uint32_t under) -> const std::uint32_t* {
        for (const auto& [color, row] : made) {
            if (color == under) {
                return row.data();
            }
        }
        std::vector<std::uint32_t> row(static_cast<std::size_t>(pixels.width()));
        Raster line(row.data(), pixels.width(), 1, pixels.width());
        // The dotted row was made for a picture at least as wide.
        writeWaiting(line, 0, under, RowStore::Cached);
        // Whether this row gets a dot the caller has asked already.
        DevicePen solid = m_pending.pen;
        solid.dotted = false;
        line.verticalLines(m_pending.lefts, 0, 1, solid);
        made.emplace_back(under, std::move(row));
        return made.back().second.data();
    };
    // A row already of the lines' colour throughout needs nothing, one they cover whole only
    // changes its colour; one already written gets the lines written into it.
    const auto writeRow = [&](int y, bool wholeRow) {
        std::uint32_t& color = m_rowColors[static_cast<std::size_t>(y)];
        if (color == ink) {
            return false;
        }
        if (wholeRow) {
            color = ink;
            return false;
        }
        if (color != RowDrawn) {
            pixels.copyRow(y, madeRow(color), store);
            color = RowDrawn;
            return false;
        }
        return true;
    };
    const int until = std::min(m_pending.to, bottom);
    pixels.verticalLines(m_pending.lefts, m_pending.from, until, m_pending.pen, writeRow);
    Raster::streamed();
    if (until < m_pending.to) {
        m_pending.from = until;
    } else {
        m_pending.lefts.clear();
    }
}

const QImage& CanvasImage::finished()
{
    writePendingColumns();
    Raster pixels = raster();
    // Whoever asks for the whole picture reads it after the last row is written. A large one has
    // left the cache by then anyway: its rows are written past it, so that the memory is only
    // written, not first read too. A small one stays in the cache for the reader.
    const RowStore store = rowStore();
    for (int y = 0; y < pixels.height(); ++y) {
        finishRow(pixels, y, store);
    }
    Raster::streamed();
    return m_image;
}

std::vector<CanvasImage::Band> CanvasImage::bandsForPaint(int top, int bottom)
{
    // Only the rows painted: a huge picture is painted a part at a time.
    writePendingColumns(bottom);
    Raster pixels = raster();
    std::vector<Band> bands;
    for (int y = std::max(top, 0); y < std::min(bottom, m_image.height()); ++y) {
        if (m_rowColors[static_cast<std::size_t>(y)] == RowDotted) {
            finishRow(pixels, y);
        }
        const std::uint32_t color = m_rowColors[static_cast<std::size_t>(y)];
        const std::optional<QRgb> band =
            color == RowDrawn ? std::nullopt : std::optional<QRgb>(color);
        if (bands.empty() || bands.back().color != band) {
            bands.push_back({y, y, band});
        }
        bands.back().bottom = y + 1;
    }
    return bands;
}

} // namespace runtime
