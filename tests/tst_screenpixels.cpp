// SPDX-License-Identifier: MIT
// What the real program's window shows at scale factors 1, 1.5 and 2, read off the X server
// device pixel for device pixel: the canvas is its border and the grid its settings call for,
// worked out here from the line rule, after start-up, setting changes, another window passing
// over it, minimising and restoring, and a resize.

#include "XSession.h"

#include <QImage>
#include <QPalette>
#include <QWidget>

#include <cmath>
#include <functional>
#include <vector>

using testing::ActionTimeout;
using testing::Program;
using testing::title;

namespace {

constexpr QRgb Grey = 0xFF9B9B9B;
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;
// The window that passes over the canvas.
constexpr QRgb Magenta = 0xFFFF00FF;

// The canvas's left edge in the window, in logical pixels.
constexpr int CanvasLeft = 120;

struct Grid {
    int spacing = 20;
    int width = 1;
    bool dotted = false;
};

// A widget's edge: at the nearest device pixel, halves up.
int edge(double logical, double scale)
{
    return static_cast<int>(std::floor(logical * scale + 0.5));
}

// A line's device pixels: from the one nearest its logical start, halves away from zero.
int nearest(double device)
{
    return static_cast<int>(std::lround(device));
}

int floorDiv(int value, int divisor)
{
    return static_cast<int>(std::floor(static_cast<double>(value) / divisor));
}

// The logical size of the window that shows `device` pixels at `scale`.
QSize logicalSize(QSize device, double scale)
{
    return {static_cast<int>(std::lround(device.width() / scale)),
            static_cast<int>(std::lround(device.height() / scale))};
}

// The canvas as the line rule draws it, in device pixels from the interior's corner: lines of
// width w are max(1, round(w × scale)) device pixels wide from the device pixel nearest
// p − ⌊w/2⌋, horizontal ones as long as the interior is wide, vertical ones as tall; dots as
// long as a line is wide, with gaps as long, counted from where the line at 0 starts.
class ExpectedGrid {
public:
    ExpectedGrid(QSize interior, double scale, const Grid& grid)
        : m_wide(std::max(1, nearest(grid.width * scale)))
        , m_phase(nearest(-(grid.width / 2) * scale))
        , m_dotted(grid.dotted)
        , m_across(nearest(interior.width() * scale))
        , m_down(nearest(interior.height() * scale))
    {
        const auto lines = [&](int extent, std::vector<bool>& covered) {
            covered.assign(static_cast<std::size_t>(nearest(extent * scale) + m_wide + 1), false);
            for (int at = 0; at <= extent; at += grid.spacing) {
                const int first = nearest((at - grid.width / 2) * scale);
                for (int i = std::max(first, 0); i < first + m_wide; ++i) {
                    covered[static_cast<std::size_t>(i)] = true;
                }
            }
        };
        lines(interior.height(), m_rows);
        lines(interior.width(), m_columns);
    }

    QRgb at(int x, int y) const
    {
        const bool across = covered(m_rows, y) && x < m_across && dot(x);
        const bool down = covered(m_columns, x) && y < m_down && dot(y);
        return across || down ? Grey : White;
    }

private:
    static bool covered(const std::vector<bool>& lines, int i)
    {
        return i < static_cast<int>(lines.size()) && lines[static_cast<std::size_t>(i)];
    }
    bool dot(int along) const { return !m_dotted || floorDiv(along - m_phase, m_wide) % 2 == 0; }

    int m_wide;
    int m_phase;
    bool m_dotted;
    int m_across;
    int m_down;
    std::vector<bool> m_rows;
    std::vector<bool> m_columns;
};

// Empty when the client area `shot` shows the canvas with its border and `grid`; otherwise the
// first device pixel that does not, and how many do not.
QString canvasMismatch(const QImage& shot, double scale, const Grid& grid)
{
    const QSize window = logicalSize(shot.size(), scale);
    const QRect outer =
        QRect(QPoint(edge(CanvasLeft, scale), 0),
              QPoint(edge(window.width(), scale) - 1, edge(window.height(), scale) - 1)) &
        shot.rect();
    const QRect interior(
        QPoint(edge(CanvasLeft + 1, scale), edge(1, scale)),
        QPoint(edge(window.width() - 1, scale) - 1, edge(window.height() - 1, scale) - 1));
    const ExpectedGrid expected(QSize(window.width() - CanvasLeft - 2, window.height() - 2), scale,
                                grid);
    QString first;
    int wrong = 0;
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        for (int x = outer.left(); x <= outer.right(); ++x) {
            const QRgb want = interior.contains(x, y)
                                  ? expected.at(x - interior.left(), y - interior.top())
                                  : Black;
            const QRgb shown = shot.pixel(x, y) | 0xFF000000u;
            if (shown != want) {
                if (wrong++ == 0) {
                    first = QStringLiteral("device pixel %1,%2 shows %3 instead of %4")
                                .arg(x)
                                .arg(y)
                                .arg(shown & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
                                .arg(want & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
                }
            }
        }
    }
    return wrong == 0 ? QString() : QStringLiteral("%1 (%2 wrong)").arg(first).arg(wrong);
}

QString titleFor(QSize device, double scale, const Grid& grid)
{
    const QSize window = logicalSize(device, scale);
    return title((window.height() - 2) / grid.spacing,
                 (window.width() - CanvasLeft - 2) / grid.spacing);
}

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

    struct Step {
        const char* name;
        std::function<void()> act;
        Grid grid;
    };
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
