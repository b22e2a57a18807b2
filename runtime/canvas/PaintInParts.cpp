// SPDX-License-Identifier: MIT
#include "canvas/PaintInParts.h"

#include <QWidget>

#include <algorithm>

namespace runtime {

namespace {

// Device pixels painted at most at once: 1024 rows of a window 16384 pixels wide, some 60 ms
// where the memory is touched for the first time.
constexpr double PaintBudget = 1 << 24;

} // namespace

QRect paintNow(QWidget& widget, QRect area)
{
    const qreal ratio = widget.devicePixelRatioF();
    const double rowsAtOnce = PaintBudget / (std::max(1, area.width()) * ratio * ratio);
    if (area.height() <= rowsAtOnce) {
        return area;
    }
    const int rest = area.top() + std::max(1, static_cast<int>(rowsAtOnce));
    widget.update(QRect(area.left(), rest, area.width(), area.bottom() + 1 - rest));
    area.setBottom(rest - 1);
    return area;
}

} // namespace runtime
