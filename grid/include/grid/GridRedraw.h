// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/ColorValue.h"

#include <cstdint>
#include <functional>
#include <string>

namespace runtime {
class PictureBox;
}

namespace grid {

// Where the redraw reads its settings and writes its result. Each is asked at the moment it is
// needed, so the redraw always sees the settings as they are then.
struct GridSettings {
    runtime::PictureBox& canvas;
    std::function<std::int16_t()> spacing;
    std::function<runtime::ColorValue()> lineColor;
    std::function<void(const std::string&)> showTitle;
};

// Wipes the canvas, draws every grid line again and reports the whole cells in the title.
//
// The horizontal pass lets pending events run after each line, so a reaction can ask for a
// redraw while one is running. That redraw does not nest: the running one starts over from a
// cleared canvas at its next event-processing point, with the settings of that moment, and
// stops there for good once the window has closed.
class GridRedraw {
public:
    explicit GridRedraw(GridSettings settings);

    void operator()();

    // How many redraws have run to their end, each with its title.
    int finished() const { return m_finished; }

private:
    enum class Outcome { Finished, StartOver, WindowClosed };

    Outcome drawOnce();

    GridSettings m_settings;
    bool m_running = false;
    bool m_startOver = false;
    int m_finished = 0;
};

// The title for a grid of `rows` × `columns` whole cells.
std::string gridTitle(float rows, float columns);

// Whole cells of `spacing` in `size`: the quotient floored as the division gives it.
float wholeCells(float size, std::int16_t spacing);

} // namespace grid
