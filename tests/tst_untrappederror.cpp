// SPDX-License-Identifier: MIT
// An error that no procedure traps ends the program with the run-time's message, even when
// it happens inside another procedure's event processing, and whether the user or assistive
// technology set it off. Apart from the other window tests, because the end of the program
// cannot be undone within one process: ZORVANTI_FAIL_THROUGH chooses the way in ("action", a
// picture box's named action; "selection", an entry selected in the closed list; the user's
// click otherwise).

#include "runtime/ComboBox.h"
#include "runtime/CommandButton.h"
#include "runtime/EventLoop.h"
#include "runtime/Form.h"
#include "runtime/PictureBox.h"
#include "runtime/RuntimeError.h"
#include "runtime/testing/Testing.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>

using runtime::testing::widgetOf;

using namespace runtime;

namespace {

// clang-format off
const FormDescription& failingWindow()
{
    static const FormDescription description{
        .name = "Failing",
        .caption = "Failing",
        .clientWidth = 3000,
        .clientHeight = 3000,
        .controls = {
            {.kind = ControlKind::CommandButton, .name = "Run", .caption = "Run",
             .width = 1200, .height = 400},
            {.kind = ControlKind::CommandButton, .name = "Fail", .caption = "Fail",
             .top = 600, .width = 1200, .height = 400},
            {.kind = ControlKind::PictureBox, .name = "Swatch", .index = 0,
             .top = 1200, .width = 255, .height = 255,
             .accessibleActions = {{"fail", LeftButton}}},
            {.kind = ControlKind::ComboBox, .name = "List", .top = 1800, .width = 1200,
             .height = 315, .items = {"1", "2"}},
        }};
    return description;
}

// clang-format on
class Failing final : public Form {
public:
    Failing()
        : Form(failingWindow())
        , Run(control<CommandButton>("Run"))
        , Fail(control<CommandButton>("Fail"))
        , Swatch(controlArray<PictureBox>("Swatch")[0])
        , List(control<ComboBox>("List"))
    {
        onClick("Run", [this] {
            // The failing event arrives during this procedure's event processing.
            QMetaObject::invokeMethod(
                widgetOf(Fail), [this] { failThroughTheWayAsked(); }, Qt::QueuedConnection);
            while (rounds < 1000 && DoEvents() > 0) {
                ++rounds;
            }
            runFinished = true;
        });
        const auto fail = [] { throw RuntimeError(ErrorNumber::InvalidPropertyValue); };
        onClick("Fail", fail);
        onMouseDown("Swatch", [fail](int, int, int, float, float) { fail(); });
        onClick("List", fail);
    }

    // As the user, or as assistive technology does.
    void failThroughTheWayAsked()
    {
        const QString way = qEnvironmentVariable("ZORVANTI_FAIL_THROUGH");
        if (way == "action") {
            QAccessible::queryAccessibleInterface(widgetOf(Swatch))
                ->actionInterface()
                ->doAction("fail");
        } else if (way == "selection") {
            auto* list = static_cast<QComboBox*>(widgetOf(List));
            QAccessible::queryAccessibleInterface(list->view())->tableInterface()->selectRow(1);
        } else {
            static_cast<QAbstractButton*>(widgetOf(Fail))->click();
        }
    }

    CommandButton& Run;
    CommandButton& Fail;
    PictureBox& Swatch;
    ComboBox& List;
    int rounds = 0;
    bool runFinished = false;
};

} // namespace

class TestUntrappedError : public QObject {
    Q_OBJECT

private slots:
    void endsTheProgramWithTheMessage();

private:
    runtime::testing::Session m_runtime;
};

void TestUntrappedError::endsTheProgramWithTheMessage()
{
    QStringList reports;
    runtime::testing::setUntrappedErrorHandler(
        [&](const RuntimeError& error) { reports << QString::fromStdString(error.report()); });
    Failing window;
    window.Show();
    QTimer::singleShot(0, static_cast<QAbstractButton*>(widgetOf(window.Run)),
                       &QAbstractButton::click);

    const int status = QApplication::exec();

    QCOMPARE(status, 1);
    QCOMPARE(reports, QStringList{"Run-time error '380':\n\nInvalid property value"});
    QVERIFY(!window.isLoaded());
    QVERIFY(!widgetOf(window)->isVisible());
    // The procedure that was processing events saw the end at once and ran to its end.
    QVERIFY(window.runFinished);
    QCOMPARE(window.rounds, 0);
    QCOMPARE(DoEvents(), 0);
}

QTEST_MAIN(TestUntrappedError)
#include "tst_untrappederror.moc"
