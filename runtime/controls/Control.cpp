// SPDX-License-Identifier: MIT
#include "runtime/Control.h"

#include "controls/Widgets.h"
#include "events/Dispatch.h"
#include "runtime/Form.h"
#include "runtime/RuntimeError.h"

#include <QWidget>

#include <cmath>
#include <stdexcept>

namespace runtime {

namespace {

// Larger than any screen, small enough for every widget geometry.
constexpr double LargestPixelCoordinate = 1 << 20;

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

// Words for the error texts of bindOnce() and bind(). The last return serves a value outside the
// cases.
std::string label(EventKind event)
{
    switch (event) {
    case EventKind::Click:
        return "click";
    case EventKind::Change:
        return "change";
    case EventKind::MouseDown:
        return "mouse-down";
    case EventKind::KeyDown:
        return "key-down";
    }
    return "event";
}

} // namespace

// Takes the widget the derived class has just made and gives it the stored properties. Stored
// positions and sizes are twips, whatever the form's scale mode. The form is kept by reference and
// must outlive the control.
Control::Control(const Form& form, const ControlDescription& description, QWidget* widget,
                 const Control* container)
    : m_form(form)
    , m_container(container)
    , m_name(description.name)
    , m_index(description.index)
    , m_widget(widget)
{
    // An element of a control array carries its index in the object name: "Pick" with index 3
    // becomes "Pick(3)".
    m_widget->setObjectName(qt(m_index ? m_name + "(" + std::to_string(*m_index) + ")" : m_name));
    m_widget->setGeometry(twipsToPixels(description.left), twipsToPixels(description.top),
                          twipsToPixels(description.width), twipsToPixels(description.height));
    m_widget->setEnabled(description.enabled);
    // A child widget that was not hidden explicitly appears together with its parent, so the
    // visible case needs no call.
    if (!description.visible) {
        m_widget->hide();
    }
    m_widget->setToolTip(qt(description.toolTip));
    if (!description.accessibleName.empty()) {
        m_widget->setAccessibleName(qt(description.accessibleName));
    }
    if (!description.accessibleDescription.empty()) {
        m_widget->setAccessibleDescription(qt(description.accessibleDescription));
    }
}

Control::~Control() = default;

// Inside a container positions count in twips; directly on the form they count in the form's
// current scale mode.
ScaleUnit Control::containerUnit() const
{
    return m_container != nullptr ? ScaleUnit::Twips : m_form.ScaleMode();
}

// The range is tested before rounding, because lround has no defined result for a value that does
// not fit. NaN needs the isfinite test: it would pass the comparison.
int Control::toContainerPixels(float value) const
{
    const double pixels = runtime::toPixels(value, containerUnit());
    if (!std::isfinite(pixels) || std::abs(pixels) > LargestPixelCoordinate) {
        throw RuntimeError(ErrorNumber::InvalidPropertyValue);
    }
    return static_cast<int>(std::lround(pixels));
}

// Reads start from the widget's whole pixels, so a value that was rounded when set comes back as
// the rounded one.
float Control::fromContainerPixels(int pixels) const
{
    return static_cast<float>(runtime::fromPixels(pixels, containerUnit()));
}

float Control::Left() const
{
    return fromContainerPixels(m_widget->x());
}
float Control::Top() const
{
    return fromContainerPixels(m_widget->y());
}
float Control::Width() const
{
    return fromContainerPixels(m_widget->width());
}
float Control::Height() const
{
    return fromContainerPixels(m_widget->height());
}

void Control::setTop(float top)
{
    m_widget->move(m_widget->x(), toContainerPixels(top));
}

// The sign is tested before the conversion: a slightly negative width could otherwise round to
// zero pixels and pass.
void Control::setWidth(float width)
{
    if (width < 0.0F) {
        throw RuntimeError(ErrorNumber::InvalidPropertyValue);
    }
    resizeWidget(toContainerPixels(width), m_widget->height());
}

void Control::setHeight(float height)
{
    if (height < 0.0F) {
        throw RuntimeError(ErrorNumber::InvalidPropertyValue);
    }
    resizeWidget(m_widget->width(), toContainerPixels(height));
}

// All four values are converted before the widget changes, so one that is refused leaves both
// position and size as they were.
void Control::Move(float left, float top, float width, float height)
{
    if (width < 0.0F || height < 0.0F) {
        throw RuntimeError(ErrorNumber::InvalidPropertyValue);
    }
    const int x = toContainerPixels(left);
    const int y = toContainerPixels(top);
    resizeWidget(toContainerPixels(width), toContainerPixels(height));
    m_widget->move(x, y);
}

void Control::resizeWidget(int width, int height)
{
    m_widget->resize(width, height);
}

// Also false while a widget around this one is disabled, since Qt passes that state down.
bool Control::Enabled() const
{
    return m_widget->isEnabled();
}

void Control::SetFocus()
{
    m_widget->setFocus(Qt::OtherFocusReason);
}

std::string Control::accessibleName() const
{
    return m_widget->accessibleName().toStdString();
}
// Qt tells assistive technology of a change on every call, 6.4 and 6.8 alike: only a new text
// is one.
void Control::setAccessibleName(const std::string& name)
{
    if (m_widget->accessibleName() != qt(name)) {
        m_widget->setAccessibleName(qt(name));
    }
}
void Control::setAccessibleDescription(const std::string& description)
{
    if (m_widget->accessibleDescription() != qt(description)) {
        m_widget->setAccessibleDescription(qt(description));
    }
}

// Checks without storing anything; the caller says whether its slot is already filled. A wrong
// binding is a programming mistake, hence logic_error and not RuntimeError.
void Control::bindOnce(EventKind event, bool alreadyBound)
{
    if (!raises(event)) {
        throw std::logic_error(m_name + " raises no " + label(event) + " event");
    }
    if (alreadyBound) {
        throw std::logic_error(m_name + " already has a " + label(event) + " procedure");
    }
}

// For events without arguments. The check comes before the assignment, so a second binding throws
// and the first procedure stays.
void Control::bind(EventKind event, Procedure procedure)
{
    switch (event) {
    case EventKind::Click:
        bindOnce(event, static_cast<bool>(m_click));
        m_click = std::move(procedure);
        return;
    case EventKind::Change:
        bindOnce(event, static_cast<bool>(m_change));
        m_change = std::move(procedure);
        return;
    // A plain Procedure could not receive the button or key; bindMouseDown() and bindKeyDown()
    // take these events.
    case EventKind::MouseDown:
    case EventKind::KeyDown:
        throw std::logic_error(m_name + ": the " + label(event) + " event takes arguments");
    }
}

void Control::bindMouseDown(MouseProcedure procedure)
{
    bindOnce(EventKind::MouseDown, static_cast<bool>(m_mouseDown));
    m_mouseDown = std::move(procedure);
}

void Control::bindKeyDown(KeyProcedure procedure)
{
    bindOnce(EventKind::KeyDown, static_cast<bool>(m_keyDown));
    m_keyDown = std::move(procedure);
}

QWidget* detail::WidgetAccess::of(const Control& control)
{
    return control.widget();
}

// For events that start with the user, such as a button's click signal, and so arrive from Qt's
// event loop.
void Control::raiseFromUser(const Procedure& procedure) const
{
    detail::runFromEventLoop(m_form.eventWindow(), procedure);
}

// For events set off by the program's own statements, as when ComboBox::setListIndex() raises a
// click.
void Control::raiseFromCode(const Procedure& procedure) const
{
    detail::runFromCode(m_form.eventWindow(), procedure);
}

} // namespace runtime
