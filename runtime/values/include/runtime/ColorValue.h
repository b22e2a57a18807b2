// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>

namespace runtime {

// A colour as the window's code handles it: 0x00BBGGRR, red in the low byte.
using ColorValue = std::uint32_t;

// Components above 255 count as 255, below 0 as 0.
constexpr ColorValue RGB(int red, int green, int blue)
{
    const auto component = [](int value) {
        return static_cast<ColorValue>(std::clamp(value, 0, 255));
    };
    return component(red) | component(green) << 8 | component(blue) << 16;
}

constexpr int redOf(ColorValue color)
{
    return static_cast<int>(color & 0xFFu);
}
constexpr int greenOf(ColorValue color)
{
    return static_cast<int>(color >> 8 & 0xFFu);
}
constexpr int blueOf(ColorValue color)
{
    return static_cast<int>(color >> 16 & 0xFFu);
}

// The same colour as an opaque 0xAARRGGBB pixel, the canvas image's layout.
constexpr std::uint32_t toPixel(ColorValue color)
{
    return 0xFF000000u | static_cast<std::uint32_t>(redOf(color)) << 16 |
           static_cast<std::uint32_t>(greenOf(color)) << 8 |
           static_cast<std::uint32_t>(blueOf(color));
}

constexpr ColorValue fromPixel(std::uint32_t pixel)
{
    return RGB(static_cast<int>(pixel >> 16 & 0xFFu), static_cast<int>(pixel >> 8 & 0xFFu),
               static_cast<int>(pixel & 0xFFu));
}

} // namespace runtime
