#include "runtime/Raster.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace runtime {

namespace {

// Filling by doubling copies: a plain loop of 32-bit stores does not vectorise at -O2,
// memcpy does.
void fillPixels(std::uint32_t* pixels, int count, std::uint32_t pixel)
{
    constexpr int Seed = 16;
    const int seeded = std::min(count, Seed);
    for (int i = 0; i < seeded; ++i) {
        pixels[i] = pixel;
    }
    for (int done = seeded; done < count;) {
        const int chunk = std::min(done, count - done);
        std::memcpy(pixels + done, pixels, static_cast<std::size_t>(chunk) * sizeof pixel);
        done += chunk;
    }
}

// Floor division, so that dots left of the origin keep the same rhythm.
int floorDiv(int value, int divisor)
{
    const int quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

bool isDot(int position, const DevicePen& pen)
{
    return floorDiv(position - pen.dotPhase, pen.width) % 2 == 0;
}

} // namespace

Raster::Raster(std::uint32_t* pixels, int width, int height, std::ptrdiff_t pixelsPerRow)
    : m_pixels(pixels)
    , m_width(pixels != nullptr ? std::max(width, 0) : 0)
    , m_height(pixels != nullptr ? std::max(height, 0) : 0)
    , m_pixelsPerRow(pixelsPerRow)
{
}

PixelRect Raster::clipped(PixelRect rect) const
{
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.width, m_width);
    const int bottom = std::min(rect.y + rect.height, m_height);
    if (right <= left || bottom <= top) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

void Raster::fill(std::uint32_t pixel)
{
    fill({0, 0, m_width, m_height}, pixel);
}

void Raster::fill(const PixelRect& rect, std::uint32_t pixel)
{
    const PixelRect area = clipped(rect);
    if (area.isEmpty()) {
        return;
    }
    fillPixels(row(area.y) + area.x, area.width, pixel);
    const std::size_t bytes = static_cast<std::size_t>(area.width) * sizeof pixel;
    for (int y = area.y + 1; y < area.y + area.height; ++y) {
        std::memcpy(row(y) + area.x, row(area.y) + area.x, bytes);
    }
}

PixelRect Raster::horizontalLine(int from, int to, int top, const DevicePen& pen)
{
    if (from > to) {
        std::swap(from, to);
    }
    const PixelRect area = clipped({from, top, to - from, pen.width});
    if (area.isEmpty()) {
        return {};
    }
    if (!pen.dotted) {
        fill(area, pen.pixel);
        return area;
    }
    // The gaps keep what was there underneath.
    for (int y = area.y; y < area.y + area.height; ++y) {
        std::uint32_t* pixels = row(y);
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (isDot(x, pen)) {
                pixels[x] = pen.pixel;
            }
        }
    }
    return area;
}

PixelRect Raster::verticalLine(int from, int to, int left, const DevicePen& pen)
{
    if (from > to) {
        std::swap(from, to);
    }
    const PixelRect area = clipped({left, from, pen.width, to - from});
    if (area.isEmpty()) {
        return {};
    }
    for (int y = area.y; y < area.y + area.height; ++y) {
        if (pen.dotted && !isDot(y, pen)) {
            continue;
        }
        std::uint32_t* pixels = row(y) + area.x;
        for (int x = 0; x < area.width; ++x) {
            pixels[x] = pen.pixel;
        }
    }
    return area;
}

} // namespace runtime
