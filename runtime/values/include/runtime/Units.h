// SPDX-License-Identifier: MIT
#pragma once

namespace runtime {

// The units a window or a canvas measures in; the numbers are the ones the window's code stores.
enum class ScaleUnit : int {
    Twips = 1,
    Pixels = 3,
    Millimetres = 6,
};

inline constexpr int TwipsPerPixel = 15;
inline constexpr int TwipsPerInch = 1440;
inline constexpr double MillimetresPerInch = 25.4;
// One logical inch of the display, in logical pixels.
inline constexpr int PixelsPerInch = TwipsPerInch / TwipsPerPixel;

// How many logical pixels one unit spans.
constexpr double pixelsPerUnit(ScaleUnit unit)
{
    switch (unit) {
    case ScaleUnit::Twips:
        return 1.0 / TwipsPerPixel;
    case ScaleUnit::Pixels:
        return 1.0;
    case ScaleUnit::Millimetres:
        return PixelsPerInch / MillimetresPerInch;
    }
    return 1.0;
}

constexpr double toPixels(double value, ScaleUnit unit)
{
    return value * pixelsPerUnit(unit);
}
constexpr double fromPixels(double pixels, ScaleUnit unit)
{
    return pixels / pixelsPerUnit(unit);
}

// Stored positions and sizes to whole logical pixels, to the nearest.
constexpr int twipsToPixels(int twips)
{
    return (twips + (twips >= 0 ? TwipsPerPixel / 2 : -(TwipsPerPixel / 2))) / TwipsPerPixel;
}

// True for the numbers that name a unit, so that a stored or computed number can be checked.
constexpr bool isScaleUnit(int value)
{
    return value == static_cast<int>(ScaleUnit::Twips) ||
           value == static_cast<int>(ScaleUnit::Pixels) ||
           value == static_cast<int>(ScaleUnit::Millimetres);
}

} // namespace runtime
