// SPDX-License-Identifier: MIT
#include "canvas/Raster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace runtime {

namespace {

// Floor division, so that dots left of the origin keep the same rhythm.
int floorDiv(int value, int divisor)
{
    // C++ division rounds toward zero, so -1 / 4 gives 0; the remainder and the differing signs
    // bring it down to -1.
    const int quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

} // namespace

// Copies of a small block that stays in the first-level cache: a plain loop of 32-bit stores
// does not vectorise at -O2, memcpy does, and it only writes to the image.
void fillPixels(std::uint32_t* pixels, int count, std::uint32_t pixel)
{
    constexpr int Block = 64;
    std::uint32_t block[Block];
    // Below 64 pixels only the part that is copied gets a value, and the loop of whole blocks does
    // not run. The count must not be negative, since it becomes an unsigned size below.
    const int seeded = std::min(count, Block);
    for (int i = 0; i < seeded; ++i) {
        block[i] = pixel;
    }
    int done = 0;
    for (; done + Block <= count; done += Block) {
        std::memcpy(pixels + done, block, sizeof block);
    }
    // What is left after the whole blocks: of 150 pixels, 128 went in two blocks and 22 go here.
    std::memcpy(pixels + done, block, static_cast<std::size_t>(count - done) * sizeof pixel);
}

bool DevicePen::dotAt(int position) const
{
    // Even stretches are dots, odd ones gaps. With width 2 and phase 0, positions 0 and 1 are
    // inked, 2 and 3 are not, and -1 falls in stretch -1, a gap. The width must not be zero.
    return floorDiv(position - dotPhase, width) % 2 == 0;
}

// Null pixels give a raster of no size, so clipping leaves nothing to write. The row distance
// counts pixels, not bytes, and may exceed the width.
Raster::Raster(std::uint32_t* pixels, int width, int height, std::ptrdiff_t pixelsPerRow)
    : m_pixels(pixels)
    , m_width(pixels != nullptr ? std::max(width, 0) : 0)
    , m_height(pixels != nullptr ? std::max(height, 0) : 0)
    , m_pixelsPerRow(pixelsPerRow)
{
}

PixelRect Raster::clipped(PixelRect rect) const
{
    // Right and bottom are exclusive: x -3 and width 10 on a raster 5 wide become x 0 and width 5.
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
    // The first row serves as the source for the others, copied row by row because the rectangle
    // may be narrower than the distance between rows.
    fillPixels(row(area.y) + area.x, area.width, pixel);
    const std::size_t bytes = static_cast<std::size_t>(area.width) * sizeof pixel;
    for (int y = area.y + 1; y < area.y + area.height; ++y) {
        std::memcpy(row(y) + area.x, row(area.y) + area.x, bytes);
    }
}

void Raster::fillRow(int y, std::uint32_t pixel, RowStore store)
{
    if (y < 0 || y >= m_height) {
        return;
    }
#if defined(__SSE2__)
    if (store == RowStore::Cached) {
        fillPixels(row(y), m_width, pixel);
        return;
    }
    std::uint32_t* pixels = row(y);
    constexpr int PerStore = sizeof(__m128i) / sizeof pixel;
    int x = 0;
    // A streaming store needs an address divisible by 16, so up to three pixels are written singly
    // first.
    for (; x < m_width && reinterpret_cast<std::uintptr_t>(pixels + x) % sizeof(__m128i) != 0;
         ++x) {
        pixels[x] = pixel;
    }
    const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
    // These stores bypass the cache and are weakly ordered: whoever streams rows calls streamed()
    // after the last one.
    for (; x + PerStore <= m_width; x += PerStore) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(pixels + x), four);
    }
    for (; x < m_width; ++x) {
        pixels[x] = pixel;
    }
#else
    fillPixels(row(y), m_width, pixel);
#endif
}

void Raster::copyRow(int y, const std::uint32_t* pixels, RowStore store)
{
    if (y < 0 || y >= m_height) {
        return;
    }
    std::uint32_t* to = row(y);
#if defined(__SSE2__)
    // The source must hold a full row of m_width pixels. Only the destination is brought to
    // alignment; the source is read with an unaligned load.
    if (store == RowStore::Streamed) {
        constexpr int PerStore = sizeof(__m128i) / sizeof *pixels;
        int x = 0;
        for (; x < m_width && reinterpret_cast<std::uintptr_t>(to + x) % sizeof(__m128i) != 0;
             ++x) {
            to[x] = pixels[x];
        }
        for (; x + PerStore <= m_width; x += PerStore) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + x),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x)));
        }
        for (; x < m_width; ++x) {
            to[x] = pixels[x];
        }
        return;
    }
#endif
    std::memcpy(to, pixels, static_cast<std::size_t>(m_width) * sizeof *pixels);
}

void Raster::streamed()
{
#if defined(__SSE2__)
    // Makes the streamed rows visible before any store that follows.
    _mm_sfence();
#endif
}

void Raster::dots(std::uint32_t* pixels, int from, int to, const DevicePen& pen)
{
    const int period = 2 * pen.width;
    // Starts at the dot whose period contains `from`, even if it began earlier: with width 2,
    // phase 0 and `from` 5 that is 4, and clipping leaves pixel 5 of it. Clipping the line
    // therefore never shifts the pattern.
    for (int dot = pen.dotPhase + floorDiv(from - pen.dotPhase, period) * period; dot < to;
         dot += period) {
        // Dots are a few pixels wide: stored one by one.
        for (int x = std::max(dot, from); x < std::min(dot + pen.width, to); ++x) {
            pixels[x] = pen.pixel;
        }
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
        dots(row(y), area.x, area.x + area.width, pen);
    }
    return area;
}

PixelRect Raster::verticalLine(int from, int to, int left, const DevicePen& pen)
{
    return verticalLines(std::span<const int>(&left, 1), from, to, pen);
}

// Turns left edges in any order, duplicates included, into sorted, separate spans within the
// raster. Edges 10, 2 and 3 with a pen 2 wide give 2 to 5 and 10 to 12, ends exclusive.
std::vector<Span> Raster::columnSpans(std::span<const int> lefts, int penWidth) const
{
    std::vector<Span> spans;
    spans.reserve(lefts.size());
    for (const int left : lefts) {
        const int first = std::max(left, 0);
        const int last = std::min(left + penWidth, m_width);
        if (first < last) {
            spans.push_back({first, last});
        }
    }
    // Without this return, the resize at the end would create a span out of nothing.
    if (spans.empty()) {
        return spans;
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.first < b.first; });
    std::size_t merged = 0;
    for (std::size_t i = 1; i < spans.size(); ++i) {
        // Spans that merely touch are joined too, so adjacent lines covering the full width end as
        // the single span that verticalLines looks for.
        if (spans[i].first <= spans[merged].last) {
            spans[merged].last = std::max(spans[merged].last, spans[i].last);
        } else {
            spans[++merged] = spans[i];
        }
    }
    spans.resize(merged + 1);
    return spans;
}

void Raster::writeSpans(int y, const std::vector<Span>& spans, std::uint32_t pixel,
                        const std::uint32_t* ink)
{
    std::uint32_t* pixels = row(y);
    for (const Span& span : spans) {
        // Short spans are stored directly; longer ones are copied from `ink`, which must hold at
        // least as many pixels of the same colour.
        if (span.last - span.first <= ShortSpan) {
            for (int x = span.first; x < span.last; ++x) {
                pixels[x] = pixel;
            }
        } else {
            std::memcpy(pixels + span.first, ink,
                        static_cast<std::size_t>(span.last - span.first) * sizeof pixel);
        }
    }
}

PixelRect Raster::verticalLines(std::span<const int> lefts, int from, int to, const DevicePen& pen,
                                const RowCheck& writeRow)
{
    if (from > to) {
        std::swap(from, to);
    }
    const PixelRect rows = clipped({0, from, m_width, to - from});
    const std::vector<Span> spans = columnSpans(lefts, pen.width);
    if (rows.isEmpty() || spans.empty()) {
        return {};
    }
    const bool wholeRow = spans.size() == 1 && spans.front() == Span{0, m_width};
    std::vector<std::uint32_t> ink(static_cast<std::size_t>(m_width));
    fillPixels(ink.data(), m_width, pen.pixel);
    for (int y = rows.y; y < rows.y + rows.height; ++y) {
        // Gap rows are skipped before the callback is asked, so it sees only rows that receive
        // ink.
        if (pen.dotted && !pen.dotAt(y)) {
            continue;
        }
        // A callback returning false has dealt with the row itself, or it needs nothing.
        if (!writeRow || writeRow(y, wholeRow)) {
            writeSpans(y, spans, pen.pixel, ink.data());
        }
    }
    // The bounding box, including gaps between lines and rows the callback handled: spans 2 to 5
    // and 10 to 12 give x 2 and width 10.
    return {spans.front().first, rows.y, spans.back().last - spans.front().first, rows.height};
}

} // namespace runtime
