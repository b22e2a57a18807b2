// SPDX-License-Identifier: MIT
// What the real program's window shows at scale factors 1, 1.5 and 2, read off the X server
// device pixel for device pixel: the canvas is its border and the grid its settings call for,
// worked out here from the line rule, after start-up, setting changes, another window passing
// over it, minimising and restoring, and a resize.

#include "ScreenGrid.h"
#include "XSession.h"

#include <QImage>
#include <QPalette>
#include <QWidget>

#include <functional>
#include <vector>

using testing::ActionTimeout;
using testing::Program;

namespace {

using testing::canvasMismatch;
using testing::Grid;
using testing::Step;
using testing::titleFor;

// The window that passes over the canvas.
constexpr QRgb Magenta = 0xFFFF00FF;

// A top-level window of the test's own, placed by the test and not by the window manager.
class Cover : public QWidget {
public:
    explicit Cover(QRect onScreen)
    {
        setWindowFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::Tool);
        QPalette magenta = palette();
        magenta.setColor(QPalette::Window, QColor::fromRgb(Magenta));
        setPalette(magenta);
        setAutoFillBackground(true);
        setGeometry(onScreen);
    }
};

} // namespace

class TestScreenPixels : public QObject {
    Q_OBJECT

private slots:
    void canvasAsDrawn_data();
    void canvasAsDrawn();
};

void TestScreenPixels::canvasAsDrawn_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("scale 1") << 1.0;
    QTest::newRow("scale 1.5") << 1.5;
    QTest::newRow("scale 2") << 2.0;
}

// One program at each scale, taken through every setting the steps name; after each step the
// window shows the canvas as the line rule draws it.
void TestScreenPixels::canvasAsDrawn()
{
    QFETCH(double, scale);

    QProcessEnvironment environment;
    environment.insert("QT_SCALE_FACTOR", QString::number(scale));
    Program program;
    QVERIFY(program.start({}, environment));
    // Where the controls are, in logical pixels of the window at its stored height.
    const auto at = [&](QPoint logical) { return (QPointF(logical) * scale).toPoint(); };
    const QPoint dotted(16, 537);
    const QPoint solid(16, 553);
    const QPoint thickness(32, 459);
    const QPoint lessSpacing(11, 397);

    const std::vector<Step> steps{
        {"start-up", [] {}, {20, 1, false}},
        // The scroll bar has the keyboard at start-up.
        {"spacing 21", [&] { program.key("Right"); }, {21, 1, false}},
        {"dotted", [&] { program.click(at(dotted)); }, {21, 1, true}},
        {"a window over part of the canvas and away",
         [&] {
             // Edges that fall between logical pixels at every scale but 1.
             const QPoint client = program.position();
             Cover cover(QRect(client + QPoint(301, 27), QSize(333, 157)));
             cover.show();
             QTRY_VERIFY_WITH_TIMEOUT(program.screenshot().pixel(400, 100) == Magenta,
                                      ActionTimeout);
         },
         {21, 1, true}},
        {"spacing 20 by the scroll bar's arrow",
         [&] { program.click(at(lessSpacing)); },
         {20, 1, true}},
        {"spacing 1", [&] { program.key("Home"); }, {1, 1, true}},
        {"solid at spacing 1", [&] { program.click(at(solid)); }, {1, 1, false}},
        {"spacing 5",
         [&] {
             // The option took the keyboard: the arrow gives it back to the scroll bar.
             program.click(at(lessSpacing));
             program.key("Home");
             for (int i = 0; i < 4; ++i) {
                 program.key("Right");
             }
         },
         {5, 1, false}},
        {"dotted at spacing 5", [&] { program.click(at(dotted)); }, {5, 1, true}},
        // A thickness above 1 makes dotted lines solid.
        {"thickness 7",
         [&] {
             program.click(at(thickness));
             program.type({"End", "Return"});
         },
         {5, 7, false}},
        {"dotted at thickness 7", [&] { program.click(at(dotted)); }, {5, 7, true}},
        {"spacing 1 at thickness 7",
         [&] {
             program.click(at(lessSpacing));
             program.key("Home");
         },
         {1, 7, true}},
        {"solid at spacing 1, thickness 7", [&] { program.click(at(solid)); }, {1, 7, false}},
        {"spacing 21 at thickness 7",
         [&] {
             program.click(at(lessSpacing));
             program.key("Page_Up");
             program.key("Page_Up");
         },
         {21, 7, false}},
        {"spacing 20 at thickness 7", [&] { program.key("Left"); }, {20, 7, false}},
        {"dotted at spacing 20, thickness 7", [&] { program.click(at(dotted)); }, {20, 7, true}},
        {"dotted at spacing 21, thickness 7",
         [&] {
             program.click(at(lessSpacing));
             program.key("Right");
             program.key("Right");
         },
         {21, 7, true}},
        {"minimised and restored",
         [&] {
             program.minimise();
             QTRY_VERIFY_WITH_TIMEOUT(!program.viewable(), ActionTimeout);
             program.restore();
             QTRY_VERIFY_WITH_TIMEOUT(program.viewable(), ActionTimeout);
         },
         {21, 7, true}},
        // At 1.5 a size between logical pixels.
        {"resized", [&] { program.resize((QSizeF(869, 587) * scale).toSize()); }, {21, 7, true}},
    };

    for (const Step& step : steps) {
        step.act();
        QString wrong;
        const auto shows = [&](const Grid& grid) {
            const QImage shot = program.screenshot();
            wrong = program.title() != titleFor(shot.size(), scale, grid)
                        ? QStringLiteral("title \"%1\"").arg(program.title())
                        : canvasMismatch(shot, scale, grid);
            return wrong.isEmpty();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(shows(step.grid),
                                  qPrintable(QStringLiteral("%1: %2").arg(step.name, wrong)),
                                  ActionTimeout);
    }
    program.key("alt+x");
    testing::endedWell(program);
}

int main(int argc, char* argv[])
{
    // Room for the window at scale 2 with its frame.
    return testing::execUnderX<TestScreenPixels>(argc, argv, {2560, 1600});
}

#include "tst_screenpixels.moc"
