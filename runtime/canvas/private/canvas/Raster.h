// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace runtime {

// A rectangle of device pixels, half-open: [x, x + width) × [y, y + height).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
};

// The smallest rectangle holding both.
constexpr PixelRect united(const PixelRect& a, const PixelRect& b)
{
    if (a.isEmpty()) {
        return b;
    }
    if (b.isEmpty()) {
        return a;
    }
    const int left = a.x < b.x ? a.x : b.x;
    const int top = a.y < b.y ? a.y : b.y;
    const int right = a.x + a.width > b.x + b.width ? a.x + a.width : b.x + b.width;
    const int bottom = a.y + a.height > b.y + b.height ? a.y + a.height : b.y + b.height;
    return {left, top, right - left, bottom - top};
}

// A pen in device pixels. A dotted pen lays squares as wide as the pen with gaps of the same
// size, counted from a fixed place of the image rather than from each line's start, so that
// the dots of parallel lines line up: one dot starts at `dotPhase`.
struct DevicePen {
    int width = 1;
    bool dotted = false;
    std::uint32_t pixel = 0xFF000000u;
    int dotPhase = 0;

    bool operator==(const DevicePen&) const = default;

    // Whether a dotted pen lays a dot at this position along its line.
    bool dotAt(int position) const;
};

// Columns [first, last) of one row.
struct Span {
    int first = 0;
    int last = 0;

    bool operator==(const Span&) const = default;
};

// How a row is stored: through the cache, or streamed past it, for a row that nothing reads soon,
// so that the memory is only written, not first read as well. Raster::streamed() orders streamed
// stores with what follows.
enum class RowStore { Cached, Streamed };

// Pixels of a 32-bit image, written directly: lines that are horizontal or vertical are spans,
// which is many times cheaper than rasterising them as general lines.
class Raster {
public:
    Raster(std::uint32_t* pixels, int width, int height, std::ptrdiff_t pixelsPerRow);

    int width() const { return m_width; }
    int height() const { return m_height; }

    // The part of `rect` inside the image.
    PixelRect clipped(PixelRect rect) const;

    void fill(std::uint32_t pixel);
    void fill(const PixelRect& rect, std::uint32_t pixel);
    void fillRow(int y, std::uint32_t pixel, RowStore store = RowStore::Cached);
    // Row `y` made a copy of `pixels`, as many as the image is wide.
    void copyRow(int y, const std::uint32_t* pixels, RowStore store);
    static void streamed();

    // A line along rows [top, top + pen width), covering [from, to) along them, in either
    // order; or along columns from `left`. Returns the pixels it touched, clipped to the image.
    PixelRect horizontalLine(int from, int to, int top, const DevicePen& pen);
    PixelRect verticalLine(int from, int to, int left, const DevicePen& pen);

    // Asked before each row that vertical lines ink, with whether they cover the whole row:
    // false leaves that row to the caller.
    using RowCheck = std::function<bool(int y, bool wholeRow)>;
    // Vertical lines with the same pen over the same rows, one from each of `lefts`, written a
    // row at a time: walking down a column would touch a new memory page at every pixel.
    PixelRect verticalLines(std::span<const int> lefts, int from, int to, const DevicePen& pen,
                            const RowCheck& writeRow = {});

    // The dots of a dotted pen on one row of pixels, within [from, to).
    static void dots(std::uint32_t* pixels, int from, int to, const DevicePen& pen);

private:
    // The columns that lines `penWidth` wide from each of `lefts` cover, inside the image,
    // sorted and merged where they touch.
    std::vector<Span> columnSpans(std::span<const int> lefts, int penWidth) const;
    // Sets the spans of row `y` to `pixel`; `ink` holds that pixel at least as many times as
    // the widest span.
    void writeSpans(int y, const std::vector<Span>& spans, std::uint32_t pixel,
                    const std::uint32_t* ink);

    // Spans up to this many pixels are cheaper stored one by one than copied.
    static constexpr int ShortSpan = 8;

    std::uint32_t* row(int y) const { return m_pixels + y * m_pixelsPerRow; }
    std::uint32_t* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::ptrdiff_t m_pixelsPerRow = 0;
};

// Sets `count` pixels, as fast as the memory allows.
void fillPixels(std::uint32_t* pixels, int count, std::uint32_t pixel);

} // namespace runtime
