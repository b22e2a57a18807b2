// SPDX-License-Identifier: MIT
// An error that no procedure traps ends the program with the run-time's message, even when
// it happens inside another procedure's event processing. Apart from the other window tests,
// because the end of the program cannot be undone within one process.

#include "runtime/CommandButton.h"
#include "runtime/EventLoop.h"
#include "runtime/Form.h"
#include "runtime/RuntimeError.h"
#include "runtime/testing/Testing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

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
    {
        onClick("Run", [this] {
            // The failing click arrives during this procedure's event processing.
            QMetaObject::invokeMethod(static_cast<QAbstractButton*>(Fail.widget()), "click",
                                      Qt::QueuedConnection);
            while (rounds < 1000 && DoEvents() > 0) {
                ++rounds;
            }
            runFinished = true;
        });
        onClick("Fail", [] { throw RuntimeError(ErrorNumber::InvalidPropertyValue); });
    }
    CommandButton& Run;
    CommandButton& Fail;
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
    QTimer::singleShot(0, static_cast<QAbstractButton*>(window.Run.widget()),
                       &QAbstractButton::click);

    const int status = QApplication::exec();

    QCOMPARE(status, 1);
    QCOMPARE(reports, QStringList{"Run-time error '380':\n\nInvalid property value"});
    QVERIFY(!window.isLoaded());
    QVERIFY(!window.widget()->isVisible());
    // The procedure that was processing events saw the end at once and ran to its end.
    QVERIFY(window.runFinished);
    QCOMPARE(window.rounds, 0);
    QCOMPARE(DoEvents(), 0);
}

QTEST_MAIN(TestUntrappedError)
#include "tst_untrappederror.moc"
