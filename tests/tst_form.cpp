// SPDX-License-Identifier: MIT
// Windows built from a stored description: controls, binding, events raised by the user and by
// code, option groups, errors, stacking and tab order, resizing, unloading.

#include "TestSupport.h"
#include "runtime/ComboBox.h"
#include "runtime/CommandButton.h"
#include "runtime/EventLoop.h"
#include "runtime/Form.h"
#include "runtime/Frame.h"
#include "runtime/HScrollBar.h"
#include "runtime/OptionButton.h"
#include "runtime/PictureBox.h"
#include "runtime/RuntimeError.h"
#include "runtime/testing/Testing.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <stdexcept>

using runtime::testing::widgetOf;

using namespace runtime;

namespace {

// Stored positions and sizes are in twips. TwipsPerPixel is 15 by the figures below: 100 * Twips
// must read back as 1500, and a stored height of 255 as 17 pixels.
constexpr int Twips = TwipsPerPixel;

// clang-format off
const FormDescription& panelWindow()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for each Panel. The tests depend on the order here: Upper is stored before Lower on
    // the same rectangle, Swatch 1 before Swatch 0, and the tab indexes differ from the stored
    // order. Controls with a container are placed relative to that container.
    static const FormDescription description{
        .name = "Panel",
        .caption = "Panel",
        .clientWidth = 300 * Twips,
        .clientHeight = 200 * Twips,
        .controls = {
            {.kind = ControlKind::Frame, .name = "Box", .caption = "Box",
             .left = 100 * Twips, .top = 20 * Twips, .width = 150 * Twips, .height = 170 * Twips,
             .tabIndex = 9},
            {.kind = ControlKind::OptionButton, .name = "Unit", .index = 0, .container = "Box",
             .caption = "px", .left = 0, .top = 300, .width = 600, .height = 255, .tabIndex = 4,
             .value = 1},
            {.kind = ControlKind::OptionButton, .name = "Unit", .index = 1, .container = "Box",
             .caption = "mm", .left = 600, .top = 300, .width = 600, .height = 255, .tabIndex = 5},
            {.kind = ControlKind::OptionButton, .name = "Style", .index = 0, .container = "Box",
             .caption = "Solid", .left = 0, .top = 600, .width = 600, .height = 255,
             .tabIndex = 6, .value = 1},
            {.kind = ControlKind::OptionButton, .name = "Style", .index = 1, .container = "Box",
             .caption = "Dashed", .left = 600, .top = 600, .width = 600, .height = 255,
             .tabIndex = 7},
            {.kind = ControlKind::ComboBox, .name = "List", .container = "Box",
             .left = 0, .top = 900, .width = 900, .height = 315, .tabIndex = 3,
             .items = {"1", "2", "3"}},
            {.kind = ControlKind::HScrollBar, .name = "Bar", .container = "Box",
             .left = 0, .top = 1500, .width = 1500, .height = 255, .tabIndex = 1,
             .min = 1, .max = 10, .smallChange = 1, .largeChange = 3, .value = 5},
            {.kind = ControlKind::PictureBox, .name = "Swatch", .index = 1, .container = "Box",
             .left = 0, .top = 1800, .width = 255, .height = 255, .tabIndex = 8,
             .backColor = RGB(255, 0, 0)},
            {.kind = ControlKind::PictureBox, .name = "Swatch", .index = 0, .container = "Box",
             .left = 300, .top = 1800, .width = 255, .height = 255, .tabIndex = 2,
             .backColor = RGB(0, 0, 255)},
            {.kind = ControlKind::CommandButton, .name = "Upper", .caption = "&Go",
             .left = 0, .top = 0, .width = 80 * Twips, .height = 30 * Twips, .tabIndex = 0},
            {.kind = ControlKind::CommandButton, .name = "Lower", .caption = "Beneath",
             .left = 0, .top = 0, .width = 80 * Twips, .height = 30 * Twips, .tabIndex = 10,
             .enabled = false},
        }};
    return description;
}
// clang-format on
// A window that logs every procedure it runs.
class Panel final : public Form {
public:
    // The base builds the controls first, and the members then look them up by name, so Form has
    // to come before them. The procedures capture this, which ties them to the address of this one
    // object.
    Panel()
        : Form(panelWindow())
        , Box(control<Frame>("Box"))
        , Unit(controlArray<OptionButton>("Unit"))
        , Style(controlArray<OptionButton>("Style"))
        , List(control<ComboBox>("List"))
        , Bar(control<HScrollBar>("Bar"))
        , Swatch(controlArray<PictureBox>("Swatch"))
        , Upper(control<CommandButton>("Upper"))
    {
        // Load and Resize are logged by Show, so tests that show the window clear the log or skip
        // these entries before they compare.
        onLoad([this] { log << "Load"; });
        onResize([this] {
            // The size is logged in the window's current unit: 300x200 once a test has set pixels,
            // but 4500x3000 in the twips it starts with.
            log << QStringLiteral("Resize %1x%2").arg(ScaleWidth()).arg(ScaleHeight());
            // An empty function converts to false. Without this check, calling it would throw
            // std::bad_function_call in each test that sets no action.
            if (duringResize) {
                duringResize();
            }
        });
        // An array's procedure takes the index of the element that raised the event, where a
        // single control's takes none. The entry is logged before the throw, so a failing click
        // still leaves its trace.
        onClick("Unit", [this](int index) {
            log << QStringLiteral("Unit_Click(%1)").arg(index);
            if (failOnClick) {
                throw RuntimeError(ErrorNumber::Overflow);
            }
        });
        onClick("Style",
                [this](int index) { log << QStringLiteral("Style_Click(%1)").arg(index); });
        // The text is read when the click runs, so the entry shows whether the list already holds
        // the new choice by then.
        onClick("List", [this] { log << "List_Click " + QString::fromStdString(List.Text()); });
        onChange("Bar", [this] { log << QStringLiteral("Bar_Change %1").arg(Bar.Value()); });
        onClick("Upper", [this] { log << "Upper_Click"; });
        onMouseDown("Swatch", [this](int index, int button, int shift, float x, float y) {
            log << QStringLiteral("Swatch_MouseDown(%1) %2 %3 %4,%5")
                       .arg(index)
                       .arg(button)
                       .arg(shift)
                       .arg(x)
                       .arg(y);
        });
    }

    // References and array handles to controls the form has built. They are initialised in this
    // order, after the base class and before the log, and the procedures bound in the
    // constructor's body can use them all.
    Frame& Box;
    ControlArray<OptionButton> Unit;
    ControlArray<OptionButton> Style;
    ComboBox& List;
    HScrollBar& Bar;
    ControlArray<PictureBox> Swatch;
    CommandButton& Upper;
    QStringList log;
    // Makes Unit_Click raise Overflow. It is off at first, so that choosing an option succeeds
    // unless a test asks otherwise.
    bool failOnClick = false;
    // Run inside the resize procedure, after its entry is logged. It lets a test act while Show is
    // still under way.
    std::function<void()> duringResize;

    // Binding, open to the tests.
    using Form::onClick;
};

// Runs one binding and returns the message of the std::logic_error it throws, or a null string if
// it throws none, which then fails the comparison with the expected message. Exceptions of other
// kinds pass through to the caller.
template <class Bind> QString bindingFault(Bind bind)
{
    try {
        bind();
    } catch (const std::logic_error& fault) {
        return QString::fromUtf8(fault.what());
    }
    return QString();
}

} // namespace

// Each test builds its own Panel, acts on it through the runtime's properties or through the Qt
// widget behind a control, and compares the panel's log or state with what is expected. A function
// ending in _data supplies the rows for the test of the same name, which runs once for each row.
class TestForm : public QObject {
    Q_OBJECT

private slots:
    void buildsControlsAsStored();
    void misbindingFailsAtOnce();
    void optionGroupsAreExclusivePerArray();
    void choosingAnOptionInCodeRaisesItsClick();
    void userChoiceRaisesTheClick();
    void listIndexInCodeRaisesTheClick();
    void listIndexOutOfRangeRaises();
    void scrollBarChangesOnceThePositionChanged();
    void scrollBarRefusesPositionsOutOfRange();
    void mouseDownReportsIndexButtonShiftAndPosition();
    void errorsOfCodeRaisedEventsReachTheCode();
    void storedFirstLiesOnTop();
    void tabOrderFollowsTabIndexes();
    void accessKeyPressesTheButton();
    void showLoadsOnceThenResizes();
    void minimisingIsAResizeToNothing();
    void paintsQuietlyAtAnySize_data();
    void paintsQuietlyAtAnySize();
    void unloadingEndsEventsAndDoEvents();
    void closingTheWindowUnloadsIt();
    void unloadedWhileShowingStaysHidden_data();
    void unloadedWhileShowingStaysHidden();
    void hugeWindowIsPaintedInParts();

private:
    // Lives as long as the test object, so one session spans all the tests. QTEST_MAIN creates the
    // application before this object and destroys it afterwards.
    runtime::testing::Session m_runtime;
};

void TestForm::buildsControlsAsStored()
{
    Panel panel;
    QCOMPARE(panel.Caption(), std::string("Panel"));
    QCOMPARE(widgetOf(panel)->size(), QSize(300, 200));
    // The window measures in twips until told otherwise; inside a frame it is always twips.
    QCOMPARE(panel.ScaleMode(), ScaleUnit::Twips);
    // 100 pixels times 15 is 1500 twips. After the switch to pixels below, the same position reads
    // 100, while Bar, being inside the frame, still reads 1500.
    QCOMPARE(panel.Box.Left(), 1500.0F);
    QCOMPARE(panel.Bar.Top(), 1500.0F);
    // The widget is placed in pixels within the frame: 1500 / 15 = 100 for the top and the width,
    // 255 / 15 = 17 for the height.
    QCOMPARE(widgetOf(panel.Bar)->geometry(), QRect(0, 100, 100, 17));
    panel.setScaleMode(ScaleUnit::Pixels);
    QCOMPARE(panel.Box.Left(), 100.0F);
    QCOMPARE(panel.Bar.Top(), 1500.0F);
    // Elements are found by their stored index and not by their place in the description: Swatch 1
    // is stored first and is the red one.
    QCOMPARE(panel.Swatch[1].BackColor(), RGB(255, 0, 0));
    QCOMPARE(panel.Swatch.Count(), 2);
    // Items alone choose nothing: with no stored value the index is -1 and the text is empty.
    QCOMPARE(panel.List.ListIndex(), -1);
    QCOMPARE(panel.List.Text(), std::string());
    QCOMPARE(panel.List.ListCount(), 3);
    QCOMPARE(panel.Bar.Value(), 5);
    QVERIFY(panel.Unit[0].Value());
    QVERIFY(!panel.Unit[1].Value());
    try {
        // The array holds elements 0 and 1, so asking for 7 has to raise an error the program can
        // trap.
        panel.Swatch[7];
        QFAIL("no error raised");
    } catch (const RuntimeError& error) {
        QCOMPARE(error.number(), ErrorNumber::ElementMissing);
    }
}

void TestForm::misbindingFailsAtOnce()
{
    Panel panel;
    // The procedure's parameters tell the form which kind of control is meant: none for a single
    // control, an int first for an array. Each call below breaks one rule: an unknown name, an
    // array bound as a single control, a single control bound as an array, an event the control
    // lacks, and a second procedure for the same event.
    QCOMPARE(bindingFault([&] { panel.onClick("Nowhere", [] {}); }),
             QStringLiteral("Panel: Nowhere is no control of this window"));
    QCOMPARE(bindingFault([&] { panel.onClick("Unit", [] {}); }),
             QStringLiteral("Panel: Unit is a control array"));
    QCOMPARE(bindingFault([&] { panel.onClick("Upper", [](int) {}); }),
             QStringLiteral("Panel: Upper is no control array"));
    QCOMPARE(bindingFault([&] { panel.onClick("Bar", [] {}); }),
             QStringLiteral("Bar raises no click event"));
    // The constructor has already bound Upper, so this second procedure is refused and does not
    // replace the first.
    QCOMPARE(bindingFault([&] { panel.onClick("Upper", [] {}); }),
             QStringLiteral("Upper already has a click procedure"));
}

void TestForm::optionGroupsAreExclusivePerArray()
{
    Panel panel;
    // Both arrays lie in the same frame, so grouping by parent widget alone would also clear Style
    // 0 here.
    panel.Unit[1].setValue(true);
    QVERIFY(!panel.Unit[0].Value());
    QVERIFY(panel.Unit[1].Value());
    // The other group keeps its choice.
    QVERIFY(panel.Style[0].Value());
    panel.Style[1].setValue(true);
    QVERIFY(panel.Unit[1].Value());
    QVERIFY(!panel.Style[0].Value());
    // A choice can be taken back in code, leaving none.
    panel.Style[1].setValue(false);
    QVERIFY(!panel.Style[0].Value() && !panel.Style[1].Value());
}

void TestForm::choosingAnOptionInCodeRaisesItsClick()
{
    Panel panel;
    panel.Unit[1].setValue(true);
    panel.Unit[1].setValue(true);
    panel.Unit[0].setValue(false);
    // One entry for three assignments: the second changes nothing, and Unit 0 was already cleared
    // when Unit 1 was chosen. Losing the choice raises no click either. No Load entry appears,
    // since the window is never shown here.
    QCOMPARE(panel.log, QStringList{"Unit_Click(1)"});
}

void TestForm::userChoiceRaisesTheClick()
{
    Panel panel;
    panel.Show();
    panel.log.clear();
    auto* dashed = static_cast<QAbstractButton*>(widgetOf(panel.Style[1]));
    // The second click falls on an option that is already chosen, so it adds no entry to the log.
    QTest::mouseClick(dashed, Qt::LeftButton);
    QTest::mouseClick(dashed, Qt::LeftButton);
    QCOMPARE(panel.log, QStringList{"Style_Click(1)"});
    QVERIFY(panel.Style[1].Value());
    QVERIFY(!panel.Style[0].Value());
}

void TestForm::listIndexInCodeRaisesTheClick()
{
    Panel panel;
    // Indexes count from 0, so 2 is the third item, "3".
    panel.List.setListIndex(2);
    QCOMPARE(panel.List.Text(), std::string("3"));
    panel.Show();
    panel.log.clear();
    auto* list = static_cast<QComboBox*>(widgetOf(panel.List));
    // A user's choice, made with the keyboard on the closed list.
    list->setFocus();
    // Up moves the choice from index 2 to index 1, whose text is "2".
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(panel.log, QStringList{"List_Click 2"});
}

void TestForm::listIndexOutOfRangeRaises()
{
    Panel panel;
    // The list has three items, so 3 is one past the last index, and -2 is one below the -1 that
    // stands for no choice.
    for (int index : {3, -2}) {
        try {
            panel.List.setListIndex(index);
            QFAIL("no error raised");
        } catch (const RuntimeError& error) {
            QCOMPARE(error.number(), ErrorNumber::InvalidPropertyValue);
        }
    }
    // A refused index must fail before any click is raised.
    QVERIFY(panel.log.isEmpty());
}

void TestForm::scrollBarChangesOnceThePositionChanged()
{
    Panel panel;
    panel.Show();
    // Starting from 5, this logs one change. Setting 7 again logs none.
    panel.Bar.setValue(7);
    panel.Bar.setValue(7);
    auto* bar = static_cast<QScrollBar*>(widgetOf(panel.Bar));
    // A step adds the stored small change, 7 + 1 = 8. A page adds the large change, 8 + 3 = 11,
    // which Qt limits to the maximum of 10.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // Dragging the thumb moves it without changing the position until it is let go.
    bar->setSliderDown(true);
    bar->setSliderPosition(3);
    // The thumb is at 3 while it is held, but the value is still 10. Letting go applies the 3 and
    // logs a single change.
    QCOMPARE(panel.Bar.Value(), 10);
    bar->setSliderDown(false);
    // The first two entries are the Load and Resize from Show.
    QCOMPARE(panel.log.mid(2),
             (QStringList{"Bar_Change 7", "Bar_Change 8", "Bar_Change 10", "Bar_Change 3"}));
}

void TestForm::scrollBarRefusesPositionsOutOfRange()
{
    Panel panel;
    // The stored range is 1 to 10, so 0 and 11 are the nearest values outside it. Code gets an
    // error where the user's page step above was limited to the range.
    for (std::int16_t value : {0, 11, -1}) {
        try {
            panel.Bar.setValue(value);
            QFAIL("no error raised");
        } catch (const RuntimeError& error) {
            QCOMPARE(error.number(), ErrorNumber::InvalidPropertyValue);
        }
    }
    // A refused value leaves the position and the stored range as they were.
    QCOMPARE(panel.Bar.Value(), 5);
    QCOMPARE(panel.Bar.Min(), 1);
    QCOMPARE(panel.Bar.Max(), 10);
    QCOMPARE(panel.Bar.SmallChange(), 1);
    QCOMPARE(panel.Bar.LargeChange(), 3);
}

void TestForm::mouseDownReportsIndexButtonShiftAndPosition()
{
    Panel panel;
    panel.Show();
    panel.log.clear();
    QWidget* red = widgetOf(panel.Swatch[1]);
    QTest::mousePress(red, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 7));
    QTest::mouseRelease(red, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 7));
    QTest::mousePress(widgetOf(panel.Swatch[0]), Qt::MiddleButton, Qt::NoModifier, QPoint(1, 1));
    QTest::mouseMove(red, QPoint(3, 3));
    // Positions are in the box's own unit, pixels, from the corner inside the border.
    QCOMPARE(panel.log,
             (QStringList{"Swatch_MouseDown(1) 2 1 4,6", "Swatch_MouseDown(0) 4 0 0,0"}));
}

void TestForm::errorsOfCodeRaisedEventsReachTheCode()
{
    Panel panel;
    panel.Show();
    panel.failOnClick = true;
    // Choosing an option in code runs its click as part of that code: its errors come back.
    try {
        panel.Unit[1].setValue(true);
        QFAIL("no error raised");
    } catch (const RuntimeError& error) {
        QCOMPARE(error.number(), ErrorNumber::Overflow);
    }
    // The option is chosen before its click runs and stays chosen when the click fails, and the
    // error does not unload the window.
    QVERIFY(panel.Unit[1].Value());
    QVERIFY(panel.isLoaded());
}

void TestForm::storedFirstLiesOnTop()
{
    Panel panel;
    panel.Show();
    QWidget* window = widgetOf(panel);
    // Upper and Lower cover the same 80 by 30 pixels, so the point lies in both, and childAt
    // returns the topmost. Qt puts later siblings on top by default, the reverse of the stored
    // order. The frame starts at 100 pixels and is not involved.
    QCOMPARE(window->childAt(10, 10), widgetOf(panel.Upper));
}

void TestForm::tabOrderFollowsTabIndexes()
{
    Panel panel;
    QStringList order;
    QWidget* widget = widgetOf(panel.Upper);
    // Nine controls are expected, with tab indexes 0 to 8. The order runs by index across
    // containers: from Upper on the window straight to Bar inside the frame.
    for (int i = 0; i < 9; ++i) {
        order << widget->objectName();
        widget = widget->nextInFocusChain();
        // Qt's focus chain is a ring that also holds widgets Tab does not stop at, such as the
        // disabled Lower, so they are passed over. The loop ends because at least one control
        // accepts the focus.
        while (widget->focusPolicy() == Qt::NoFocus || !widget->isEnabled()) {
            widget = widget->nextInFocusChain();
        }
    }
    QCOMPARE(order, (QStringList{"Upper", "Bar", "Swatch(0)", "List", "Unit(0)", "Unit(1)",
                                 "Style(0)", "Style(1)", "Swatch(1)"}));
}

void TestForm::accessKeyPressesTheButton()
{
    Panel panel;
    panel.Show();
    // Qt matches a shortcut only in the active window, so the key has to wait for activation.
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(panel)));
    panel.log.clear();
    // The access key is the letter after the ampersand in the caption "&Go", pressed with Alt.
    QTest::keyClick(widgetOf(panel)->windowHandle(), Qt::Key_G, Qt::AltModifier);
    // The button shows itself pressed for a moment before it clicks.
    QTRY_COMPARE(panel.log, QStringList{"Upper_Click"});
}

void TestForm::showLoadsOnceThenResizes()
{
    Panel panel;
    // Building the window runs none of its procedures: Load waits for the first Show.
    QVERIFY(panel.log.isEmpty());
    // Set before Show so that the first resize is already logged in pixels.
    panel.setScaleMode(ScaleUnit::Pixels);
    panel.Show();
    widgetOf(panel)->hide();
    panel.Show();
    widgetOf(panel)->resize(320, 240);
    // Hiding and showing again at the same size adds neither a Load nor a Resize. Only the real
    // change of size does.
    QCOMPARE(panel.log, (QStringList{"Load", "Resize 300x200", "Resize 320x240"}));
}

void TestForm::minimisingIsAResizeToNothing()
{
    Panel panel;
    panel.setScaleMode(ScaleUnit::Pixels);
    panel.Show();
    panel.log.clear();
    widgetOf(panel)->setWindowState(Qt::WindowMinimized);
    // While minimised, the window reports no area to the program. Restoring it raises a second
    // resize with the former size.
    QCOMPARE(panel.ScaleWidth(), 0.0F);
    widgetOf(panel)->setWindowState(Qt::WindowNoState);
    QCOMPARE(panel.log, (QStringList{"Resize 0x0", "Resize 300x200"}));
}

void TestForm::paintsQuietlyAtAnySize_data()
{
    QTest::addColumn<QSize>("size");

    // These sizes cover an empty area, one side empty, a single row or column, and an area far
    // larger than before.
    QTest::newRow("nothing at all") << QSize(0, 0);
    QTest::newRow("no width") << QSize(0, 150);
    QTest::newRow("no height") << QSize(250, 0);
    QTest::newRow("one pixel") << QSize(1, 1);
    QTest::newRow("one pixel wide") << QSize(1, 150);
    QTest::newRow("one pixel high") << QSize(250, 1);
    QTest::newRow("larger than the screen") << QSize(3000, 2500);
}

// Whatever the window's size, and whatever it was before, repainting what changed warns of
// nothing.
void TestForm::paintsQuietlyAtAnySize()
{
    QFETCH(QSize, size);
    // The pattern matches any warning that has text, so a single one fails the row.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    Panel panel;
    panel.Show();
    QCoreApplication::processEvents();
    // Once painted with no area at all, then grown and shrunk again before the next paint.
    widgetOf(panel)->resize(0, 0);
    QCoreApplication::processEvents();
    widgetOf(panel)->resize(160, 50);
    // No events are processed between the two resizes, so the next paint meets the final size with
    // whatever was kept from the paint at 0 by 0.
    widgetOf(panel)->resize(size);
    // Changes waiting to reach the screen, in the canvas and in other controls.
    panel.Swatch[0].setBackColor(RGB(0, 255, 0));
    panel.Bar.setValue(2);
    panel.Box.setCaption("Changed");
    QCoreApplication::processEvents();
    widgetOf(panel)->resize(300, 200);
    QCoreApplication::processEvents();
    // The window takes the full size again, whichever size the row gave it.
    QCOMPARE(widgetOf(panel)->size(), QSize(300, 200));
}

void TestForm::unloadingEndsEventsAndDoEvents()
{
    Panel panel;
    panel.Show();
    QCOMPARE(loadedFormCount(), 1);
    // DoEvents returns the number of windows still loaded, which lets a program's waiting loop end
    // once it reaches 0, as after the Unload below.
    QCOMPARE(DoEvents(), 1);
    Unload(panel);
    QVERIFY(!panel.isLoaded());
    QVERIFY(!widgetOf(panel)->isVisible());
    QCOMPARE(DoEvents(), 0);
    panel.log.clear();
    // An unloaded window raises nothing and is not shown again.
    panel.Unit[1].setValue(true);
    panel.Show();
    QVERIFY(panel.log.isEmpty());
    QVERIFY(!widgetOf(panel)->isVisible());
}

void TestForm::closingTheWindowUnloadsIt()
{
    Panel panel;
    panel.Show();
    // Closing through Qt, as a user would, has to end in the same state as Unload. The Panel
    // object itself lives on until the test returns.
    QVERIFY(widgetOf(panel)->close());
    QVERIFY(!panel.isLoaded());
    QCOMPARE(loadedFormCount(), 0);
}

void TestForm::unloadedWhileShowingStaysHidden_data()
{
    QTest::addColumn<bool>("byClosing");
    QTest::newRow("unloaded by its resize procedure") << false;
    QTest::newRow("closed during its first resize") << true;
}

// The first resize runs while Qt shows the window; an unload then must not let the show finish.
void TestForm::unloadedWhileShowingStaysHidden()
{
    QFETCH(bool, byClosing);
    Panel panel;
    // Runs from within panel.Show() below, through the resize procedure, so the window is unloaded
    // before Show has returned.
    panel.duringResize = [&] {
        if (byClosing) {
            widgetOf(panel)->close();
        } else {
            Unload(panel);
        }
    };
    panel.Show();
    QVERIFY(!panel.isLoaded());
    QVERIFY(!widgetOf(panel)->isVisible());
    // Events still queued from the interrupted show get their chance to run, and they must not
    // bring the window back.
    QCoreApplication::processEvents();
    QVERIFY(!widgetOf(panel)->isVisible());
    // Nothing shows it again.
    widgetOf(panel)->showFullScreen();
    // These calls go to the Qt widget directly and bypass the form's own Show, so the widget
    // itself has to stay hidden.
    widgetOf(panel)->setWindowState(Qt::WindowMaximized);
    widgetOf(panel)->show();
    QVERIFY(!widgetOf(panel)->isVisible());
}

// Some 17 million device pixels of background, painted in parts so that input is answered in
// between: a later paint covers the rows below the first part. All of it reaches the screen.
void TestForm::hugeWindowIsPaintedInParts()
{
    Panel panel;
    const qreal ratio = widgetOf(panel)->devicePixelRatioF();
    // Widgets are sized in logical pixels. Dividing by the ratio keeps the area at about 4096 by
    // 4200 device pixels on any screen: at a ratio of 2 the widget is 2048 by 2100.
    const QSize size(static_cast<int>(4096 / ratio), static_cast<int>(4200 / ratio));
    widgetOf(panel)->resize(size);
    ::testing::PaintEvents paints(widgetOf(panel));
    // The recorder above is attached before this call so that it sees the very first paint.
    panel.Show();
    QTRY_VERIFY(paints.restPaintedApart(QRect(QPoint(), size)));
    const QColor background = widgetOf(panel)->palette().color(QPalette::Window);
    const auto corner = [&] {
        const QImage shown =
            widgetOf(panel)->screen()->grabWindow(widgetOf(panel)->winId()).toImage();
        // The bottom right pixel belongs to the rows painted last, so it shows the background only
        // after the later parts have been drawn.
        return shown.pixelColor(shown.width() - 1, shown.height() - 1);
    };
    // The window is grabbed afresh on each try, since a finished paint may reach the screen a
    // little later.
    QTRY_COMPARE(corner(), background);
}

QTEST_MAIN(TestForm)
#include "tst_form.moc"
