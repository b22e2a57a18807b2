// SPDX-License-Identifier: MIT
#pragma once

#include "runtime/ColorValue.h"
#include "runtime/Control.h"

class QPointF;

namespace runtime {

class CanvasWidget;

// The numbers are the ones the window's code stores.
enum class PenStyle : int {
    Solid = 0,
    Dot = 2,
    // Solid, kept inside the figure it outlines; for a line the same as Solid.
    InsideSolid = 6,
};

// Marks a picture box can show apart from the ring of the keyboard's focus: a small triangle in
// a corner of its interior, black or white, whichever stands out from its background.
enum BoxMark : int {
    NoMarks = 0,
    TopLeftMark = 1,
    BottomRightMark = 2,
};

// A picture box with a one-pixel border: a canvas that measures its interior in its own unit
// and draws lines with its pen into an image that repaints it.
class PictureBox final : public Control {
public:
    PictureBox(const Form& form, const ControlDescription& description, QWidget* parent,
               const Control* container);

    ScaleUnit ScaleMode() const { return m_scaleMode; }
    void setScaleMode(ScaleUnit unit);
    // The interior, inside the border, in the canvas's unit; zero when the canvas is no larger
    // than its border.
    float ScaleWidth() const;
    float ScaleHeight() const;

    // Pen width in pixels, at least 1.
    int DrawWidth() const { return m_drawWidth; }
    void setDrawWidth(int width);
    PenStyle DrawStyle() const { return m_drawStyle; }
    void setDrawStyle(PenStyle style);

    ColorValue BackColor() const;
    // Also clears the drawing.
    void setBackColor(ColorValue color);

    // True keeps the drawing when the canvas is resized; false lets a resize wipe it.
    bool AutoRedraw() const;
    void setAutoRedraw(bool keep);

    void Cls();
    // From (x1, y1) to (x2, y2) in the canvas's unit, with the current pen; the end point itself
    // is not drawn. The canvas draws horizontal and vertical lines alone: any other line, or a
    // coordinate that is not a number, raises InvalidProcedureCall and draws nothing.
    void Line(float x1, float y1, float x2, float y2, ColorValue color);

    // A set of BoxMark.
    int Marks() const;
    void setMarks(int marks);

    bool raises(EventKind event) const override
    {
        return event == EventKind::MouseDown || event == EventKind::KeyDown;
    }

private:
    // A press of a mouse button at a point of the interior, in pixels, as the user's.
    void mouseDown(int button, int shift, QPointF position) const;
    // The picture of the new size is made first: if it cannot be had (beyond the canvas's
    // ceiling, or out of memory), OutOfMemory is raised and the canvas keeps its size and its
    // picture.
    void resizeWidget(int width, int height) override;
    // Raises OutOfMemory where there is no picture at all to draw on.
    void requirePicture() const;

    CanvasWidget* m_canvas = nullptr;
    ScaleUnit m_scaleMode = ScaleUnit::Pixels;
    int m_drawWidth = 1;
    PenStyle m_drawStyle = PenStyle::Solid;
};

} // namespace runtime
