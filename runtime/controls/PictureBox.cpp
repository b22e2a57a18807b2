// SPDX-License-Identifier: MIT
#include "runtime/PictureBox.h"

#include "canvas/CanvasWidget.h"
#include "runtime/RuntimeError.h"

#include <QApplication>
#include <QPalette>

#include <cmath>
#include <limits>

namespace runtime {

namespace {

// Joins a CanvasWidget to the form's code. Mouse, key and accessibility input from the canvas is
// turned into the runtime's own codes and units and raised as procedures; drawing calls go the
// other way, checked and converted to pixels. Scale mode, draw width and draw style are kept here
// and apply to later calls, while the background and the picture belong to the canvas. Drawing and
// clearing need a picture, which resizeWidget has the canvas fit to each new size.
int mouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return LeftButton;
    case Qt::RightButton:
        return RightButton;
    case Qt::MiddleButton:
        return MiddleButton;
    case Qt::BackButton:
        return BackButton;
    case Qt::ForwardButton:
        return ForwardButton;
    default:
        return 0;
    }
}

// The flags add up: Shift with Control gives ShiftKey | ControlKey. Modifiers other than these
// three are dropped.
int shiftState(Qt::KeyboardModifiers modifiers)
{
    int shift = NoShift;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        shift |= ShiftKey;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        shift |= ControlKey;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        shift |= AltKey;
    }
    return shift;
}

// Both Enter keys give the same code. 0 means the key has no code here, and the caller then passes
// Qt's number on.
int keyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ReturnKey;
    case Qt::Key_Space:
        return SpaceKey;
    case Qt::Key_Left:
        return LeftKey;
    case Qt::Key_Up:
        return UpKey;
    case Qt::Key_Right:
        return RightKey;
    case Qt::Key_Down:
        return DownKey;
    default:
        return 0;
    }
}

ColorValue windowBackground()
{
    return fromPixel(QApplication::palette().color(QPalette::Window).rgb());
}

} // namespace

PictureBox::PictureBox(const Form& form, const ControlDescription& description, QWidget* parent,
                       const Control* container)
    : Control(form, description,
              new CanvasWidget(parent, description.accessibleRole == AccessibleRole::PushButton
                                           ? QAccessible::Button
                                           : QAccessible::Canvas),
              container)
    , m_canvas(static_cast<CanvasWidget*>(widget()))
{
    m_canvas->setBackground(toPixel(description.backColor.value_or(windowBackground())));
    m_canvas->setFocusPolicy(description.tabStop ? Qt::StrongFocus : Qt::NoFocus);
    m_canvas->mousePressed = [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                    QPointF position) {
        const int pressed = mouseButton(button);
        // A button without a code of its own raises nothing.
        if (pressed != 0) {
            mouseDown(pressed, shiftState(modifiers), position);
        }
    };
    for (const AccessibleAction& action : description.accessibleActions) {
        // An accessible action acts as a press in the middle of the canvas with no shift keys: an
        // interior of 101 by 50 gives (50, 25). The size is read when the action runs, so it
        // follows later resizes. The button is captured by value because the description need not
        // outlive the constructor.
        m_canvas->accessibleActions().push_back(
            {QString::fromStdString(action.name), QString::fromStdString(action.description),
             [this, button = action.button] {
                 const QSize interior = m_canvas->interiorSize();
                 const QPoint middle(interior.width() / 2, interior.height() / 2);
                 mouseDown(button, NoShift, QPointF(middle));
             }});
    }
    m_canvas->keyPressed = [this](int qtKey, Qt::KeyboardModifiers modifiers) {
        // The answer says whether code took the key: false when no procedure is set, true once one
        // has been raised.
        if (!keyDownProcedure()) {
            return false;
        }
        const int code = keyCode(qtKey);
        const int shift = shiftState(modifiers);
        // Qt::Key_Left arrives as LeftKey, while Qt::Key_A has no code here and goes through as
        // 65.
        raiseFromUser([&] { keyDownProcedure()(code != 0 ? code : qtKey, shift); });
        return true;
    };
}

// Takes canvas pixels and hands the procedure units of the scale mode in force at the time of the
// press. Real presses and accessible actions both come through here.
void PictureBox::mouseDown(int button, int shift, QPointF position) const
{
    const auto x = static_cast<float>(runtime::fromPixels(position.x(), m_scaleMode));
    const auto y = static_cast<float>(runtime::fromPixels(position.y(), m_scaleMode));
    raiseFromUser([&] {
        if (mouseDownProcedure()) {
            mouseDownProcedure()(button, shift, x, y);
        }
    });
}

int PictureBox::Marks() const
{
    return (m_canvas->marksTopLeft() ? TopLeftMark : NoMarks) |
           (m_canvas->marksBottomRight() ? BottomRightMark : NoMarks);
}

void PictureBox::setMarks(int marks)
{
    // Both marks are set at once: passing TopLeftMark alone turns the bottom right one off.
    m_canvas->setCornerMarks((marks & TopLeftMark) != 0, (marks & BottomRightMark) != 0);
}

void PictureBox::setScaleMode(ScaleUnit unit)
{
    // An enum can carry a number outside its named values after a cast, so it is checked before it
    // is stored.
    if (!isScaleUnit(static_cast<int>(unit))) {
        throw RuntimeError(ErrorNumber::InvalidPropertyValue);
    }
    m_scaleMode = unit;
}

// The same canvas gives another number after the scale mode changes, as the pixels are converted
// on each call.
float PictureBox::ScaleWidth() const
{
    return static_cast<float>(runtime::fromPixels(m_canvas->interiorSize().width(), m_scaleMode));
}

float PictureBox::ScaleHeight() const
{
    return static_cast<float>(runtime::fromPixels(m_canvas->interiorSize().height(), m_scaleMode));
}

void PictureBox::setDrawWidth(int width)
{
    // Accepts 1 to 32767; on anything else the old width stays.
    if (width < 1 || width > std::numeric_limits<std::int16_t>::max()) {
        throw RuntimeError(ErrorNumber::InvalidPropertyValue);
    }
    m_drawWidth = width;
}

// InsideSolid is accepted and kept, but Line tells only Dotted from the rest, so it draws as Solid
// does.
void PictureBox::setDrawStyle(PenStyle style)
{
    if (style != PenStyle::Solid && style != PenStyle::Dotted && style != PenStyle::InsideSolid) {
        throw RuntimeError(ErrorNumber::InvalidPropertyValue);
    }
    m_drawStyle = style;
}

ColorValue PictureBox::BackColor() const
{
    return fromPixel(m_canvas->background());
}

// A new colour also clears the drawing. The picture is checked first, so that a failure leaves the
// old colour in place.
void PictureBox::setBackColor(ColorValue color)
{
    requirePicture();
    m_canvas->setBackground(toPixel(color));
    m_canvas->clear();
}

bool PictureBox::AutoRedraw() const
{
    return m_canvas->keepsDrawing();
}
void PictureBox::setAutoRedraw(bool keep)
{
    m_canvas->setKeepsDrawing(keep);
}

void PictureBox::Cls()
{
    requirePicture();
    m_canvas->clear();
}

void PictureBox::Line(float x1, float y1, float x2, float y2, ColorValue color)
{
    // Only level or upright lines are drawn: (0, 0) to (5, 0) passes, (0, 0) to (5, 3) throws. NaN
    // needs its own test, since x1 == x2 can hold while a y is NaN.
    const bool straight = x1 == x2 || y1 == y2;
    if (!straight || std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) {
        throw RuntimeError(ErrorNumber::InvalidProcedureCall);
    }
    requirePicture();
    const double scale = pixelsPerUnit(m_scaleMode);
    m_canvas->drawLine(QPointF(x1 * scale, y1 * scale), QPointF(x2 * scale, y2 * scale),
                       {m_drawWidth, m_drawStyle == PenStyle::Dotted, toPixel(color)});
}

// The picture is fitted before the widget is resized, so when that fails the error is thrown with
// the base class's resize not yet begun.
void PictureBox::resizeWidget(int width, int height)
{
    if (!m_canvas->fitPictureTo({width, height})) {
        throw RuntimeError(ErrorNumber::OutOfMemory);
    }
    Control::resizeWidget(width, height);
}

// Called before the canvas is changed, so that a missing picture becomes an error in the calling
// code.
void PictureBox::requirePicture() const
{
    if (!m_canvas->hasPicture()) {
        throw RuntimeError(ErrorNumber::OutOfMemory);
    }
}

} // namespace runtime
