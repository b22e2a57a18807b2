// SPDX-License-Identifier: MIT
#include "private/CanvasImage.h"

#include "runtime/Units.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace runtime {

namespace {

constexpr std::uint32_t Opaque = 0xFF000000u;
constexpr double MetresPerInch = 0.0254;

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
                if (color == RowDrawn) {
                    std::memcpy(row, m_image.constScanLine(y),
                                static_cast<std::size_t>(columns) * 4);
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

void CanvasImage::finishRow(Raster& pixels, int y)
{
    std::uint32_t& color = m_rowColors[static_cast<std::size_t>(y)];
    if (color != RowDrawn) {
        pixels.fillRow(y, color);
        color = RowDrawn;
    }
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
        const auto bytes = static_cast<std::size_t>(pixels.width()) * sizeof(std::uint32_t);
        for (int y = area.y; y < area.y + area.height; ++y) {
            std::uint32_t& color = m_rowColors[static_cast<std::size_t>(y)];
            auto* row = reinterpret_cast<std::uint32_t*>(m_image.scanLine(y));
            if (color == RowDrawn) {
                Raster::dots(row, 0, pixels.width(), pen);
            } else {
                std::memcpy(row, dottedRow(color, pen).data(), bytes);
                color = RowDrawn;
            }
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

const std::vector<std::uint32_t>& CanvasImage::dottedRow(std::uint32_t under, const DevicePen& pen)
{
    DottedRow& row = m_dottedRow;
    const auto width = static_cast<std::size_t>(m_image.width());
    if (row.under != under || row.pen != pen || row.pixels.size() != width) {
        row.under = under;
        row.pen = pen;
        row.pixels.resize(width);
        fillPixels(row.pixels.data(), m_image.width(), under);
        Raster::dots(row.pixels.data(), 0, m_image.width(), pen);
    }
    return row.pixels;
}

void CanvasImage::writePendingColumns(int bottom)
{
    if (m_pending.lefts.empty() || bottom <= m_pending.from) {
        return;
    }
    Raster pixels = raster();
    const std::uint32_t ink = m_pending.pen.pixel;
    // A row already of the lines' colour throughout needs nothing, one they cover whole only
    // changes its colour; any other is written in before it gets the lines.
    const auto writeRow = [&](int y, bool wholeRow) {
        std::uint32_t& color = m_rowColors[static_cast<std::size_t>(y)];
        if (color == ink) {
            return false;
        }
        if (wholeRow) {
            color = ink;
            return false;
        }
        finishRow(pixels, y);
        return true;
    };
    const int until = std::min(m_pending.to, bottom);
    pixels.verticalLines(m_pending.lefts, m_pending.from, until, m_pending.pen, writeRow);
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
    // Whoever asks for the whole picture reads it after the last row is written: by then the
    // first would have left the cache anyway.
    for (int y = 0; y < pixels.height(); ++y) {
        std::uint32_t& color = m_rowColors[static_cast<std::size_t>(y)];
        if (color != RowDrawn) {
            pixels.streamRow(y, color);
            color = RowDrawn;
        }
    }
    Raster::streamed();
    return m_image;
}

std::vector<CanvasImage::Band> CanvasImage::bandsForPaint(int top, int bottom)
{
    // Only the rows painted: a huge picture is painted a part at a time.
    writePendingColumns(bottom);
    std::vector<Band> bands;
    for (int y = std::max(top, 0); y < std::min(bottom, m_image.height()); ++y) {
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
