// SPDX-License-Identifier: MIT
#pragma once

// What the real program's canvas shows on a screen of any scale, worked out from the line rule
// alone, for the tests that read it back off a display server device pixel for device pixel.

#include "reference/ExpectedTitle.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace testing {

constexpr QRgb Grey = 0xFF9B9B9B;
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;
// The canvas's left edge in the window, in logical pixels.
constexpr int CanvasLeft = 120;

struct Grid {
    int spacing = 20;
    int width = 1;
    bool dotted = false;
};

// What a user does, and the grid the canvas shows after it.
struct Step {
    const char* name;
    std::function<void()> act;
    Grid grid;
};

// A widget's edge: at the nearest device pixel, halves up.
inline int edge(double logical, double scale)
{
    return static_cast<int>(std::floor(logical * scale + 0.5));
}

// A line's device pixels: from the one nearest its logical start, halves away from zero.
inline int nearest(double device)
{
    return static_cast<int>(std::lround(device));
}

inline int floorDiv(int value, int divisor)
{
    return static_cast<int>(std::floor(static_cast<double>(value) / divisor));
}

// The logical size of the window that shows `device` pixels at `scale`.
inline QSize logicalSize(QSize device, double scale)
{
    return {static_cast<int>(std::lround(device.width() / scale)),
            static_cast<int>(std::lround(device.height() / scale))};
}

// The canvas as the line rule draws it, in device pixels from the interior's corner: lines of
// width w are max(1, round(w × scale)) device pixels wide from the device pixel nearest
// p − ⌊w/2⌋, horizontal ones as long as the interior is wide, vertical ones as tall; dots as
// long as a line is wide, with gaps as long, counted from where the line at 0 starts.
class ExpectedGrid {
public:
    ExpectedGrid(QSize interior, double scale, const Grid& grid)
        : m_wide(std::max(1, nearest(grid.width * scale)))
        , m_phase(nearest(-(grid.width / 2) * scale))
        , m_dotted(grid.dotted)
        , m_across(nearest(interior.width() * scale))
        , m_down(nearest(interior.height() * scale))
    {
        const auto lines = [&](int extent, std::vector<bool>& covered) {
            covered.assign(static_cast<std::size_t>(nearest(extent * scale) + m_wide + 1), false);
            for (int at = 0; at <= extent; at += grid.spacing) {
                const int first = nearest((at - grid.width / 2) * scale);
                for (int i = std::max(first, 0); i < first + m_wide; ++i) {
                    covered[static_cast<std::size_t>(i)] = true;
                }
            }
        };
        lines(interior.height(), m_rows);
        lines(interior.width(), m_columns);
    }

    QRgb at(int x, int y) const
    {
        const bool across = covered(m_rows, y) && x < m_across && dot(x);
        const bool down = covered(m_columns, x) && y < m_down && dot(y);
        return across || down ? Grey : White;
    }

private:
    static bool covered(const std::vector<bool>& lines, int i)
    {
        return i < static_cast<int>(lines.size()) && lines[static_cast<std::size_t>(i)];
    }
    bool dot(int along) const { return !m_dotted || floorDiv(along - m_phase, m_wide) % 2 == 0; }

    int m_wide;
    int m_phase;
    bool m_dotted;
    int m_across;
    int m_down;
    std::vector<bool> m_rows;
    std::vector<bool> m_columns;
};

// Where the canvas's interior lies in a client area of `device` pixels, in device pixels.
inline QRect canvasInterior(QSize device, double scale)
{
    const QSize window = logicalSize(device, scale);
    return {QPoint(edge(CanvasLeft + 1, scale), edge(1, scale)),
            QPoint(edge(window.width() - 1, scale) - 1, edge(window.height() - 1, scale) - 1)};
}

// Empty when the client area `shot` shows the canvas with its border and `grid`; otherwise the
// first device pixel that does not, and how many do not.
inline QString canvasMismatch(const QImage& shot, double scale, const Grid& grid)
{
    const QSize window = logicalSize(shot.size(), scale);
    const QRect outer =
        QRect(QPoint(edge(CanvasLeft, scale), 0),
              QPoint(edge(window.width(), scale) - 1, edge(window.height(), scale) - 1)) &
        shot.rect();
    const QRect interior = canvasInterior(shot.size(), scale);
    const ExpectedGrid expected(QSize(window.width() - CanvasLeft - 2, window.height() - 2), scale,
                                grid);
    QString first;
    int wrong = 0;
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        for (int x = outer.left(); x <= outer.right(); ++x) {
            const QRgb want = interior.contains(x, y)
                                  ? expected.at(x - interior.left(), y - interior.top())
                                  : Black;
            const QRgb shown = shot.pixel(x, y) | 0xFF000000u;
            if (shown != want) {
                if (wrong++ == 0) {
                    first = QStringLiteral("device pixel %1,%2 shows %3 instead of %4")
                                .arg(x)
                                .arg(y)
                                .arg(shown & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
                                .arg(want & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
                }
            }
        }
    }
    return wrong == 0 ? QString() : QStringLiteral("%1 (%2 wrong)").arg(first).arg(wrong);
}

inline QString titleFor(QSize device, double scale, const Grid& grid)
{
    const QSize window = logicalSize(device, scale);
    return QString::fromStdString(expectedTitle((window.height() - 2) / grid.spacing,
                                                (window.width() - CanvasLeft - 2) / grid.spacing));
}

} // namespace testing
