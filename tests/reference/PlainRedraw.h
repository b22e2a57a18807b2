// SPDX-License-Identifier: MIT
#pragma once

#include "RedrawCases.h"

#include <QImage>
#include <QRgb>
#include <QSize>

#include <string>

namespace form {
class Form1;
}

// The grid as a plain Qt program would draw it: one painter for the whole redraw, drawLine for
// every line, and the same event processing after each horizontal line. The measure the
// window's own redraw is compared with, in speed and in pixels.
struct PlainGrid {
    QSize interior;  // logical pixels
    qreal ratio = 1; // device pixels per logical pixel
    int spacing = 20;
    int width = 1;
    bool dotted = false;
    QRgb line = 0xFF9B9B9B;
    QRgb background = 0xFFFFFFFF;
};

// An image of the interior in device pixels, as the canvas keeps it.
QImage canvasImage(const PlainGrid& grid);

// Redraws the grid into `image` (from canvasImage) and returns the title it would show.
std::string plainRedraw(QImage& image, const PlainGrid& grid);

// The case's grid, as the window draws it at start-up colours.
PlainGrid plainGrid(const RedrawCase& redraw, qreal ratio);

// Gives the window the case's canvas size, spacing, thickness and style, through its controls.
void setUp(form::Form1& window, const RedrawCase& redraw);
