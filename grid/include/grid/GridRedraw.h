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

// The window as the redraw sees it: the canvas it draws on, where it reads the spacing and the
// line colour, where it writes the title, and whether the window is still loaded. Each is asked
// at the moment it is needed, so the redraw always sees the window as it is then.
struct RedrawTarget {
    runtime::PictureBox& canvas;
    std::function<std::int16_t()> spacing;
    std::function<runtime::ColorValue()> lineColor;
    std::function<void(const std::string&)> showTitle;
    std::function<bool()> loaded;
};

// Wipes the canvas, draws every grid line again and reports the whole cells in the title.
//
// The horizontal pass lets pending events run after each line, so a reaction can ask for a
// redraw while one is running. That redraw does not nest: the running one starts over from a
// cleared canvas at its next event-processing point, with the settings of that moment, and
// stops there for good once its window has closed, whatever other windows are still open.
class GridRedraw {
public:
    explicit GridRedraw(RedrawTarget target);

    void operator()();

    // How many redraws have run to their end, each with its title.
    int finished() const { return m_finished; }

private:
    enum class Outcome { Finished, StartOver, WindowClosed };

    Outcome drawOnce();

    RedrawTarget m_target;
    bool m_running = false;
    bool m_startOver = false;
    int m_finished = 0;
};

// Whole cells of `spacing` in `size`: the quotient floored as the division gives it.
float wholeCells(float size, std::int16_t spacing);

} // namespace grid
