// SPDX-License-Identifier: MIT
// The real program under a Wayland compositor, as on Debian's desktops whose default session it
// is, driven from the keyboard alone: what its window shows device pixel for device pixel at
// each scale the compositor offers, its keys, the clipboard as another client reads it, the
// save and print dialogs, and its end.

#include "ScreenGrid.h"
#include "WaylandSession.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>
#include <vector>

using testing::ActionTimeout;
using testing::canvasInterior;
using testing::canvasMismatch;
using testing::Grid;
using testing::Keys;
using testing::Step;
using testing::titleFor;
using testing::WaylandProgram;

namespace {

// Scales of a whole number of device pixels per logical one, and where Qt takes fractional
// scales from the compositor (Qt 6.5 and later: Debian 13), fractional ones. Qt 6.4 draws at the
// next whole scale and leaves the rest to the compositor, which scales the picture down.
void scales()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("scale 1") << 1.0;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QTest::newRow("scale 1.25") << 1.25;
    QTest::newRow("scale 1.5") << 1.5;
#endif
    QTest::newRow("scale 2") << 2.0;
}

// Waits until the window shows `grid` with the title it calls for; empty once it does.
QString waitForGrid(const WaylandProgram& program, double scale, const Grid& grid)
{
    QString wrong;
    const bool shown = QTest::qWaitFor(
        [&] {
            const QImage shot = program.screenshot();
            wrong = program.title() != titleFor(shot.size(), scale, grid)
                        ? QStringLiteral("title \"%1\"").arg(program.title())
                        : canvasMismatch(shot, scale, grid);
            return wrong.isEmpty();
        },
        ActionTimeout);
    return shown ? QString() : wrong;
}

// The titles of the windows on the output, the one with the keyboard's focus marked.
QStringList windowTitles()
{
    QStringList titles;
    testing::findWindow([&](const QJsonObject& node) {
        titles << node.value("name").toString().trimmed() +
                      (node.value("focused").toBool() ? QStringLiteral(" (focused)") : QString());
        return false;
    });
    return titles;
}

bool dialogShown(const QString& title)
{
    return !testing::findWindow([&](const QJsonObject& node) {
                return node.value("name").toString().startsWith(title) &&
                       node.value("focused").toBool();
            }).isEmpty();
}

// Whether a window of that title is open at all, with the keyboard's focus or not.
bool dialogOpen(const QString& title)
{
    return !testing::findWindow([&](const QJsonObject& node) {
                return node.value("name").toString().startsWith(title);
            }).isEmpty();
}

// What there is to see when a file does not come: the windows, what the folder holds (a file
// being written is there under a hidden name of its own), and what the program printed.
QString whatThereIs(WaylandProgram& program, const QString& folder)
{
    return QStringLiteral("windows: %1; the folder holds: %2; the program printed: %3")
        .arg(windowTitles().join(", "),
             QDir(folder)
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                 .join(", "),
             testing::withoutKnownNoise(program.errors()));
}

} // namespace

class TestWayland : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void canvasAsDrawn_data() { scales(); }
    void canvasAsDrawn();
    void savesAndPrints_data() { scales(); }
    void savesAndPrints();
};

void TestWayland::initTestCase()
{
    if (testing::wayland == nullptr) {
        QSKIP("Qt's Wayland plug-in is not installed (qt6-wayland; ./build.sh test installs it)");
    }
}

// One program at each scale, taken through settings from the keyboard; after each step the
// window shows the canvas as the line rule draws it, and at the end Copy puts on the clipboard
// the canvas's picture as the screen shows it.
void TestWayland::canvasAsDrawn()
{
    QFETCH(double, scale);
    testing::wayland->setScale(scale);
    WaylandProgram program(scale);
    QVERIFY(program.start());
    // The stored client area, in logical pixels.
    QCOMPARE(program.rect().size(), QSize(935, 604));

    // The scroll bar has the keyboard at start-up; the canvas comes before it in the tab order,
    // the list before the canvas (the order wraps round), the style's chosen option before the
    // list, where Up chooses "Dashed".
    const std::vector<Step> steps{
        {"start-up", [] {}, {20, 1, false}},
        {"spacing 21", [&] { program.key("Right"); }, {21, 1, false}},
        {"spacing 1", [&] { program.key("Home"); }, {1, 1, false}},
        {"thickness 7",
         [&] { program.send(Keys().key("shift+Tab").key("shift+Tab").key("End")); },
         {1, 7, false}},
        {"dotted at thickness 7",
         [&] { program.send(Keys().key("shift+Tab").key("Up")); },
         {1, 7, true}},
        {"spacing 21 at thickness 7",
         [&] {
             program.send(Keys().key("Tab").key("Tab").key("Tab").key("Page_Up").key("Page_Up"));
         },
         {21, 7, true}},
        {"spacing 20", [&] { program.key("Left"); }, {20, 7, true}},
        // At fractional scales a size between device pixels.
        {"resized", [&] { program.resize(QSize(869, 587)); }, {20, 7, true}},
    };
    for (const Step& step : steps) {
        step.act();
        const QString wrong = waitForGrid(program, scale, step.grid);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(step.name, wrong)));
    }

    program.key("ctrl+c");
    const QImage shot = program.screenshot();
    const QRect interior = canvasInterior(shot.size(), scale);
    QImage copied;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(copied = QImage::fromData(program.clipboard("image/png"), "PNG")).isNull(),
        ActionTimeout);
    copied = copied.convertToFormat(QImage::Format_RGB32);
    // The picture is the interior times the scale rounded up: its last column or row may lie
    // under the border.
    QVERIFY2(copied.width() >= interior.width() && copied.height() >= interior.height() &&
                 copied.width() <= interior.width() + 1 && copied.height() <= interior.height() + 1,
             qPrintable(QStringLiteral("copied %1 x %2, shown %3 x %4")
                            .arg(copied.width())
                            .arg(copied.height())
                            .arg(interior.width())
                            .arg(interior.height())));
    QCOMPARE(copied.copy(QRect(QPoint(0, 0), interior.size())), shot.copy(interior));

    program.key("alt+x");
    testing::endedWell(program);
}

// Save Image and Print from their keys: each dialog opens, takes a file name typed into it and
// writes the file, and the program goes on and ends well.
void TestWayland::savesAndPrints()
{
    QFETCH(double, scale);
    testing::wayland->setScale(scale);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment user;
    user.insert("HOME", home.path());
    WaylandProgram program(scale);
    QVERIFY(program.start(user));
    QVERIFY(waitForGrid(program, scale, {20, 1, false}).isEmpty());

    program.key("ctrl+s");
    QTRY_VERIFY_WITH_TIMEOUT(dialogShown(QStringLiteral("Save Image")), ActionTimeout);
    // Keys typed while the dialog still fills itself in may go astray.
    QVERIFY(program.settled());
    // The name offered is replaced; the extension comes with it.
    program.send(Keys().key("ctrl+a").text("saved-on-wayland").key("Return"));
    // The dialog takes the name and closes, and only then does the program make the picture and
    // write the file, under its name once whole: each in its time, which a busy machine makes
    // long, not within one from the keys.
    QVERIFY2(QTest::qWaitFor([] { return !dialogOpen(QStringLiteral("Save Image")); },
                             4 * ActionTimeout),
             qPrintable("the dialog stayed; " + whatThereIs(program, home.path())));
    const QString saved = QDir(home.path()).filePath("saved-on-wayland.png");
    QImage image;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     image = QImage(saved);
                     return !image.isNull();
                 },
                 4 * ActionTimeout),
             qPrintable(QStringLiteral("no %1; ").arg(saved) + whatThereIs(program, home.path())));
    const QImage shot = program.screenshot();
    const QRect interior = canvasInterior(shot.size(), scale);
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32).copy(QRect(QPoint(0, 0), interior.size())),
             shot.copy(interior));

    // The program takes the key once done with the file, its folder flushed too.
    program.key("ctrl+p");
    QTRY_VERIFY_WITH_TIMEOUT(dialogShown(QStringLiteral("Print")), 4 * ActionTimeout);
    QVERIFY(program.settled());
    // Without a print server the dialog prints to a file, named in its "Output file" field,
    // which offers the home folder. A name is added to it: a whole path typed anew would bring
    // up the field's completions of folders along the way, which may still show, as a busy
    // machine lists them, when Return comes, and take it.
    const QString printed = QDir(home.path()).filePath("printed.pdf");
    program.send(Keys().key("alt+f").key("End").text("printed.pdf").key("Return"));
    const bool written = QTest::qWaitFor(
        [&] {
            QFile file(printed);
            const QByteArray pdf = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            return pdf.startsWith("%PDF-") && pdf.trimmed().endsWith("%%EOF");
        },
        4 * ActionTimeout);
    QVERIFY2(written, qPrintable(QStringLiteral("no %1; ").arg(printed) +
                                 whatThereIs(program, home.path())));
    // One sheet of grid paper.
    QVERIFY(testing::run(testing::wayland->environment(), "pdfinfo", {printed})
                .contains(QRegularExpression("^Pages: +1$", QRegularExpression::MultilineOption)));

    program.key("alt+x");
    testing::endedWell(program);
}

int main(int argc, char* argv[])
{
    // Room for the window at scale 2.
    return testing::execUnderWayland<TestWayland>(argc, argv, {1920, 1260});
}

#include "tst_wayland.moc"
