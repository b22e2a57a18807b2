// SPDX-License-Identifier: MIT
#include "runtime/Form.h"

#include "controls/Announcer.h"
#include "controls/CaptionFit.h"
#include "controls/FieldWidget.h"
#include "controls/FormWindow.h"
#include "controls/PositionInSet.h"
#include "controls/Widgets.h"
#include "events/Dispatch.h"
#include "events/Windows.h"
#include "runtime/ComboBox.h"
#include "runtime/CommandButton.h"
#include "runtime/Frame.h"
#include "runtime/HScrollBar.h"
#include "runtime/Label.h"
#include "runtime/OptionButton.h"
#include "runtime/PictureBox.h"
#include "runtime/TextBox.h"

#include <QAction>
#include <QButtonGroup>
#include <QFont>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <stdexcept>

namespace runtime {

namespace {

// The window's own font, in the look the run-time sets at start-up (private/StoredLook.h).
const FontDescription DefaultFont{"Liberation Sans", 8.0};

QFont fontOf(const FontDescription& description)
{
    QFont font(QString::fromStdString(description.name));
    font.setPointSizeF(description.points);
    return font;
}

// Makes the control for the stored kind. `groups` is shared by the calls of one buildControls()
// run, so that option buttons built at different times find their group.
std::unique_ptr<Control> build(const Form& form, const ControlDescription& description,
                               QWidget* parent, const Control* container,
                               std::map<std::string, QButtonGroup*>& groups)
{
    switch (description.kind) {
    case ControlKind::Frame:
        return std::make_unique<Frame>(form, description, parent, container);
    case ControlKind::CommandButton:
        return std::make_unique<CommandButton>(form, description, parent, container);
    case ControlKind::PictureBox:
        return std::make_unique<PictureBox>(form, description, parent, container);
    case ControlKind::HScrollBar:
        return std::make_unique<HScrollBar>(form, description, parent, container);
    case ControlKind::Label:
        return std::make_unique<Label>(form, description, parent, container);
    case ControlKind::TextBox:
        return std::make_unique<TextBox>(form, description, parent, container);
    case ControlKind::OptionButton: {
        // Option buttons of one name exclude each other, even in different containers. A new name
        // enters a null pointer in the map, and the reference lets the group be stored there. The
        // window owns the group.
        QButtonGroup*& group = groups[description.name];
        if (group == nullptr) {
            group = new QButtonGroup(parent->window());
            group->setExclusive(true);
        }
        return std::make_unique<OptionButton>(form, description, parent, container, group);
    }
    case ControlKind::ComboBox:
        return std::make_unique<ComboBox>(form, description, parent, container);
    }
    throw std::logic_error(description.name + ": unknown kind of control");
}

// Frames and labels are no tab stops whatever their description says. A control refused here gets
// Qt::NoFocus in buildControls(), so a click does not focus it either.
bool takesFocus(const ControlDescription& description)
{
    return description.kind != ControlKind::Frame && description.kind != ControlKind::Label &&
           description.tabStop;
}

// A picture box takes the keyboard's focus from the keyboard alone: a click is its mouse-down,
// and its focus ring shows only where the keys will go.
Qt::FocusPolicy focusPolicy(const ControlDescription& description)
{
    return description.kind == ControlKind::PictureBox ? Qt::TabFocus : Qt::StrongFocus;
}

// True where the two share a row of pixels. QRect's bottom() is the last row inside: a box from 0
// with height 10 ends at 9, so one starting at 10 is not beside it.
bool sideBySide(const QRect& a, const QRect& b)
{
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// A label names the control for assistive technology. Its caption keeps clear of that control
// where their boxes overlap on the label's left, and beside a locked field it stands on the
// field's baseline; either way it stays inside its own box.
void label(QLabel* label, QWidget* labelled)
{
    // Set before the returns below, so that the control has its name even where the caption is not
    // laid out.
    label->setBuddy(labelled);
    // Unseen, it is not measured (see fittedFont).
    if (windowsOffScreen()) {
        return;
    }
    const QRect box = label->geometry();
    const QRect other = labelled->geometry();
    // Geometries are relative to the parent, so they compare only between siblings.
    if (labelled->parentWidget() != label->parentWidget() || !sideBySide(box, other)) {
        return;
    }
    // right() is the last column inside, hence the 1 added: a control from 0 with width 50 and a
    // label at 40 overlap by 49 + 1 - 40 = 10 pixels.
    const bool overlapped = other.left() < box.left() && other.right() >= box.left();
    const int overlap = overlapped ? other.right() + 1 - box.left() : 0;
    // Narrower letters rather than a caption over the control, where the face is too wide.
    detail::fitCaption(label, overlap);
    // Read after fitCaption(), which may have given the label a narrower font.
    const QFontMetrics metrics = label->fontMetrics();
    QMargins margins;
    if (overlapped) {
        // Clear of it with the ink too, where a letter reaches before its origin.
        const int inkBefore = std::max(0, -metrics.boundingRect(label->text()).left());
        // The margin is limited to the room the caption leaves. In a box 60 wide, a caption of 55
        // gets at most 5, even where the overlap is 10.
        margins.setLeft(
            std::min(overlap + inkBefore,
                     std::max(0, box.width() - metrics.horizontalAdvance(label->text()))));
    }
    if (const auto* field = dynamic_cast<const FieldWidget*>(labelled)) {
        const int baseline = other.top() + field->textOrigin().y();
        // A field at 100 with its baseline 14 below stands on 114. For a label at 98 with an
        // ascent of 11 the margin is 114 - 98 - 11 = 5, provided the box has that much spare
        // height. The inner max keeps the upper bound from falling below the lower, which
        // std::clamp requires.
        margins.setTop(std::clamp(baseline - box.top() - metrics.ascent(), 0,
                                  std::max(0, box.height() - metrics.height())));
    }
    label->setContentsMargins(margins);
}

} // namespace

// The order of the steps matters: labels, stacking, tab order and sets all work on controls that
// must already exist, and the last two need the sorted stops from buildControls().
Form::Form(const FormDescription& description)
    : m_name(description.name)
{
    // Qt cannot be unwound through a window made in part: where memory runs out before the
    // first window is up, the program ends here, before the parts are destroyed.
    try {
        buildWindow(description);
        const std::vector<Control*> stops = buildControls(description);
        labelControls(description);
        stackControls();
        orderTabStops(stops);
        placeInSets(stops);
        m_announcer = std::make_unique<Announcer>(m_window.get());
        // Comes last because a constructor that throws does not run ~Form(), which is where the
        // window is unregistered.
        detail::registerWindow(*m_window);
    } catch (const std::bad_alloc&) {
        // Once start-up is over, running out of memory is passed on to whoever is making the form.
        if (detail::startingUp()) {
            detail::endForLackOfMemory();
        }
        throw;
    }
}

void Form::buildWindow(const FormDescription& description)
{
    m_window = std::make_unique<FormWindow>(*this);
    // Controls without a stored font inherit this one from the window.
    m_window->setFont(fontOf(DefaultFont));
    m_window->setWindowTitle(QString::fromStdString(description.caption));
    m_window->resize(twipsToPixels(description.clientWidth),
                     twipsToPixels(description.clientHeight));
}

// Builds the controls in stored order and returns those that take the focus, sorted by tab index.
// A container has to be stored before its contents, because single() finds only what has been
// built so far.
std::vector<Control*> Form::buildControls(const FormDescription& description)
{
    std::map<std::string, QButtonGroup*> groups;
    std::vector<std::pair<int, Control*>> stops;
    for (const ControlDescription& stored : description.controls) {
        const Control* container = stored.container.empty() ? nullptr : &single(stored.container);
        if (container != nullptr && dynamic_cast<const Frame*>(container) == nullptr) {
            misbound(stored.container, "holds controls but is no frame");
        }
        QWidget* parent = container != nullptr ? container->widget() : m_window.get();
        m_controls.push_back(build(*this, stored, parent, container, groups));
        Control* control = m_controls.back().get();
        QWidget* widget = control->widget();
        if (stored.font) {
            // The font has to be in place before the caption is fitted to it.
            widget->setFont(fontOf(*stored.font));
        }
        detail::fitCaption(widget);
        if (takesFocus(stored)) {
            widget->setFocusPolicy(focusPolicy(stored));
            stops.emplace_back(stored.tabIndex, control);
        } else {
            widget->setFocusPolicy(Qt::NoFocus);
        }
    }
    // Stable, so that equal tab indexes keep their stored order: A, B, C with 2, 0, 2 become B, A,
    // C.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Control*> ordered;
    ordered.reserve(stops.size());
    for (const auto& [index, control] : stops) {
        ordered.push_back(control);
    }
    return ordered;
}

// A separate pass over the descriptions, so that a label may be stored before the control it
// names. Both have to be single controls, since single() refuses an array.
void Form::labelControls(const FormDescription& description)
{
    for (const ControlDescription& stored : description.controls) {
        if (!stored.labelFor.empty()) {
            auto* caption = qobject_cast<QLabel*>(single(stored.name).widget());
            if (caption == nullptr) {
                misbound(stored.name, "names another control but is no label");
            }
            label(caption, single(stored.labelFor).widget());
        }
    }
}

// Each raise() puts a widget above its siblings, so the walk goes backwards: A, B, C are raised as
// C, B, A, and A ends on top.
void Form::stackControls()
{
    // What is stored first lies on top where controls overlap.
    for (auto control = m_controls.rbegin(); control != m_controls.rend(); ++control) {
        (*control)->widget()->raise();
    }
}

// setTabOrder() links one pair, so the chain is made front to back: A to B, then B to C. With
// fewer than two stops there is nothing to link.
void Form::orderTabStops(const std::vector<Control*>& stops)
{
    for (std::size_t i = 1; i < stops.size(); ++i) {
        QWidget::setTabOrder(stops[i - 1]->widget(), stops[i]->widget());
    }
}

void Form::placeInSets(const std::vector<Control*>& stops)
{
    // The elements of a control array are a set to assistive technology, in the keyboard's
    // order: "3 of 18".
    std::map<std::string, std::vector<QWidget*>> arrays;
    // Elements that are no tab stops are not counted: an array of five with one of them left out
    // is a set of four. An index of 0 counts like any other, as the test is for having one.
    for (const Control* control : stops) {
        if (control->Index()) {
            arrays[control->Name()].push_back(control->widget());
        }
    }
    for (const auto& [name, elements] : arrays) {
        for (std::size_t i = 0; i < elements.size(); ++i) {
            setPositionInSet(elements[i],
                             {static_cast<int>(i) + 1, static_cast<int>(elements.size())});
        }
    }
}

// The flag goes first, so that a late Show() or announce() does nothing. The window is
// unregistered while it still exists, and the announcer made for it goes before it. Destroying the
// window here takes its child widgets along while the Control objects, which their signal handlers
// use, are still alive.
Form::~Form()
{
    m_loaded = false;
    detail::unregisterWindow(*m_window);
    m_announcer.reset();
    m_window.reset();
}

// The load procedure runs once, on the first call and before the window is seen. After Unload()
// the call does nothing.
void Form::Show()
{
    if (!m_loaded) {
        return;
    }
    if (!m_loadDone) {
        // Set before the procedure runs, so that a Show() made inside it shows the window instead
        // of loading again.
        m_loadDone = true;
        detail::runFromEventLoop(*m_window, m_load);
        // The load procedure may have unloaded this form, which must then stay hidden.
        if (!m_loaded) {
            return;
        }
    }
    m_window->show();
    detail::startUpDone();
}

std::string Form::Caption() const
{
    return m_window->windowTitle().toStdString();
}

void Form::setCaption(const std::string& caption)
{
    m_window->setWindowTitle(QString::fromStdString(caption));
}

// An enum made from a number can hold a value that is no unit, so it is checked. The window keeps
// its size; only the conversions change.
void Form::setScaleMode(ScaleUnit unit)
{
    if (!isScaleUnit(static_cast<int>(unit))) {
        throw RuntimeError(ErrorNumber::InvalidPropertyValue);
    }
    m_scaleMode = unit;
}

// A minimized window reports no width, whatever size it will have when restored.
float Form::ScaleWidth() const
{
    return m_window->isMinimized() ? 0.0F
                                   : static_cast<float>(fromPixels(m_window->width(), m_scaleMode));
}

float Form::ScaleHeight() const
{
    return m_window->isMinimized()
               ? 0.0F
               : static_cast<float>(fromPixels(m_window->height(), m_scaleMode));
}

// Both sizes are converted before the window is touched, so a refused one changes nothing.
void Form::resizeClientArea(float width, float height)
{
    const auto pixels = [this](float size) {
        const double value = toPixels(size, m_scaleMode);
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // too.
        if (!(value >= 0 && value <= QWIDGETSIZE_MAX)) {
            throw RuntimeError(ErrorNumber::InvalidPropertyValue);
        }
        return static_cast<int>(std::lround(value));
    };
    m_window->resize(pixels(width), pixels(height));
}

QWidget* Form::widget() const
{
    return m_window.get();
}

QWidget* detail::WidgetAccess::of(const Form& form)
{
    return form.widget();
}

const detail::Window& Form::eventWindow() const
{
    return *m_window;
}

// Does not return; single() and elements() rely on that after their checks. The text reads like
// "Main: Pick is a control array".
void Form::misbound(std::string_view name, std::string_view problem) const
{
    throw std::logic_error(m_name + ": " + std::string(name) + " " + std::string(problem));
}

// Finds a control that has no index. The name of an array or an unknown name throws, so callers
// need no null check. If several controls without an index share the name, the last one stored is
// returned.
Control& Form::single(std::string_view name) const
{
    Control* found = nullptr;
    for (const auto& control : m_controls) {
        if (control->Name() == name) {
            if (control->Index()) {
                misbound(name, "is a control array");
            }
            found = control.get();
        }
    }
    if (found == nullptr) {
        misbound(name, "is no control of this window");
    }
    return *found;
}

// The counterpart of single() for control arrays: the elements come in stored order, and the
// result is not empty, because an unknown name throws.
std::vector<Control*> Form::elements(std::string_view name) const
{
    std::vector<Control*> found;
    for (const auto& control : m_controls) {
        if (control->Name() == name) {
            if (!control->Index()) {
                misbound(name, "is no control array");
            }
            found.push_back(control.get());
        }
    }
    if (found.empty()) {
        misbound(name, "is no control of this window");
    }
    return found;
}

// Replaces a procedure given earlier, where binding a control's event twice would throw. It has to
// be set before the first Show() to take effect.
void Form::onLoad(Procedure procedure)
{
    m_load = std::move(procedure);
}
void Form::onResize(Procedure procedure)
{
    m_resize = std::move(procedure);
}

void Form::onClick(std::string_view name, Procedure procedure)
{
    single(name).bind(EventKind::Click, std::move(procedure));
}

// Each element gets its own copy of the procedure together with its index, so one procedure serves
// the whole array and is told which element was clicked.
void Form::onClick(std::string_view name, const IndexedProcedure& procedure)
{
    for (Control* element : elements(name)) {
        element->bind(EventKind::Click,
                      [procedure, index = *element->Index()] { procedure(index); });
    }
}

void Form::onChange(std::string_view name, Procedure procedure)
{
    single(name).bind(EventKind::Change, std::move(procedure));
}

// The element's index is put in front of the arguments the event itself brings.
void Form::onMouseDown(std::string_view name, const IndexedMouseProcedure& procedure)
{
    for (Control* element : elements(name)) {
        element->bindMouseDown(
            [procedure, index = *element->Index()](int button, int shift, float x, float y) {
                procedure(index, button, shift, x, y);
            });
    }
}

void Form::onKeyDown(std::string_view name, const IndexedKeyProcedure& procedure)
{
    for (Control* element : elements(name)) {
        element->bindKeyDown([procedure, index = *element->Index()](int keyCode, int shift) {
            procedure(index, keyCode, shift);
        });
    }
}

// Adds a command that its shortcut runs and that setCommandMenu() can offer in a menu. The
// shortcut may be empty.
void Form::onCommand(std::string_view caption, std::string_view shortcut, Procedure procedure)
{
    const QString keys =
        QString::fromUtf8(shortcut.data(), static_cast<qsizetype>(shortcut.size()));
    const QKeySequence sequence = QKeySequence::fromString(keys, QKeySequence::PortableText);
    // The text has to survive the way through QKeySequence unchanged, so a misspelt key is refused
    // here and not silently left without effect. "Ctrl+S" passes; "ctrl+s" does not, as it comes
    // back with capitals.
    if (sequence.isEmpty() != keys.isEmpty() || sequence.toString() != keys) {
        misbound(caption, "has no shortcut \"" + std::string(shortcut) + "\"");
    }
    auto* action = new QAction(
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())), m_window.get());
    action->setShortcut(sequence);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(
        action, &QAction::triggered, m_window.get(),
        [this, procedure = std::move(procedure)] { detail::runCommand(*m_window, procedure); });
    // A shortcut works once its action belongs to a widget; m_commands keeps the order for the
    // menu.
    m_window->addAction(action);
    m_commands.push_back(action);
}

// Binds the platform's keys for quitting and closing to one procedure. The action stays out of
// m_commands, so the command menu does not list it.
void Form::onEndKeys(Procedure procedure)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Quit) +
                               QKeySequence::keyBindings(QKeySequence::Close);
    // Not every platform's theme binds them (the offscreen one binds Windows's keys).
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        // Added only where the theme has not bound it already, so that no key is listed twice.
        if (!keys.contains(key)) {
            keys << key;
        }
    }
    auto* action = new QAction(m_window.get());
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, m_window.get(),
                     [this, procedure = std::move(procedure)] {
                         detail::runFromEventLoop(*m_window, procedure);
                     });
    m_window->addAction(action);
}

// Gives one control a context menu of the form's commands. The menu is made anew for each request,
// so commands added after this call appear in it as well.
void Form::setCommandMenu(std::string_view name)
{
    QWidget* target = single(name).widget();
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(target, &QWidget::customContextMenuRequested, target,
                     [this, target](QPoint at) {
                         // A request can still arrive when the form is unloaded or the program is
                         // ending; no menu opens then.
                         if (!m_loaded || detail::programEnding()) {
                             return;
                         }
                         auto* menu = new QMenu(target);
                         // The menu deletes itself on closing. The actions belong to the window
                         // and outlast it.
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         for (QAction* command : m_commands) {
                             menu->addAction(command);
                         }
                         // popup() returns at once, so no second event loop runs inside this
                         // handler. The point is relative to the control and is mapped to the
                         // screen.
                         menu->popup(target->mapToGlobal(at));
                     });
}

// Silent after Unload(). The destructor clears the flag before it drops the announcer, so the
// pointer is not used once empty.
void Form::announce(const std::string& message)
{
    if (m_loaded) {
        m_announcer->announce(QString::fromStdString(message));
    }
}

void Form::resized()
{
    detail::runFromEventLoop(*m_window, m_resize);
}

// Closing by the user takes the same way as an Unload() in code.
void Form::closedByUser()
{
    Unload(*this);
}

// Hides the window but does not destroy it; that is left to ~Form(). A second call returns early,
// so windowUnloaded() is told once per form.
void Unload(Form& form)
{
    if (!form.m_loaded) {
        return;
    }
    // Cleared before hiding, so that whatever hide() sets off already finds the form unloaded.
    form.m_loaded = false;
    form.m_window->hide();
    detail::windowUnloaded();
}

} // namespace runtime
