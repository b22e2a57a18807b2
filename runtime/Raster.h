#pragma once

#include <cstddef>
#include <cstdint>

namespace runtime {

// A rectangle of device pixels, half-open: [x, x + width) × [y, y + height).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
};

// A pen in device pixels. A dotted pen lays squares as wide as the pen with gaps of the same
// size, counted from a fixed place of the image rather than from each line's start, so that
// the dots of parallel lines line up: one dot starts at `dotPhase`.
struct DevicePen {
    int width = 1;
    bool dotted = false;
    std::uint32_t pixel = 0xFF000000u;
    int dotPhase = 0;
};

// Pixels of a 32-bit image, written directly: lines that are horizontal or vertical are spans,
// which is many times cheaper than rasterising them as general lines.
class Raster {
public:
    Raster(std::uint32_t* pixels, int width, int height, std::ptrdiff_t pixelsPerRow);

    int width() const { return m_width; }
    int height() const { return m_height; }

    void fill(std::uint32_t pixel);
    void fill(const PixelRect& rect, std::uint32_t pixel);

    // A line along rows [top, top + pen width), covering [from, to) along them, in either
    // order; or along columns from `left`. Returns the pixels it touched, clipped to the image.
    PixelRect horizontalLine(int from, int to, int top, const DevicePen& pen);
    PixelRect verticalLine(int from, int to, int left, const DevicePen& pen);

private:
    std::uint32_t* row(int y) const { return m_pixels + y * m_pixelsPerRow; }
    PixelRect clipped(PixelRect rect) const;

    std::uint32_t* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::ptrdiff_t m_pixelsPerRow = 0;
};

} // namespace runtime
