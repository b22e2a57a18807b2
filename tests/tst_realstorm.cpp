// SPDX-License-Identifier: MIT
// The built program in a real window under a storm of user actions sent from outside: a few
// hundred rapid clicks with every button, keys, wheel turns, drags, resizes to any size,
// minimising and restoring, the canvas's menu opened and closed, then the window is closed.
// Each run of the program must end with status 0 and print nothing: no painter warning, no
// sanitizer report and, in the sanitized build, no leak. Once input stops the canvas is what a
// clean redraw of its settings shows.
//
// CI runs a few fixed seeds; each is printed.
// Same actions:    ZORVANTI_REALSTORM_SEED=1234 tst_realstorm (their timing is the machine's)
// Fresh seeds:     ZORVANTI_REALSTORM_SEEDS=10 tst_realstorm
// Measure memory:  ZORVANTI_PROGRAM_WRAPPER="/usr/bin/time -v -o rss.txt"
//                  ZORVANTI_REALSTORM_CANVAS=3840x2160 tst_realstorm

#include "RandomInput.h"
#include "XSession.h"

#include <QDir>

#include <array>

using testing::ActionTimeout;
using testing::endedWell;
using testing::pick;
using testing::Program;
using testing::Random;
using testing::uniform;

namespace {

constexpr std::array CiSeeds{20261218u, 7u, 4242u};
constexpr int StormActions = 300;
// Actions sent by one xdotool, without waiting in between.
constexpr int ChainLength = 15;
// The control panel's frame lies this far above the bottom edge, its controls at these places
// in it.
constexpr int PanelAboveBottom = 227;
const QRect ExitButton(8, 192, 97, 17);
const QSize FinalSize(1000, 700);
const QSize Screen(1280, 1024);
// Beside a canvas asked for: the control panel, and some room.
const QSize RoomBesideCanvas(400, 100);

QString number(int value)
{
    return QString::number(value);
}

// The control panel's controls, from the frame's top left corner; E&xit is left out.
const QList<QPoint>& controls()
{
    static const QList<QPoint> places = [] {
        QList<QPoint> list{{3, 20},  {103, 20}, {30, 20}, {80, 20},  {20, 56},
                           {64, 56}, {32, 82},  {70, 40}, {20, 160}, {20, 176}};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 6; ++column) {
                list.append({16 + 16 * column, 104 + 16 * row});
            }
        }
        return list;
    }();
    return places;
}

// Keys that do not close the window by themselves; Space or Return on E&xit does.
const QStringList Keys{"Tab",   "shift+Tab", "Left",         "Right",   "Up",
                       "Down",  "Home",      "End",          "Page_Up", "Page_Down",
                       "space", "Return",    "shift+Return", "1",       "4",
                       "7",     "Escape",    "alt+Down",     "F4"};

// Mouse buttons: left, middle, right, the wheel both ways, back and forward.
constexpr int RightButton = 3;
const QList<int> Buttons{1, 1, 1, 2, RightButton, RightButton, 4, 5, 8, 9};

class Storm {
public:
    // A storm that keeps the window's size leaves out resizing and minimising. Sizes go from
    // 1 x 1 to twice the screen, around the canvas's left edge.
    Storm(Program& program, unsigned seed, bool keepsSize, int canvasLeft)
        : m_program(program)
        , m_random(seed)
        , m_keepsSize(keepsSize)
        , m_sizes{.smallest = 1, .canvasLeft = canvasLeft, .screen = Screen, .largest = 2 * Screen}
    {
    }

    // The xdotool commands of the next few actions.
    QStringList chain(QSize size)
    {
        const QString window = m_program.window();
        QStringList commands{"windowactivate", window};
        const int panelTop = size.height() - PanelAboveBottom;
        const auto pointer = [&] {
            if (uniform(m_random, 0, 1) == 0) {
                return pick(m_random, controls()) + QPoint(0, panelTop);
            }
            QPoint at;
            do {
                at = {uniform(m_random, 0, std::max(0, size.width() - 1)),
                      uniform(m_random, 0, std::max(0, size.height() - 1))};
            } while (ExitButton.translated(0, panelTop).contains(at));
            return at;
        };
        const auto moveTo = [&](QPoint at) {
            commands << "mousemove"
                     << "--window" << window << number(at.x()) << number(at.y());
        };
        for (int i = 0; i < ChainLength; ++i) {
            switch (uniform(m_random, m_keepsSize ? 3 : 0, 19)) {
            case 0:
            case 1:
                commands << "windowsize" << window;
                {
                    const QSize next = testing::windowSize(m_random, size, m_sizes);
                    commands << number(next.width()) << number(next.height());
                }
                break;
            case 2:
                commands << "windowminimize" << window;
                break;
            case 3:
                commands << "windowactivate" << window;
                break;
            case 4: // a drag, of the scroll bar's thumb or of anything else
                moveTo(pointer());
                commands << "mousedown"
                         << "1";
                moveTo(pointer());
                commands << "mouseup"
                         << "1";
                break;
            case 5:
            case 6:
            case 7:
            case 8:
                commands << "key"
                         << "--delay"
                         << "0" << pick(m_random, Keys);
                break;
            case 9: { // the canvas's menu, opened and closed again
                const int left = m_sizes.canvasLeft;
                moveTo({uniform(m_random, left + 1, std::max(left + 1, size.width() - 2)),
                        uniform(m_random, 1, std::max(1, size.height() - 2))});
                commands << "click"
                         << "--delay"
                         << "0" << number(RightButton) << "key"
                         << "--delay"
                         << "0"
                         << "Escape";
                break;
            }
            default: {
                const int button = pick(m_random, Buttons);
                QPoint at = pointer();
                if (button == RightButton) {
                    // Not on the canvas, whose menu opens dialogs that lead out of the window:
                    // the storm closes that menu at once (above).
                    at.setX(std::min(at.x(), m_sizes.canvasLeft - 1));
                }
                moveTo(at);
                commands << "click"
                         << "--delay"
                         << "0" << number(button);
                break;
            }
            }
        }
        return commands;
    }

private:
    Program& m_program;
    Random m_random;
    bool m_keepsSize = false;
    testing::SizeLimits m_sizes;
};

QProcessEnvironment sanitizerEnvironment()
{
    QProcessEnvironment environment;
#ifdef ZORVANTI_SANITIZED
    // Leaks are looked for at the end of each run. Full stacks, so that the suppressions can
    // tell the system libraries' own leaks by the libraries they pass through.
    environment.insert("ASAN_OPTIONS", "detect_leaks=1:fast_unwind_on_malloc=0:abort_on_error=1");
    environment.insert("LSAN_OPTIONS", QStringLiteral("suppressions=" ZORVANTI_TESTS_DIR
                                                      "/lsan.supp:print_suppressions=0"));
#endif
    return environment;
}

QStringList wrapper()
{
    const QString command = qEnvironmentVariable("ZORVANTI_PROGRAM_WRAPPER");
    return command.isEmpty() ? QStringList{} : QProcess::splitCommand(command);
}

QSize environmentSize(const char* name, QSize fallback)
{
    const auto match = QRegularExpression("^(\\d+)x(\\d+)$").match(qEnvironmentVariable(name));
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt())
                            : fallback;
}

} // namespace

class TestRealStorm : public QObject {
    Q_OBJECT

private slots:
    void storm_data();
    void storm();
};

void TestRealStorm::storm_data()
{
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed : testing::stormSeeds("ZORVANTI_REALSTORM", CiSeeds)) {
        QTest::addRow("seed %u", seed) << seed;
    }
}

void TestRealStorm::storm()
{
    QFETCH(unsigned, seed);
    bool counted = false;
    const int count = qEnvironmentVariableIntValue("ZORVANTI_REALSTORM_ACTIONS", &counted);
    const int actions = counted ? count : StormActions;
    // A canvas size asked for holds through the storm, which then leaves the window's size alone.
    const QSize canvasAsked = environmentSize("ZORVANTI_REALSTORM_CANVAS", {});
    qInfo("seed %u, %d actions (replay with ZORVANTI_REALSTORM_SEED=%u)", seed, actions, seed);

    Program program;
    QVERIFY(program.start(wrapper(), sanitizerEnvironment()));
    // Where the canvas lies, as the window opens: what surrounds it stays the same at any size.
    QVERIFY(program.settled());
    const testing::CanvasArea opened = testing::canvasIn(program.screenshot());
    QVERIFY(!opened.interior.isEmpty());
    const QSize surround = program.size() - opened.interior.size();
    const QSize asked = canvasAsked.isEmpty() ? QSize() : canvasAsked + surround;
    const QSize finalSize = asked.isEmpty() ? FinalSize : asked;
    if (!asked.isEmpty()) {
        program.resize(asked);
        QTRY_COMPARE_WITH_TIMEOUT(program.size(), asked, ActionTimeout);
    }
    Storm storm(program, seed, !asked.isEmpty(), opened.outer.left());
    int runs = 1;
    // E&xit pressed: that run must have ended well too, and another one goes on.
    const auto keepRunning = [&] {
        if (program.running()) {
            return true;
        }
        endedWell(program);
        ++runs;
        if (QTest::currentTestFailed() || !program.start(wrapper(), sanitizerEnvironment())) {
            return false;
        }
        if (!asked.isEmpty()) {
            program.resize(asked);
        }
        return true;
    };
    for (int sent = 0; sent < actions; sent += ChainLength) {
        program.xdotool(storm.chain(program.size()));
        QVERIFY(keepRunning());
    }
    QVERIFY(program.settled());
    QVERIFY(keepRunning());
    qInfo("%d runs of the program", runs);

    // Input stops, at a size where the window lays out its canvas: menus and lists closed,
    // the pointer off the window so that no tooltip covers it.
    program.key("Escape");
    program.key("Escape");
    program.resize(finalSize);
    program.move({0, 0});
    program.xdotool({"mousemove", number(finalSize.width() + 50), number(finalSize.height() + 50)});
    QTRY_COMPARE_WITH_TIMEOUT(program.size(), finalSize, ActionTimeout);
    QVERIFY(program.settled());
    const QString title = program.title();
    const QRect canvas(opened.interior.topLeft(), finalSize - surround);
    const QImage stormed = program.screenshot().copy(canvas);
    // Restoring redraws with the settings as they are.
    program.minimise();
    QTRY_VERIFY_WITH_TIMEOUT(!program.viewable(), ActionTimeout);
    program.restore();
    QTRY_VERIFY_WITH_TIMEOUT(program.viewable(), ActionTimeout);
    QVERIFY(program.settled());
    QCOMPARE(program.title(), title);
    QVERIFY(title.contains("ZORVANTI with Grid Dimensions"));
    const QImage clean = program.screenshot().copy(canvas);
    if (clean != stormed) {
        const QString stormedFile = QDir::temp().filePath("zorvanti-stormed.png");
        const QString cleanFile = QDir::temp().filePath("zorvanti-clean.png");
        stormed.save(stormedFile);
        clean.save(cleanFile);
        QFAIL(qPrintable(QStringLiteral("the canvas after the storm (%1) is not the clean "
                                        "redraw's (%2)")
                             .arg(stormedFile, cleanFile)));
    }

    // Closed in the middle of more input, lists and menus open or not.
    program.xdotool(storm.chain(program.size()));
    program.close();
    endedWell(program);
}

int main(int argc, char* argv[])
{
    // A screen that holds the window at its final size.
    const QSize canvas = environmentSize("ZORVANTI_REALSTORM_CANVAS", {});
    const QSize room = canvas.isEmpty() ? FinalSize : canvas + RoomBesideCanvas;
    return testing::execUnderX<TestRealStorm>(argc, argv, Screen.expandedTo(room + QSize(100, 100)),
                                              ZORVANTI_TESTS_DIR "/openbox-storm.xml");
}

#include "tst_realstorm.moc"
