// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>

namespace runtime {

// What the pen covers for a line along a row or a column of the canvas. Along the line it
// covers [from, to), the end itself not; across it, `width` from `first`. A dotted pen lays
// squares as wide as the line with gaps of the same size, one of them starting at `dotPhase`,
// so that the dots of parallel lines line up.
//
// Every target draws from here: the canvas in device pixels, the vector files and the printer
// in logical pixels, so that a line lies in the same place on each.
template <class Unit> struct LineCover {
    Unit from = 0;
    Unit to = 0;
    Unit first = 0;
    Unit width = 1;
    bool dotted = false;
    Unit dotPhase = 0;
};

// In logical pixels: a line at `at` covers the pixels from `at` less half the pen's width (the
// extra one of an even width before it), as many as the width; the dots are placed the same
// way, one of them on the origin. `from` and `to` may come in either order.
constexpr LineCover<double> logicalCover(double at, double from, double to, int penWidth,
                                         bool dotted)
{
    // The whole pixels before the line's position: half the width, rounded down.
    const int before = penWidth / 2;
    return {std::min(from, to),
            std::max(from, to),
            at - before,
            static_cast<double>(penWidth),
            dotted,
            -static_cast<double>(before)};
}

// Far beyond any image, small enough to stay exact in an int after scaling.
inline constexpr double LargestDeviceCoordinate = 1 << 24;

// To the nearest device pixel at `ratio` device pixels a logical one, halves away from zero.
constexpr int toDevice(double logical, double ratio)
{
    const double scaled =
        std::clamp(logical * ratio, -LargestDeviceCoordinate, LargestDeviceCoordinate);
    return static_cast<int>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

// The same cover in device pixels: each edge to the nearest one, the width at least one.
constexpr LineCover<int> deviceCover(const LineCover<double>& logical, double ratio)
{
    return {toDevice(logical.from, ratio),
            toDevice(logical.to, ratio),
            toDevice(logical.first, ratio),
            std::max(1, toDevice(logical.width, ratio)),
            logical.dotted,
            toDevice(logical.dotPhase, ratio)};
}

} // namespace runtime
