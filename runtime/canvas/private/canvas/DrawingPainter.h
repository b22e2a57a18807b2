// SPDX-License-Identifier: MIT
#pragma once

#include "canvas/CanvasImage.h"

#include <QSizeF>

#include <vector>

class QPainter;

namespace runtime {

// Paints a canvas's drawing with a painter whose unit is one logical pixel, within `size`: the
// background, then each line where the canvas lays it, at its exact place rather than in whole
// device pixels. For the targets that are not pixels: vector files and the printer.
void paintDrawing(QPainter& painter, QSizeF size, QRgb background,
                  const std::vector<CanvasLine>& lines);

} // namespace runtime
