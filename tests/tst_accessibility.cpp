// SPDX-License-Identifier: MIT
// What assistive technology sees of a window built from its description, and what it can do:
// roles and names, named actions that stand for mouse buttons and run as the user's presses do,
// a locked field it cannot change, a list it chooses from by selecting, hidden controls left
// out; and what a keyboard user sees: focus rings and marks.

#include "runtime/ComboBox.h"
#include "runtime/EventLoop.h"
#include "runtime/Form.h"
#include "runtime/HScrollBar.h"
#include "runtime/PictureBox.h"
#include "runtime/TextBox.h"
#include "runtime/testing/Testing.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using runtime::testing::widgetOf;

using namespace runtime;

namespace {

constexpr int Twips = TwipsPerPixel;

// clang-format off
const FormDescription& window()
{
    static const FormDescription description{
        .name = "Window",
        .caption = "A window",
        .clientWidth = 300 * Twips,
        .clientHeight = 200 * Twips,
        .controls = {
            {.kind = ControlKind::Frame, .name = "Box", .caption = "Box",
             .left = 0, .top = 0, .width = 200 * Twips, .height = 200 * Twips, .tabIndex = 0},
            {.kind = ControlKind::CommandButton, .name = "Hidden", .caption = "Hidden",
             .left = 210 * Twips, .top = 0, .width = 80 * Twips, .height = 30 * Twips,
             .tabIndex = 1, .visible = false},
            {.kind = ControlKind::PictureBox, .name = "Canvas",
             .left = 210 * Twips, .top = 40 * Twips, .width = 80 * Twips, .height = 80 * Twips,
             .tabIndex = 2, .tabStop = false, .accessibleName = "Drawing"},
            {.kind = ControlKind::PictureBox, .name = "Swatch", .index = 0, .container = "Box",
             .left = 120, .top = 120, .width = 255, .height = 255, .tabIndex = 3,
             .backColor = RGB(255, 255, 255), .accessibleName = "White",
             .accessibleDescription = "A colour", .accessibleRole = AccessibleRole::PushButton,
             .accessibleActions = {{"first", LeftButton, "Does the first thing"},
                                   {"second", RightButton, "Does the second thing"}}},
            {.kind = ControlKind::PictureBox, .name = "Swatch", .index = 1, .container = "Box",
             .left = 480, .top = 120, .width = 255, .height = 255, .tabIndex = 4,
             .backColor = RGB(0, 0, 0), .accessibleName = "Black",
             .accessibleRole = AccessibleRole::PushButton},
            {.kind = ControlKind::Label, .name = "Caption", .container = "Box",
             .caption = "Size", .left = 120, .top = 600, .width = 600, .height = 255,
             .tabIndex = 5, .labelFor = "Field"},
            {.kind = ControlKind::TextBox, .name = "Field", .container = "Box", .caption = "12 px",
             .left = 720, .top = 600, .width = 615, .height = 285, .tabIndex = 6, .locked = true},
            {.kind = ControlKind::ComboBox, .name = "List", .container = "Box",
             .left = 120, .top = 1000, .width = 735, .height = 315, .tabIndex = 7,
             .items = {"1", "2", "3"}, .accessibleName = "Width of things"},
            {.kind = ControlKind::Label, .name = "ListCaption", .container = "Box",
             .caption = "Width", .left = 840, .top = 1000, .width = 735, .height = 255,
             .tabIndex = 8, .labelFor = "List"},
            {.kind = ControlKind::HScrollBar, .name = "Bar", .container = "Box",
             .left = 120, .top = 1500, .width = 1455, .height = 135, .tabIndex = 9,
             .min = 1, .max = 10, .smallChange = 1, .largeChange = 3, .value = 5},
            {.kind = ControlKind::CommandButton, .name = "Go", .container = "Box",
             .caption = "&Go", .left = 120, .top = 2000, .width = 1200, .height = 450,
             .tabIndex = 10},
        }};
    return description;
}
// clang-format on

class Window final : public Form {
public:
    Window()
        : Form(window())
        , Canvas(control<PictureBox>("Canvas"))
        , Swatch(controlArray<PictureBox>("Swatch"))
        , Field(control<TextBox>("Field"))
        , List(control<ComboBox>("List"))
        , Bar(control<HScrollBar>("Bar"))
    {
        onMouseDown("Swatch", [this](int index, int button, int, float x, float y) {
            log << QStringLiteral("Swatch_MouseDown(%1) %2 at %3,%4")
                       .arg(index)
                       .arg(button)
                       .arg(x)
                       .arg(y);
        });
        onClick("List", [this] { log << "List_Click " + QString::fromStdString(List.Text()); });
        onClick("Go", [this] { log << "Go_Click"; });
    }

    PictureBox& Canvas;
    ControlArray<PictureBox> Swatch;
    TextBox& Field;
    ComboBox& List;
    HScrollBar& Bar;
    QStringList log;
};

QAccessibleInterface* accessible(const Control& control)
{
    return QAccessible::queryAccessibleInterface(widgetOf(control));
}

QAccessibleInterface* accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

QAccessibleInterface* listOf(const ComboBox& list)
{
    return accessible(static_cast<QComboBox*>(widgetOf(list))->view());
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void rolesAndNames_data();
    void rolesAndNames();
    void hiddenControlsAreLeftOut();
    void namedActionsAreListed();
    void namedActionsRunAsTheUsersPresses_data();
    void namedActionsRunAsTheUsersPresses();
    void disabledControlOffersNoActions_data();
    void disabledControlOffersNoActions();
    void lockedFieldCannotBeChanged();
    void labelNamesItsControl();
    void listIsNamedAndShowsItsChoice();
    void listChosenBySelection_data();
    void listChosenBySelection();
    void listSelectsWhatItShowsOnceClosed_data();
    void listSelectsWhatItShowsOnceClosed();
    void openListHasNoStrayChildren();
    void qtsOwnWindowsKeepQtsInterfaces();
    void picturesTakeFocusFromTheKeyboardOnly();
    void focusIsShown_data();
    void focusIsShown();
    void marksStandOutFromTheBox_data();
    void marksStandOutFromTheBox();

private:
    runtime::testing::Session m_runtime;
};

// The widget a row names.
QWidget* named(const Window& window, const QString& name)
{
    if (name == "window") {
        return widgetOf(window);
    }
    return widgetOf(window)->findChild<QWidget*>(name);
}

void TestAccessibility::rolesAndNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("the window: a frame named by its title")
        << "window" << int(QAccessible::Window) << "A window"
        << "";
    QTest::newRow("a frame groups its controls") << "Box" << int(QAccessible::Grouping) << "Box"
                                                 << "";
    QTest::newRow("a picture box is a canvas") << "Canvas" << int(QAccessible::Canvas) << "Drawing"
                                               << "";
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    const QString placed = "A colour";
#else
    // Before Qt 6.8 an element of an array tells its place at the end of its description.
    const QString placed = "A colour. 1 of 2";
#endif
    QTest::newRow("unless described as a button")
        << "Swatch(0)" << int(QAccessible::Button) << "White" << placed;
    QTest::newRow("a locked field, named by its label")
        << "Field" << int(QAccessible::EditableText) << "Size"
        << "";
    QTest::newRow("a list, by its own name")
        << "List" << int(QAccessible::ComboBox) << "Width of things"
        << "";
}

void TestAccessibility::rolesAndNames()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);

    Window window;
    window.Show();
    QAccessibleInterface* shown = accessible(named(window, control));
    QVERIFY(shown != nullptr);
    QCOMPARE(int(shown->role()), role);
    QCOMPARE(shown->text(QAccessible::Name), name);
    QCOMPARE(shown->text(QAccessible::Description), description);
}

void TestAccessibility::hiddenControlsAreLeftOut()
{
    Window window;
    window.Show();
    QAccessibleInterface* top = accessible(widgetOf(window));
    QStringList children;
    for (int i = 0; i < top->childCount(); ++i) {
        QAccessibleInterface* child = top->child(i);
        children << child->object()->objectName();
        QCOMPARE(top->indexOfChild(child), i);
        QCOMPARE(child->parent(), top);
    }
    children.sort();
    QCOMPARE(children, (QStringList{"Box", "Canvas"}));
    QVERIFY(top->child(children.size()) == nullptr);
}

void TestAccessibility::namedActionsAreListed()
{
    Window window;
    window.Show();
    QAccessibleActionInterface* actions = accessible(window.Swatch[0])->actionInterface();
    QVERIFY(actions != nullptr);
    QCOMPARE(actions->actionNames(),
             (QStringList{"first", "second", QAccessibleActionInterface::setFocusAction()}));
    QCOMPARE(actions->localizedActionDescription("second"),
             QStringLiteral("Does the second thing"));
    // A picture box described without actions has none but the focus.
    QVERIFY(!accessible(window.Swatch[1])->actionInterface()->actionNames().contains("first"));
}

void TestAccessibility::namedActionsRunAsTheUsersPresses_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<Qt::MouseButton>("button");

    QTest::newRow("the first: the left button") << "first" << Qt::LeftButton;
    QTest::newRow("the second: the right button") << "second" << Qt::RightButton;
}

// The oracle is the user's own press of the same button in the middle of the swatch. (That an
// untrapped error ends the program the same way is tst_untrappederror's: it can end only once.)
void TestAccessibility::namedActionsRunAsTheUsersPresses()
{
    QFETCH(QString, action);
    QFETCH(Qt::MouseButton, button);

    const auto run = [&](const std::function<void(Window&)>& press) {
        Window window;
        window.Show();
        press(window);
        return window.log;
    };
    const QStringList byUser = run([&](Window& window) {
        // The interior is 15 pixels wide inside the border: its middle pixel is the eighth.
        QTest::mousePress(widgetOf(window.Swatch[0]), button, {}, QPoint(8, 8));
    });
    const QStringList byAction = run(
        [&](Window& window) { accessible(window.Swatch[0])->actionInterface()->doAction(action); });
    QCOMPARE(byAction.size(), 1);
    QCOMPARE(byAction, byUser);
}

// A control the user cannot use offers assistive technology nothing to do with it either.
void TestAccessibility::disabledControlOffersNoActions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("a picture's named actions") << "Swatch" << QStringList{"first", "second"};
    QTest::newRow("a command button's press")
        << "Go" << QStringList{QAccessibleActionInterface::pressAction()};
    QTest::newRow("a list's opening") << "List"
                                      << QStringList{QAccessibleActionInterface::showMenuAction(),
                                                     QAccessibleActionInterface::pressAction()};
}

// A control that is disabled offers nothing to do, and does nothing when asked all the same.
void TestAccessibility::disabledControlOffersNoActions()
{
    QFETCH(QString, control);
    QFETCH(QStringList, actions);
    Window window;
    window.Show();
    QWidget* widget = control == "Swatch" ? widgetOf(window.Swatch[0]) : named(window, control);
    QVERIFY(widget != nullptr);
    widget->setEnabled(false);
    QAccessibleActionInterface* offered = accessible(widget)->actionInterface();
    QVERIFY(offered != nullptr);
    for (const QString& action : actions) {
        QVERIFY2(!offered->actionNames().contains(action),
                 qPrintable(offered->actionNames().join(", ")));
        offered->doAction(action);
    }
    QCOMPARE(window.log, QStringList());
    // A press is animated: the button goes down at once, and clicks later.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        QVERIFY(!button->isDown());
    }
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
}

void TestAccessibility::lockedFieldCannotBeChanged()
{
    Window window;
    window.Show();
    QAccessibleInterface* field = accessible(window.Field);
    QVERIFY(field->editableTextInterface() == nullptr);
    QVERIFY(field->state().readOnly);
    QVERIFY(!field->state().editable);
    QAccessibleTextInterface* text = field->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("12 px"));
    window.Field.setText("7 mm");
    QCOMPARE(text->text(0, -1), QStringLiteral("7 mm"));
    QCOMPARE(field->text(QAccessible::Value), QStringLiteral("7 mm"));
    // Each character is where the field shows it, and found there again.
    const QRect shown(widgetOf(window.Field)->mapToGlobal(QPoint(0, 0)),
                      widgetOf(window.Field)->size());
    for (int offset = 0; offset < text->characterCount(); ++offset) {
        const QRect box = text->characterRect(offset);
        QVERIFY2(shown.contains(box), qPrintable(QString::number(offset)));
        if (!box.isEmpty()) {
            QCOMPARE(text->offsetAtPoint(box.center()), offset);
        }
    }
}

void TestAccessibility::labelNamesItsControl()
{
    Window window;
    window.Show();
    const auto labelsOf = [](QAccessibleInterface* labelled) {
        QStringList names;
        for (const auto& [label, relation] : labelled->relations(QAccessible::Label)) {
            names << label->text(QAccessible::Name);
        }
        return names;
    };
    QCOMPARE(labelsOf(accessible(window.Field)), QStringList{"Size"});
    QCOMPARE(labelsOf(accessible(window.List)), QStringList{"Width"});
    QAccessibleInterface* caption = accessible(named(window, "Caption"));
    const auto labelled = caption->relations(QAccessible::Labelled);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.front().first->object(), widgetOf(window.Field));
}

void TestAccessibility::listIsNamedAndShowsItsChoice()
{
    Window window;
    window.Show();
    window.List.setListIndex(1);
    QAccessibleInterface* list = accessible(window.List);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Width of things"));
    QCOMPARE(list->text(QAccessible::Value), QStringLiteral("2"));
    QCOMPARE(list->childCount(), 1);
    QAccessibleInterface* entries = list->child(0);
    QCOMPARE(entries, listOf(window.List));
    QCOMPARE(entries->parent(), list);
    // The chosen entry is the selected one, whoever chose it.
    QVERIFY(entries->child(1)->state().selected);
    QVERIFY(!entries->child(0)->state().selected);
    auto* box = static_cast<QComboBox*>(widgetOf(window.List));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(window.log, (QStringList{"List_Click 2", "List_Click 3"}));
    QVERIFY(entries->child(2)->state().selected);
    QVERIFY(!entries->child(1)->state().selected);
}

void TestAccessibility::listChosenBySelection_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("chosen");

    QTest::newRow("a row of the table") << "row" << 2 << QStringList{"List_Click 3"} << 2;
    QTest::newRow("an entry's own action") << "toggle" << 1 << QStringList{"List_Click 2"} << 1;
    // Qt 6.5 added a selection interface for lists, through which AT-SPI's clients select an
    // entry on 6.8; on 6.4 they select a row of the list's table.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QTest::newRow("the list's selection") << "select" << 2 << QStringList{"List_Click 3"} << 2;
#endif
    QTest::newRow("the entry already chosen: nothing") << "row" << 0 << QStringList{} << 0;
}

void TestAccessibility::listChosenBySelection()
{
    QFETCH(QString, how);
    QFETCH(int, row);
    QFETCH(QStringList, log);
    QFETCH(int, chosen);

    Window window;
    window.Show();
    window.List.setListIndex(0);
    window.log.clear();
    QAccessibleInterface* list = listOf(window.List);
    QVERIFY(list != nullptr);
    if (how == "row") {
        QVERIFY(list->tableInterface() != nullptr);
        list->tableInterface()->selectRow(row);
    } else if (how == "toggle") {
        list->child(row)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (how == "select") {
        QVERIFY(list->selectionInterface() != nullptr);
        QVERIFY(list->selectionInterface()->select(list->child(row)));
    }
#endif
    QCOMPARE(window.log, log);
    QCOMPARE(window.List.ListIndex(), chosen);
    QVERIFY(list->child(chosen)->state().selected);
}

void TestAccessibility::listSelectsWhatItShowsOnceClosed_data()
{
    QTest::addColumn<int>("closing");
    QTest::addColumn<int>("shown");

    QTest::newRow("Escape: the entry it had") << int(Qt::Key_Escape) << 0;
    QTest::newRow("Return: the entry chosen") << int(Qt::Key_Return) << 2;
}

// Moving through the open list selects as it goes; once closed, what assistive technology finds
// selected, and reads as the list's text, is the entry the list shows.
void TestAccessibility::listSelectsWhatItShowsOnceClosed()
{
    QFETCH(int, closing);
    QFETCH(int, shown);

    Window window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(window)));
    window.List.setListIndex(0);
    auto* box = static_cast<QComboBox*>(widgetOf(window.List));
    box->setFocus();
    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Down);
    QAccessibleInterface* entries = listOf(window.List);
    QTRY_VERIFY(entries->child(2)->state().selected);
    QTest::keyClick(box->view(), Qt::Key(closing));
    QTRY_VERIFY(!box->view()->isVisible());
    QCOMPARE(window.List.ListIndex(), shown);
    for (int row = 0; row < 3; ++row) {
        QTRY_COMPARE(entries->child(row)->state().selected, row == shown);
    }
    QAccessibleTextInterface* text = accessible(window.List)->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->text(0, -1), QString::number(shown + 1));
    QCOMPARE(text->characterCount(), 1);
}

// Every object a screen reader meets in the open list, which shows it, is a child of its
// parent, where the reader looks for it: Qt's list does not count its scroll area's viewport
// among its entries, and warns when asked.
void TestAccessibility::openListHasNoStrayChildren()
{
    QTest::failOnWarning(QRegularExpression("Fix my children"));
    Window window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(window)));
    auto* box = static_cast<QComboBox*>(widgetOf(window.List));
    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());
    QList<QWidget*> inside = box->view()->window()->findChildren<QWidget*>();
    inside << box->view()->window();
    for (QWidget* widget : inside) {
        if (!widget->isVisible()) {
            continue;
        }
        QAccessibleInterface* met = accessible(widget);
        QAccessibleInterface* parent = met != nullptr ? met->parent() : nullptr;
        if (parent != nullptr && parent->object() != nullptr) {
            // Asked as a screen reader asks where an object is; -1 for one its parent has not.
            const int index = parent->indexOfChild(met);
            QVERIFY(index == -1 || parent->child(index) == met);
        }
    }
    box->hidePopup();
}

// Beside a form, Qt's message boxes and dialogs tell what Qt's own interfaces tell, and the
// form's buttons still tell theirs.
void TestAccessibility::qtsOwnWindowsKeepQtsInterfaces()
{
    Window window;
    window.Show();
    QMessageBox box(QMessageBox::Question, "Box", "Sure?", QMessageBox::Yes | QMessageBox::No,
                    widgetOf(window));
    box.setDefaultButton(QMessageBox::No);
    auto* list = new QComboBox(&box);
    list->addItems({"A4", "Letter"});
    list->setCurrentIndex(1);
    box.layout()->addWidget(list);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QAccessibleInterface* no = accessible(box.button(QMessageBox::No));
    QCOMPARE(no->role(), QAccessible::Button);
    QVERIFY(no->state().defaultButton);
    QVERIFY(!accessible(box.button(QMessageBox::Yes))->state().defaultButton);
    // Qt names a dialog's list by its entry.
    QCOMPARE(accessible(list)->text(QAccessible::Name), QStringLiteral("Letter"));

    QAccessibleInterface* go = accessible(named(window, "Go"));
    QCOMPARE(go->text(QAccessible::Name), QStringLiteral("Go"));
    QCOMPARE(go->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             (QStringList{"<Alt>g", "", "<Alt>g"}));
    QCOMPARE(accessible(window.List)->text(QAccessible::Name), QStringLiteral("Width of things"));
}

void TestAccessibility::picturesTakeFocusFromTheKeyboardOnly()
{
    Window window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(window)));
    widgetOf(window.Bar)->setFocus();
    QTest::mousePress(widgetOf(window.Swatch[1]), Qt::LeftButton, {}, QPoint(8, 8));
    QCOMPARE(QApplication::focusWidget(), widgetOf(window.Bar));
    QCOMPARE(widgetOf(window.Swatch[1])->focusPolicy(), Qt::TabFocus);
}

void TestAccessibility::focusIsShown_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("edge"); // a pixel just inside the control's edge

    QTest::newRow("the scroll bar") << "Bar" << QPoint(30, 0);
    QTest::newRow("a swatch, inside its border") << "Swatch(0)" << QPoint(1, 5);
    QTest::newRow("a locked field") << "Field" << QPoint(20, 0);
}

void TestAccessibility::focusIsShown()
{
    QFETCH(QString, control);
    QFETCH(QPoint, edge);

    Window window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(window)));
    QWidget* widget = named(window, control);
    widget->clearFocus();
    const QImage before = widget->grab().toImage();
    widget->setFocus(Qt::TabFocusReason);
    QVERIFY(widget->hasFocus());
    const QImage focused = widget->grab().toImage();
    const QColor highlight = widget->palette().color(QPalette::Highlight);
    const auto distance = [&](const QImage& image) {
        const QColor seen = image.pixelColor(edge);
        return std::abs(seen.red() - highlight.red()) + std::abs(seen.green() - highlight.green()) +
               std::abs(seen.blue() - highlight.blue());
    };
    // Nearer the highlight colour with the focus than without it.
    QVERIFY2(distance(focused) + 60 < distance(before),
             qPrintable(QStringLiteral("%1 then %2")
                            .arg(before.pixelColor(edge).name(), focused.pixelColor(edge).name())));
    QCOMPARE(focused.size(), before.size());
}

void TestAccessibility::marksStandOutFromTheBox_data()
{
    QTest::addColumn<int>("swatch");
    QTest::addColumn<int>("marks");
    QTest::addColumn<QColor>("mark");

    QTest::newRow("top left, black on white") << 0 << int(TopLeftMark) << QColor(Qt::black);
    QTest::newRow("bottom right, white on black") << 1 << int(BottomRightMark) << QColor(Qt::white);
    QTest::newRow("both") << 0 << int(TopLeftMark | BottomRightMark) << QColor(Qt::black);
    QTest::newRow("none") << 1 << int(NoMarks) << QColor(Qt::white);
}

void TestAccessibility::marksStandOutFromTheBox()
{
    QFETCH(int, swatch);
    QFETCH(int, marks);
    QFETCH(QColor, mark);

    Window window;
    window.Show();
    PictureBox& box = window.Swatch[swatch];
    box.setMarks(marks);
    QCOMPARE(box.Marks(), marks);
    const QImage shown = widgetOf(box)->grab().toImage();
    const QColor background = QColor::fromRgb(toPixel(box.BackColor()));
    // The interior runs from 1 to 15; its outer ring is the focus ring's.
    const auto corner = [&](QPoint at, bool marked) {
        QCOMPARE(shown.pixelColor(at), marked ? mark : background);
    };
    corner({2, 2}, (marks & TopLeftMark) != 0);
    corner({14, 14}, (marks & BottomRightMark) != 0);
    corner({8, 8}, false);
    // Apart from the focus ring: its pixels stay the background's.
    QCOMPARE(shown.pixelColor(1, 1), background);
    // The picture itself is left alone.
    QCOMPARE(box.BackColor(), swatch == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
