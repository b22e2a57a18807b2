// SPDX-License-Identifier: MIT
#include "grid/GridRedraw.h"

#include "runtime/Conversions.h"
#include "runtime/EventLoop.h"
#include "runtime/PictureBox.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace grid {

namespace {

// The title starts with this many spaces.
constexpr int TitleIndent = 33;

// The title for a grid of `rows` × `columns` whole cells.
std::string gridTitle(float rows, float columns)
{
    return std::string(TitleIndent, ' ') +
           "ZORVANTI with Grid Dimensions equal to (Rows = " + runtime::toText(rows) +
           ") (Columns = " + runtime::toText(columns) + ")";
}

} // namespace

GridRedraw::GridRedraw(RedrawTarget target)
    : m_target(std::move(target))
{
}

void GridRedraw::operator()()
{
    if (m_running) {
        m_startOver = true;
        return;
    }
    if (!m_target.loaded()) {
        return;
    }
    m_running = true;
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{m_running};
    Outcome outcome = Outcome::StartOver;
    while (outcome == Outcome::StartOver) {
        m_startOver = false;
        outcome = drawOnce();
    }
}

GridRedraw::Outcome GridRedraw::drawOnce()
{
    runtime::PictureBox& canvas = m_target.canvas;
    canvas.Cls();

    // The spacing is read afresh for each use, as the window's procedure does on purpose: for
    // the horizontal step, the vertical step, the rows and the columns. A reaction that changes
    // it during the horizontal pass also asks for a redraw, which starts over; so all four agree.
    // Positions are whole multiples of the spacing, counted rather than summed.
    const std::int16_t rowStep = m_target.spacing();
    assert(rowStep >= 1);
    const float height = canvas.ScaleHeight();
    for (std::int64_t line = 0; static_cast<float>(line * rowStep) <= height; ++line) {
        const auto y = static_cast<float>(line * rowStep);
        canvas.Line(0.0F, y, canvas.ScaleWidth(), y, m_target.lineColor());
        runtime::DoEvents();
        if (!m_target.loaded()) {
            return Outcome::WindowClosed;
        }
        if (m_startOver) {
            return Outcome::StartOver;
        }
    }

    const std::int16_t columnStep = m_target.spacing();
    assert(columnStep >= 1);
    const float width = canvas.ScaleWidth();
    for (std::int64_t line = 0; static_cast<float>(line * columnStep) <= width; ++line) {
        const auto x = static_cast<float>(line * columnStep);
        canvas.Line(x, 0.0F, x, canvas.ScaleHeight(), m_target.lineColor());
    }

    const std::int16_t rowSpacing = m_target.spacing();
    const std::int16_t columnSpacing = m_target.spacing();
    const float rows = wholeCells(canvas.ScaleHeight(), rowSpacing);
    const float columns = wholeCells(canvas.ScaleWidth(), columnSpacing);
    m_target.showTitle(gridTitle(rows, columns));
    ++m_finished;
    return Outcome::Finished;
}

float wholeCells(float size, std::int16_t spacing)
{
    // Flooring the quotient in double precision: rounding it to single first could turn a
    // count just below a whole number into that number.
    return static_cast<float>(std::floor(static_cast<double>(size) / spacing));
}

} // namespace grid
