// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>

#include <string>
#include <vector>

// The canvases, spacings and pens the redraw is measured on, and checked against the plain
// painter redraw on.
struct RedrawPen {
    const char* name;
    int width;
    bool dotted;
};

struct RedrawCase {
    QSize canvas;
    int spacing;
    RedrawPen pen;

    std::string name() const
    {
        return std::to_string(canvas.width()) + "x" + std::to_string(canvas.height()) + "/s" +
               std::to_string(spacing) + "/" + pen.name;
    }
};

inline std::vector<RedrawCase> redrawCases()
{
    std::vector<RedrawCase> cases;
    for (QSize canvas : {QSize(813, 602), QSize(1920, 1080), QSize(3840, 2160)}) {
        for (int spacing : {1, 5, 20}) {
            for (RedrawPen pen : {RedrawPen{"w1-solid", 1, false}, RedrawPen{"w1-dotted", 1, true},
                                  RedrawPen{"w7-solid", 7, false}}) {
                cases.push_back({canvas, spacing, pen});
            }
        }
    }
    return cases;
}
