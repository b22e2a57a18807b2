// SPDX-License-Identifier: MIT
#include "PlainRedraw.h"

#include "ExpectedTitle.h"
#include "form/Form1.h"
#include "runtime/testing/Testing.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>

#include <cmath>

using runtime::testing::widgetOf;

QImage canvasImage(const PlainGrid& grid)
{
    QImage image(static_cast<int>(std::ceil(grid.interior.width() * grid.ratio)),
                 static_cast<int>(std::ceil(grid.interior.height() * grid.ratio)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(grid.ratio);
    return image;
}

std::string plainRedraw(QImage& image, const PlainGrid& grid)
{
    const int width = grid.interior.width();
    const int height = grid.interior.height();
    image.fill(grid.background);
    QPainter painter(&image);
    QPen pen{QColor::fromRgb(grid.line)};
    pen.setWidth(grid.width);
    pen.setCapStyle(Qt::FlatCap);
    if (grid.dotted) {
        pen.setDashPattern({1.0, 1.0});
    }
    painter.setPen(pen);
    // Each line goes through the middle of the pixels it should cover, the usual way to get
    // sharp lines from a painter.
    const qreal centre = grid.width / 2.0 - grid.width / 2;
    for (int y = 0; y <= height; y += grid.spacing) {
        painter.drawLine(QPointF(0, y + centre), QPointF(width, y + centre));
        QCoreApplication::processEvents();
    }
    for (int x = 0; x <= width; x += grid.spacing) {
        painter.drawLine(QPointF(x + centre, 0), QPointF(x + centre, height));
    }
    return testing::expectedTitle(height / grid.spacing, width / grid.spacing);
}

PlainGrid plainGrid(const RedrawCase& redraw, qreal ratio)
{
    return {redraw.canvas, ratio, redraw.spacing, redraw.pen.width, redraw.pen.dotted};
}

void setUp(form::Form1& window, const RedrawCase& redraw)
{
    // The canvas keeps its left edge, right of the control panel, and fills the rest of the
    // window with its border.
    const QWidget* canvas = widgetOf(window.Picture1);
    const QSize border = canvas->size() - runtime::testing::interiorOf(window.Picture1).size();
    widgetOf(window)->resize(QSize(canvas->x(), 0) + redraw.canvas + border);
    if (window.HScroll1.Value() != redraw.spacing) {
        window.HScroll1.setValue(static_cast<std::int16_t>(redraw.spacing));
    }
    window.Combo1.setListIndex(redraw.pen.width - 1);
    window.Option2[redraw.pen.dotted ? 1 : 0].setValue(true);
}
