// SPDX-License-Identifier: MIT
#pragma once

// Helpers shared by the widget tests: the expected title, reading the canvas image and what
// reached the screen.

#include "reference/ExpectedTitle.h"
#include "runtime/ColorValue.h"
#include "runtime/PictureBox.h"
#include "runtime/testing/Testing.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPaintEvent>
#include <QPalette>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <string>

namespace testing {

inline const QImage& imageOf(const runtime::PictureBox& box)
{
    return runtime::testing::pictureOf(box);
}

inline qreal ratioOf(const runtime::PictureBox& box)
{
    return imageOf(box).devicePixelRatio();
}

// Every allocation of a canvas's picture while it lives, granted or refused as if memory had run
// out.
class PictureAllocations {
public:
    explicit PictureAllocations(bool granted)
        : PictureAllocations([granted](QSize) { return granted; })
    {
    }
    // Those of the sizes `grant` says.
    explicit PictureAllocations(const std::function<bool(QSize device)>& grant)
    {
        runtime::testing::setPictureAllocationHook([this, grant](QSize device) {
            m_sizes << device;
            return grant(device);
        });
    }
    ~PictureAllocations() { runtime::testing::setPictureAllocationHook({}); }
    PictureAllocations(const PictureAllocations&) = delete;
    PictureAllocations& operator=(const PictureAllocations&) = delete;

    // In device pixels, in order.
    const QList<QSize>& sizes() const { return m_sizes; }

private:
    QList<QSize> m_sizes;
};

// The paint events a widget receives: how many, and what each covers.
class PaintEvents : public QObject {
public:
    explicit PaintEvents(QWidget* widget) { widget->installEventFilter(this); }
    int count() const { return static_cast<int>(m_rects.size()); }
    // Whether a paint of its own came for the rows of `area` below its first ones, as for the
    // rest of a huge area painted in parts.
    bool restPaintedApart(const QRect& area) const
    {
        return std::any_of(m_rects.begin(), m_rects.end(), [&](const QRect& rect) {
            return rect.top() > area.top() && rect.bottom() == area.bottom() &&
                   rect.left() == area.left() && rect.width() == area.width();
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            m_rects << static_cast<QPaintEvent*>(event)->rect();
        }
        return false;
    }

private:
    QList<QRect> m_rects;
};

// The pixels a window's paints have left in its backing store, read without painting anew as
// QWidget::grab() does; on the offscreen platform the store is an image in device pixels.
// Writing into it makes the screen stale until the next paint.
inline QImage* backingStoreOf(QWidget* window)
{
    return window->backingStore() != nullptr
               ? dynamic_cast<QImage*>(window->backingStore()->paintDevice())
               : nullptr;
}

// A logical rectangle of a window in its device pixels: each edge at the nearest device pixel,
// halves up, as Qt places widgets and clips their paints.
inline QRect deviceRect(const QRect& logical, qreal ratio)
{
    const auto edge = [ratio](int at) { return static_cast<int>(std::floor(at * ratio + 0.5)); };
    return {QPoint(edge(logical.left()), edge(logical.top())),
            QPoint(edge(logical.right() + 1) - 1, edge(logical.bottom() + 1) - 1)};
}

// Where a canvas lies in its window, in logical pixels.
inline QRect placeOf(const runtime::PictureBox& box)
{
    const QWidget* canvas = runtime::testing::widgetOf(box);
    return {canvas->mapTo(canvas->window(), QPoint(0, 0)), canvas->size()};
}

// Empty when those device pixels of `area` in a window's `screen` that belong to the canvas
// `box` show its border and, inside that, its picture from the top-left corner, device pixel for
// device pixel; otherwise the first that does not.
inline QString canvasMismatch(const QImage& screen, const runtime::PictureBox& box,
                              const QRect& area)
{
    const QImage& picture = imageOf(box);
    const qreal ratio = picture.devicePixelRatio();
    const QRect canvas = placeOf(box);
    const QRect interior =
        deviceRect(runtime::testing::interiorOf(box).translated(canvas.topLeft()), ratio);
    const QRgb border =
        runtime::testing::widgetOf(box)->palette().color(QPalette::WindowText).rgb();
    const QRect checked = deviceRect(canvas, ratio) & area & screen.rect();
    for (int y = checked.top(); y <= checked.bottom(); ++y) {
        for (int x = checked.left(); x <= checked.right(); ++x) {
            const QPoint inPicture = QPoint(x, y) - interior.topLeft();
            if (interior.contains(x, y) && !picture.rect().contains(inPicture)) {
                return QStringLiteral("device pixel %1,%2 lies beyond the picture").arg(x).arg(y);
            }
            const QRgb expected = interior.contains(x, y) ? picture.pixel(inPicture) : border;
            if ((screen.pixel(x, y) & 0xFFFFFFu) != (expected & 0xFFFFFFu)) {
                return QStringLiteral("device pixel %1,%2 shows %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(screen.pixel(x, y) & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
                    .arg(expected & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
            }
        }
    }
    return {};
}

// The colour of one device pixel of the canvas image.
inline runtime::ColorValue pixelAt(const QImage& image, int x, int y)
{
    return runtime::fromPixel(image.pixel(x, y));
}

// The device rows (or columns) a line at logical position `at` of logical `width` covers: the
// logical pixels from `at` less half the width, as many as the width.
inline QSet<int> coveredBy(double at, int width, qreal ratio)
{
    const int first = static_cast<int>(std::lround((at - width / 2) * ratio));
    const int deviceWidth = std::max(1, static_cast<int>(std::lround(width * ratio)));
    QSet<int> covered;
    for (int i = first; i < first + deviceWidth; ++i) {
        covered.insert(i);
    }
    return covered;
}

// Rows of the image whose every pixel has `color`.
inline QSet<int> rowsOfColor(const QImage& image, runtime::ColorValue color)
{
    QSet<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        bool all = true;
        for (int x = 0; x < image.width() && all; ++x) {
            all = pixelAt(image, x, y) == color;
        }
        if (all) {
            rows.insert(y);
        }
    }
    return rows;
}

inline QSet<int> columnsOfColor(const QImage& image, runtime::ColorValue color)
{
    QSet<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        bool all = true;
        for (int y = 0; y < image.height() && all; ++y) {
            all = pixelAt(image, x, y) == color;
        }
        if (all) {
            columns.insert(x);
        }
    }
    return columns;
}

// The set of colours in the image, as text for readable failures.
inline QString colorsIn(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            seen.insert(image.pixel(x, y));
        }
    }
    QStringList names;
    for (QRgb rgb : seen) {
        names << QString::number(rgb & 0xFFFFFFu, 16);
    }
    names.sort();
    return names.join(' ');
}

} // namespace testing
