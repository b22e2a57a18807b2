// SPDX-License-Identifier: MIT
// Seeded storms of user actions on the grid window, in-process. Every action reaches the window
// through its widgets' events, either at once (between redraws) or at one of the redraw's
// event-processing points. After each burst, once input has stopped, the window must show what
// a fresh window with the same settings draws, its title must count the cells of those
// settings, no redraw may have run inside another and Qt must have warned of nothing.
//
// Replay a seed:   ZORVANTI_STORM_SEED=1234 tst_storm
// Soak:            ZORVANTI_STORM_SEEDS=50 ZORVANTI_STORM_ACTIONS=20000 tst_storm

#include "Form1Actions.h"
#include "RandomInput.h"
#include "TestSupport.h"
#include "form/Form1.h"
#include "runtime/EventLoop.h"
#include "runtime/testing/Testing.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

using runtime::testing::widgetOf;

using form::Form1;
using testing::chooseThickness;
using testing::clickArrow;
using testing::clickOption;
using testing::pick;
using testing::Random;
using testing::scrollBar;
using testing::uniform;

namespace {

// CI's storms: a few fixed seeds, a few thousand actions each. The last two once showed a
// window again after it was closed in the middle of being shown. Other seeds run this many.
constexpr int DefaultActions = 2500;
constexpr std::array CiSeeds{20261218u, 7u, 4242u, 1004u, 708541408u};
constexpr std::array CiActions{DefaultActions, DefaultActions, DefaultActions, 4000, 5000};
// Input arrives in bursts of up to this many actions, then stops until all has settled.
constexpr int LongestBurst = 24;
// An action put off to a redraw's event-processing point arrives at most this many points on.
constexpr int LatestPoint = 60;
// The time from one event-processing point to the next, as a long line's drawing takes: event
// processing makes a full pass at every few points.
constexpr std::chrono::microseconds PointTakes{300};
// A failure prints this many of the last actions.
constexpr int ActionsShown = 25;
// An access key clicks its button a moment after the key, well within this many milliseconds.
constexpr int AccessKeyClickWithin = 500;

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// What the offscreen platform says of the features it lacks; anything else Qt prints counts.
bool platformNotice(const QString& message)
{
    return message.startsWith(QLatin1String("This plugin does not support"));
}

QStringList& messages()
{
    static QStringList list;
    return list;
}

QtMessageHandler passOn = nullptr;

void collectMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (platformNotice(message)) {
        return;
    }
    if (type != QtDebugMsg && type != QtInfoMsg) {
        messages() << message;
    } else {
        passOn(type, context, message);
    }
}

QRect thumbOf(QScrollBar* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    option.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                        bar);
}

void wheel(QWidget* widget, int delta)
{
    const QPointF at = widget->rect().center();
    QWheelEvent event(at, widget->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// The keys a user may press on whatever has the focus; none of them closes the window by
// itself, though Space or Return on E&xit does. No letters or digits: the list's type-ahead
// joins keys that come within a moment of each other, so that a seed would not replay the same
// on a faster or slower machine. The real window's storm types them.
struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
const std::vector<Key>& keys()
{
    static const std::vector<Key> table{
        {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right},
        {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down},
        {"Home", Qt::Key_Home},
        {"End", Qt::Key_End},
        {"PageUp", Qt::Key_PageUp},
        {"PageDown", Qt::Key_PageDown},
        {"Space", Qt::Key_Space},
        {"Return", Qt::Key_Return},
        {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier},
        {"Tab", Qt::Key_Tab},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Escape", Qt::Key_Escape},
        {"F4", Qt::Key_F4},
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
    };
    return table;
}

const std::vector<Qt::MouseButton>& buttons()
{
    static const std::vector<Qt::MouseButton> table{
        Qt::LeftButton,   Qt::LeftButton, Qt::RightButton,  Qt::RightButton,
        Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton};
    return table;
}

// A size for the window, around its canvas's left edge and the screen.
QSize windowSize(const Form1& window, Random& random)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    return testing::windowSize(random, widgetOf(window)->size(),
                               {.smallest = 0,
                                .canvasLeft = widgetOf(window.Picture1)->x(),
                                .screen = screen,
                                .largest = {screen.width() * 3 / 2, screen.height() * 3 / 2}});
}

using Perform = std::function<QString(Form1&, Random&)>;
struct Action {
    int weight;
    Perform perform;
};

// Everything a user can do to the window, through its widgets' events.
const std::vector<Action>& actions()
{
    static const std::vector<Action> table{
        {6,
         [](Form1& w, Random& r) {
             const bool right = uniform(r, 0, 1) == 1;
             clickArrow(w, right);
             return QString(right ? "scroll bar: right arrow" : "scroll bar: left arrow");
         }},
        {4,
         [](Form1& w, Random& r) {
             QScrollBar* bar = scrollBar(w);
             const int x = uniform(r, 0, bar->width() - 1);
             QTest::mouseClick(bar, Qt::LeftButton, {}, {x, bar->height() / 2});
             return QStringLiteral("scroll bar: click at %1").arg(x);
         }},
        {2,
         [](Form1& w, Random&) {
             QScrollBar* bar = scrollBar(w);
             QTest::mousePress(bar, Qt::LeftButton, {}, thumbOf(bar).center());
             return QString("scroll bar: press the thumb");
         }},
        {2,
         [](Form1& w, Random& r) {
             QScrollBar* bar = scrollBar(w);
             const int x = uniform(r, -20, bar->width() + 20);
             QTest::mouseMove(bar, {x, bar->height() / 2});
             return QStringLiteral("scroll bar: move to %1").arg(x);
         }},
        {2,
         [](Form1& w, Random& r) {
             QScrollBar* bar = scrollBar(w);
             const int x = uniform(r, 0, bar->width() - 1);
             QTest::mouseRelease(bar, Qt::LeftButton, {}, {x, bar->height() / 2});
             return QStringLiteral("scroll bar: release at %1").arg(x);
         }},
        {2,
         [](Form1& w, Random& r) {
             const int delta = uniform(r, 0, 1) == 1 ? 120 : -120;
             wheel(scrollBar(w), delta);
             return QStringLiteral("scroll bar: wheel %1").arg(delta);
         }},
        {6,
         [](Form1& w, Random& r) {
             const int which = uniform(r, 0, 3);
             runtime::OptionButton& option = which < 2 ? w.Option1[which] : w.Option2[which - 2];
             clickOption(option);
             return QStringLiteral("option %1").arg(option.Caption().c_str());
         }},
        {5,
         [](Form1& w, Random& r) {
             const int thickness = uniform(r, 1, 7);
             const bool take = uniform(r, 0, 4) != 0;
             chooseThickness(w, thickness, take);
             return QStringLiteral("list: %1 %2").arg(take ? "choose" : "leave").arg(thickness);
         }},
        {2,
         [](Form1& w, Random& r) {
             const int delta = uniform(r, 0, 1) == 1 ? 120 : -120;
             wheel(widgetOf(w.Combo1), delta);
             return QStringLiteral("list: wheel %1").arg(delta);
         }},
        {8,
         [](Form1& w, Random& r) {
             const int index = uniform(r, 0, 17);
             const Qt::MouseButton button = pick(r, buttons());
             QWidget* swatch = widgetOf(w.Pic[index]);
             const QPoint at(uniform(r, 0, swatch->width() - 1),
                             uniform(r, 0, swatch->height() - 1));
             switch (uniform(r, 0, 3)) {
             case 0:
                 QTest::mousePress(swatch, button, {}, at);
                 return QStringLiteral("swatch %1: press %2").arg(index).arg(int(button));
             case 1:
                 QTest::mouseDClick(swatch, button, {}, at);
                 return QStringLiteral("swatch %1: double click %2").arg(index).arg(int(button));
             default:
                 QTest::mouseClick(swatch, button, {}, at);
                 return QStringLiteral("swatch %1: click %2").arg(index).arg(int(button));
             }
         }},
        {10,
         [](Form1& w, Random& r) {
             const Key& key = pick(r, keys());
             QWidget* focus = QApplication::focusWidget();
             QWidget* target = focus != nullptr ? focus : widgetOf(w);
             QTest::keyClick(target, key.key, key.modifiers);
             return QStringLiteral("key %1 on %2")
                 .arg(key.name, target->objectName().isEmpty() ? target->metaObject()->className()
                                                               : target->objectName());
         }},
        {3,
         [](Form1& w, Random& r) {
             QWidget* text = widgetOf(w.Text1);
             QTest::mouseClick(text, pick(r, buttons()), {}, text->rect().center());
             return QString("click the spacing's text");
         }},
        {8,
         [](Form1& w, Random& r) {
             const QSize size = windowSize(w, r);
             widgetOf(w)->resize(size);
             return QStringLiteral("resize to %1").arg(sizeText(size));
         }},
        {2,
         [](Form1& w, Random&) {
             widgetOf(w)->setWindowState(Qt::WindowMinimized);
             return QString("minimise");
         }},
        {2,
         [](Form1& w, Random&) {
             widgetOf(w)->setWindowState(Qt::WindowNoState);
             return QString("restore");
         }},
        {1,
         [](Form1& w, Random&) {
             widgetOf(w)->setWindowState(Qt::WindowMaximized);
             return QString("maximise");
         }},
        {1,
         [](Form1& w, Random&) {
             widgetOf(w)->setWindowState(Qt::WindowFullScreen);
             return QString("full screen");
         }},
    };
    return table;
}

// An access key holds its button down for a moment before it clicks. Waiting for that moment
// here keeps what follows independent of the machine's speed; the key may also have gone to
// an open list or an inactive window, and then nothing comes.
void awaitAccessKeyClick(const Form1& window)
{
    QElapsedTimer waited;
    waited.start();
    while (window.isLoaded() && waited.elapsed() < AccessKeyClickWithin) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, AccessKeyClickWithin);
    }
}

// The ways to end, rarer than the rest.
const std::vector<Action>& endings()
{
    static const std::vector<Action> table{
        {1,
         [](Form1& w, Random&) {
             widgetOf(w)->close();
             return QString("close the window");
         }},
        {1,
         [](Form1& w, Random&) {
             QTest::mouseClick(widgetOf(w.Com_Exit), Qt::LeftButton);
             return QString("press E&xit");
         }},
        {1,
         [](Form1& w, Random&) {
             QTest::keyClick(widgetOf(w)->windowHandle(), Qt::Key_X, Qt::AltModifier);
             awaitAccessKeyClick(w);
             return QString("Alt+X");
         }},
    };
    return table;
}
constexpr int EndingOneIn = 400;

// What a window shows, and the settings it shows.
struct State {
    QImage image;
    std::string title;
    std::string text;
    QRect canvas;
    int spacing = 0;
    int thickness = 0;
    bool millimetres = false;
    bool dotted = false;
    runtime::ColorValue lines = 0;
    runtime::ColorValue background = 0;
};

State stateOf(const Form1& window)
{
    return {testing::imageOf(window.Picture1),
            window.Caption(),
            window.Text1.Text(),
            widgetOf(window.Picture1)->geometry(),
            window.HScroll1.Value(),
            window.Picture1.DrawWidth(),
            window.Option1[1].Value(),
            window.Option2[1].Value(),
            window.lineColor(),
            window.Picture1.BackColor()};
}

// A clean redraw: a fresh window given the same canvas and settings, the last one raising the
// redraw that counts.
State cleanRedrawOf(const State& settings)
{
    Form1 fresh;
    fresh.Show();
    fresh.takeGridChoice({.lineColor = settings.lines});
    fresh.Picture1.setBackColor(settings.background);
    widgetOf(fresh)->resize(widgetOf(fresh.Picture1)->x() + settings.canvas.width(),
                            settings.canvas.height());
    fresh.HScroll1.setValue(static_cast<std::int16_t>(settings.spacing));
    fresh.Option1[settings.millimetres ? 1 : 0].setValue(true);
    fresh.Combo1.setListIndex(settings.thickness - 1);
    fresh.Option2[settings.dotted ? 1 : 0].setValue(true);
    return stateOf(fresh);
}

// One seed's storm over as many windows as it closes.
class Storm {
public:
    explicit Storm(unsigned seed)
        : m_seed(seed)
        , m_random(seed)
    {
        runtime::testing::setEventProcessingHook([this] { atEventProcessingPoint(); });
        // Time goes by with the points, not with the machine's speed: a seed makes its full
        // passes at the same points however fast it runs.
        runtime::testing::setEventClock(
            [this] { return std::chrono::steady_clock::time_point() + m_point * PointTakes; });
    }
    // Leaves nothing behind that the next storm would start from: no button held down, no
    // list open.
    ~Storm()
    {
        runtime::testing::setEventProcessingHook({});
        runtime::testing::setEventClock({});
        for (Qt::MouseButton button : buttons()) {
            QTest::mouseRelease(widgetOf(*m_window), button);
        }
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
    }
    Storm(const Storm&) = delete;
    Storm& operator=(const Storm&) = delete;

    // Empty while every invariant holds; otherwise the first that did not, and the actions
    // that led there.
    QString run(int count)
    {
        openWindow();
        while (m_done < count) {
            const int burst = uniform(m_random, 1, LongestBurst);
            for (int i = 0; i < burst && m_done < count; ++i) {
                schedule();
            }
            const QString broken = settle();
            if (!broken.isEmpty()) {
                // Printed apart: a failure message is cut short.
                qInfo("last actions:\n%s", qPrintable(m_log.join('\n')));
                return QStringLiteral("seed %1, after action %2: %3")
                    .arg(m_seed)
                    .arg(m_done)
                    .arg(broken);
            }
            if (!m_window->isLoaded()) {
                openWindow();
            }
        }
        return {};
    }

    int actionsRun() const { return m_done; }
    int eventProcessingPoints() const { return m_point; }
    int windowsOpened() const { return m_windows; }

private:
    struct Due {
        int point;
        int action;
        unsigned seed;
        bool ending;
    };

    void openWindow()
    {
        m_window.reset();
        m_closed.reset();
        m_window = std::make_unique<Form1>();
        ++m_windows;
        // Input may arrive while the window draws itself for the first time on showing.
        for (int early = uniform(m_random, 0, 2); early > 0; --early) {
            schedule(false);
        }
        m_window->Show();
        // Alt+X needs the window active. The offscreen platform activates it at once, unless an
        // early action has opened the list over it; no waiting, so that a seed replays exactly.
        widgetOf(*m_window)->activateWindow();
        QCoreApplication::processEvents();
    }

    // The next action, now or at a later event-processing point.
    void schedule(bool mayBeNow = true)
    {
        ++m_done;
        const bool ending = uniform(m_random, 1, EndingOneIn) == 1;
        const auto& table = ending ? endings() : actions();
        int total = 0;
        for (const Action& action : table) {
            total += action.weight;
        }
        int chosen = uniform(m_random, 1, total);
        int index = 0;
        while (chosen > table[static_cast<std::size_t>(index)].weight) {
            chosen -= table[static_cast<std::size_t>(index)].weight;
            ++index;
        }
        const Due due{m_point + uniform(m_random, 1, LatestPoint), index,
                      static_cast<unsigned>(m_random()), ending};
        if (uniform(m_random, 0, 9) < 6 && mayBeNow) {
            perform(due, "now");
            return;
        }
        const auto later = std::find_if(m_due.begin(), m_due.end(),
                                        [&](const Due& other) { return other.point > due.point; });
        m_due.insert(later, due);
    }

    void atEventProcessingPoint()
    {
        ++m_point;
        if (m_closed) {
            ++m_pointsAfterClosing;
        }
        // A window still loading has not been shown: no user can reach it yet.
        if (m_window->isLoaded() && widgetOf(*m_window)->isHidden()) {
            return;
        }
        while (!m_due.empty() && m_due.front().point <= m_point) {
            const Due due = m_due.front();
            m_due.pop_front();
            perform(due, QStringLiteral("at point %1").arg(m_point));
        }
    }

    void perform(const Due& due, const QString& when)
    {
        Random random(due.seed);
        const auto& table = due.ending ? endings() : actions();
        const bool loaded = m_window->isLoaded();
        const QString what = table[static_cast<std::size_t>(due.action)].perform(*m_window, random);
        m_log << QStringLiteral("  %1 %2").arg(when, what);
        while (m_log.size() > ActionsShown) {
            m_log.removeFirst();
        }
        noteClosing(loaded);
    }

    void noteClosing(bool wasLoaded)
    {
        if (wasLoaded && !m_window->isLoaded() && !m_closed) {
            m_closed = Closed{m_window->redrawsFinished(), m_window->Caption()};
            m_pointsAfterClosing = 0;
        }
    }

    // Input stops: what was put off arrives, then everything pending is processed.
    QString settle()
    {
        while (!m_due.empty()) {
            const Due due = m_due.front();
            m_due.pop_front();
            perform(due, "late");
        }
        const bool loaded = m_window->isLoaded();
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
        }
        noteClosing(loaded);
        return broken();
    }

    QString broken()
    {
        if (!messages().isEmpty()) {
            const QString all = messages().join('\n');
            messages().clear();
            return "Qt warned: " + all;
        }
        if (runtime::testing::deepestEventProcessing() > 1) {
            return "a redraw ran inside another";
        }
        if (m_closed) {
            return closedBroken();
        }
        const State now = stateOf(*m_window);
        const double rows = std::floor(m_window->Picture1.ScaleHeight() / now.spacing);
        const double columns = std::floor(m_window->Picture1.ScaleWidth() / now.spacing);
        if (now.title !=
            testing::expectedTitle(static_cast<int>(rows), static_cast<int>(columns))) {
            return QStringLiteral("the title is \"%1\" for %2 rows and %3 columns")
                .arg(now.title.c_str())
                .arg(rows)
                .arg(columns);
        }
        const State clean = cleanRedrawOf(now);
        // Where the canvas lies does not matter: a window that had no area when it was
        // first shown has left it where it was stored.
        if (clean.canvas.size() != now.canvas.size()) {
            return "a fresh window would not lay out this canvas";
        }
        if (now.title != clean.title || now.text != clean.text) {
            return QStringLiteral("title \"%1\" and text \"%2\" where a clean redraw gives \"%3\" "
                                  "and \"%4\"")
                .arg(now.title.c_str(), now.text.c_str(), clean.title.c_str(), clean.text.c_str());
        }
        if (const QString list = listSelectionBroken(); !list.isEmpty()) {
            return list;
        }
        if (now.image != clean.image) {
            return QStringLiteral("the canvas (%1) differs from a clean redraw's (%2)")
                .arg(sizeText(now.image.size()), sizeText(clean.image.size()));
        }
        return screenBroken(now.image);
    }

    // Closed, the list's entries as assistive technology finds them: the one it shows is
    // selected, and no other.
    QString listSelectionBroken() const
    {
        auto* list = static_cast<QComboBox*>(widgetOf(m_window->Combo1));
        if (list->view()->isVisible()) {
            return {};
        }
        QAccessibleInterface* entries = QAccessible::queryAccessibleInterface(list)->child(0);
        QStringList selected;
        for (int row = 0; row < entries->childCount(); ++row) {
            if (entries->child(row)->state().selected) {
                selected << entries->child(row)->text(QAccessible::Name);
            }
        }
        if (selected != QStringList{list->currentText()}) {
            return QStringLiteral("the list shows %1 but assistive technology finds %2 selected")
                .arg(list->currentText(), selected.join(", "));
        }
        return {};
    }

    // What reached the screen is what the canvas holds, and its border, where the window shows
    // the canvas.
    QString screenBroken(const QImage& image) const
    {
        QWidget* window = widgetOf(*m_window);
        if (!window->isVisible() || window->isMinimized() || image.isNull()) {
            return {};
        }
        const QImage screen = QGuiApplication::primaryScreen()
                                  ->grabWindow(window->winId())
                                  .toImage()
                                  .convertToFormat(image.format());
        return testing::canvasMismatch(
            screen, m_window->Picture1,
            testing::deviceRect(QRect(QPoint(0, 0), window->size()), image.devicePixelRatio()));
    }

    // A closed window stays closed: hidden, no redraw, no title, no event processing.
    QString closedBroken() const
    {
        if (widgetOf(*m_window)->isVisible()) {
            return "the closed window is visible";
        }
        if (runtime::loadedFormCount() != 0) {
            return "a window is still loaded";
        }
        if (m_pointsAfterClosing > 0) {
            return QStringLiteral("the redraw went on for %1 points after closing")
                .arg(m_pointsAfterClosing);
        }
        if (m_window->redrawsFinished() != m_closed->redraws ||
            m_window->Caption() != m_closed->title) {
            return "the closed window was redrawn";
        }
        return {};
    }

    struct Closed {
        int redraws = 0;
        std::string title;
    };

    // Each seed starts from a fresh run-time: what one storm's nesting left is not the next's.
    runtime::testing::Session m_runtime;
    unsigned m_seed = 0;
    Random m_random;
    std::unique_ptr<Form1> m_window;
    std::deque<Due> m_due;
    int m_point = 0;
    int m_done = 0;
    int m_windows = 0;
    std::optional<Closed> m_closed;
    int m_pointsAfterClosing = 0;
    QStringList m_log;
};

int environmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace

class TestStorm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void storm_data();
    void storm();

private:
    int m_actions = 0;
    int m_windows = 0;
    int m_failures = 0;
    int m_seeds = 0;
};

void TestStorm::initTestCase()
{
    passOn = qInstallMessageHandler(collectMessages);
}

void TestStorm::cleanupTestCase()
{
    qInstallMessageHandler(nullptr);
    qInfo("storm: %d seeds, %d actions, %d windows, %d failed", m_seeds, m_actions, m_windows,
          m_failures);
}

void TestStorm::storm_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("actions");

    // A seed of CI's replays with CI's number of actions unless told otherwise.
    const int asked = environmentNumber("ZORVANTI_STORM_ACTIONS", 0);
    for (unsigned seed : testing::stormSeeds("ZORVANTI_STORM", CiSeeds)) {
        const auto ci = std::find(CiSeeds.begin(), CiSeeds.end(), seed);
        const int actions = asked > 0 ? asked
                            : ci != CiSeeds.end()
                                ? CiActions[static_cast<std::size_t>(ci - CiSeeds.begin())]
                                : DefaultActions;
        QTest::addRow("seed %u", seed) << seed << actions;
    }
}

void TestStorm::storm()
{
    QFETCH(unsigned, seed);
    QFETCH(int, actions);
    qInfo("seed %u, %d actions (replay with ZORVANTI_STORM_SEED=%u)", seed, actions, seed);
    ++m_seeds;
    ++m_failures;
    Storm storm(seed);
    const QString broken = storm.run(actions);
    m_actions += storm.actionsRun();
    m_windows += storm.windowsOpened();
    // The same seed gives the same figures, alone or after other storms.
    qInfo("seed %u: %d actions, %d windows, %d event-processing points", seed, storm.actionsRun(),
          storm.windowsOpened(), storm.eventProcessingPoints());
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
    --m_failures;
}

QTEST_MAIN(TestStorm)
#include "tst_storm.moc"
