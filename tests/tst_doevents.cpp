// SPDX-License-Identifier: MIT
// DoEvents during a long procedure: whatever arrives between two event-processing points is
// handled at the next one, as a full pass at every point would handle it; a point with nothing
// pending makes no pass; what the pending check cannot see waits no longer than the longest
// skip. Built twice: with the check as the build found it, and with the check as a build
// without Qt's private headers has it, where every point makes a full pass.

#include "runtime/EventLoop.h"
#include "runtime/testing/Testing.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if ZORVANTI_TEST_X11
#include <xcb/xcb.h>
#endif
#if ZORVANTI_TEST_QPA
#include <qpa/qwindowsysteminterface.h>
#endif

#include <chrono>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Long enough that no test here lasts it: only the pending check ends a skip.
constexpr auto NoBackstop = std::chrono::microseconds(std::chrono::hours(1));
// Points a procedure runs through while waiting for what it expects; never reached.
constexpr int PointsAtMost = 1000000;
constexpr auto WaitAtMost = 10s;

// A long procedure's event-processing points, numbered from 1, with a hook at each.
class Points {
public:
    explicit Points(std::function<void(int point)> atPoint)
    {
        runtime::testing::setEventProcessingHook([this, atPoint] { atPoint(++m_done); });
    }
    ~Points() { runtime::testing::setEventProcessingHook({}); }
    Points(const Points&) = delete;
    Points& operator=(const Points&) = delete;

    // The point being processed, as an event delivered there sees it.
    int current() const { return m_done + 1; }
    int done() const { return m_done; }

    // Until `done` holds, or far too long.
    bool runUntil(const std::function<bool()>& done)
    {
        const auto end = Clock::now() + WaitAtMost;
        while (!done() && m_done < PointsAtMost && Clock::now() < end) {
            runtime::DoEvents();
        }
        return done();
    }

private:
    int m_done = 0;
};

// Lets whatever the window's showing set off be handled, and the check learn the timers: where
// the check can tell, until it finds nothing pending, however slow the machine.
void settle()
{
    QTest::qWait(20);
    if (runtime::testing::canTellWhetherEventsArePending()) {
        const auto quiet = [] {
            QCoreApplication::processEvents();
            return !runtime::testing::eventsMayBePending();
        };
        const auto waitAtMost = std::chrono::milliseconds(WaitAtMost);
        QVERIFY2(QTest::qWaitFor(quiet, static_cast<int>(waitAtMost.count())),
                 "events kept coming");
    }
    for (int i = 0; i < 3; ++i) {
        runtime::DoEvents();
    }
}

// Records the point at which something reaches it.
class Witness final : public QWidget {
public:
    explicit Witness(const Points& points)
        : m_points(points)
    {
        resize(120, 80);
    }

    void saw() { m_seenAt = m_points.current(); }
    int seenAt() const { return m_seenAt; }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User) {
            saw();
        }
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        if (m_expectPaint) {
            saw();
        }
    }

public:
    bool m_expectPaint = false;

private:
    const Points& m_points;
    int m_seenAt = 0;
};

// Makes something arrive at the witness, from within a hook.
using Arrival = std::function<void(Witness&)>;

} // namespace

Q_DECLARE_METATYPE(Arrival)

class TestDoEvents : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void handledAtTheNextPoint_data();
    void handledAtTheNextPoint();
    void postedDuringAPassHandledAtTheNextPoint();
    void timerHandledAtTheFirstPointItIsDue_data();
    void timerHandledAtTheFirstPointItIsDue();
    void nothingPendingMakesNoPass();
    void unseenSourcesWaitNoLongerThanTheLongestSkip();
#if ZORVANTI_TEST_X11
    void eventFromTheXServerHandledAtTheNextPoint();
#endif

private:
    runtime::testing::Session m_runtime;
};

void TestDoEvents::initTestCase()
{
    // Not silently the one or the other.
    QCOMPARE(runtime::testing::canTellWhetherEventsArePending(), bool(ZORVANTI_EXPECT_SKIPPING));
}

void TestDoEvents::init()
{
    runtime::testing::setLongestSkip(NoBackstop);
}

void TestDoEvents::handledAtTheNextPoint_data()
{
    QTest::addColumn<Arrival>("arrival");

    QTest::newRow("an event posted here") << Arrival(
        [](Witness& witness) { QCoreApplication::postEvent(&witness, new QEvent(QEvent::User)); });
    QTest::newRow("an event posted from another thread") << Arrival([](Witness& witness) {
        std::thread([&] {
            QCoreApplication::postEvent(&witness, new QEvent(QEvent::User));
        }).join();
    });
    QTest::newRow("a deferred delete from a reaction") << Arrival([](Witness& witness) {
        // Asked for from within an event's handling, as a procedure's is: one asked for from no
        // handler at all waits for an event loop to return.
        struct Reaction final : QObject {
            QObject* doomed = new QObject;
            bool event(QEvent* event) override
            {
                if (event->type() == QEvent::User) {
                    doomed->deleteLater();
                }
                return QObject::event(event);
            }
        };
        auto* reaction = new Reaction;
        reaction->setParent(&witness);
        QObject::connect(reaction->doomed, &QObject::destroyed, &witness,
                         [target = &witness] { target->saw(); });
        QEvent user(QEvent::User);
        QCoreApplication::sendEvent(reaction, &user);
    });
    QTest::newRow("a timer started with no interval") << Arrival([](Witness& witness) {
        auto* timer = new QTimer(&witness);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, &witness, [target = &witness] { target->saw(); });
        timer->start(0ms);
    });
    QTest::newRow("a repaint") << Arrival([](Witness& witness) {
        witness.m_expectPaint = true;
        witness.update();
    });
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        return; // an X server reports the move when it has made it
    }
#if ZORVANTI_TEST_QPA
    // As a platform that reads input in a thread of its own queues it.
    QTest::newRow("input left queued by a pass that excluded it") << Arrival([](Witness& witness) {
        struct Clicked final : QObject {
            Witness* witness;
            explicit Clicked(Witness& w)
                : QObject(&w)
                , witness(&w)
            {
            }
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::MouseButtonPress) {
                    witness->saw();
                }
                return false;
            }
        };
        witness.installEventFilter(new Clicked(witness));
        const QPointF at(10, 10);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            witness.windowHandle(), at, witness.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
            QEvent::MouseButtonPress);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
#endif
    QTest::newRow("a move the window system reports") << Arrival([](Witness& witness) {
        struct Moved final : QObject {
            Witness& witness;
            explicit Moved(Witness& w)
                : QObject(&w)
                , witness(w)
            {
            }
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Move) {
                    witness.saw();
                }
                return false;
            }
        };
        witness.windowHandle()->installEventFilter(new Moved(witness));
        witness.windowHandle()->setPosition(witness.windowHandle()->position() + QPoint(7, 3));
    });
}

void TestDoEvents::handledAtTheNextPoint()
{
    QFETCH(Arrival, arrival);
    constexpr int ArrivesAt = 5;
    std::unique_ptr<Witness> witness;
    Points points([&](int point) {
        if (point == ArrivesAt) {
            arrival(*witness);
        }
    });
    witness = std::make_unique<Witness>(points);
    witness->show();
    QVERIFY(QTest::qWaitForWindowExposed(witness.get()));
    settle();
    QVERIFY(points.runUntil([&] { return witness->seenAt() != 0; }));
    QCOMPARE(witness->seenAt(), ArrivesAt + 1);
}

// Posted while a pass delivers another: after that pass has taken the dispatcher's wake-up.
void TestDoEvents::postedDuringAPassHandledAtTheNextPoint()
{
    struct Relay final : QObject {
        QObject* next = nullptr;
        bool event(QEvent* event) override
        {
            if (event->type() == QEvent::User) {
                QCoreApplication::postEvent(next, new QEvent(QEvent::User));
            }
            return QObject::event(event);
        }
    };
    std::unique_ptr<Witness> witness;
    Relay relay;
    Points points([&](int point) {
        if (point == 1) {
            QCoreApplication::postEvent(&relay, new QEvent(QEvent::User));
        }
    });
    witness = std::make_unique<Witness>(points);
    relay.next = witness.get();
    settle();
    QVERIFY(points.runUntil([&] { return witness->seenAt() != 0; }));
    // Posted at point 2, handled there or at the next.
    QCOMPARE_LE(witness->seenAt(), 3);
}

void TestDoEvents::timerHandledAtTheFirstPointItIsDue_data()
{
    QTest::addColumn<int>("interval");
    QTest::newRow("due soon: the clock is read at every point") << 2;
    QTest::newRow("due later: the dispatcher is woken before") << 30;
}

void TestDoEvents::timerHandledAtTheFirstPointItIsDue()
{
    QFETCH(int, interval);
    constexpr auto Spacing = 100us;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(std::chrono::milliseconds(interval));
    Clock::time_point latestDue = Clock::time_point::max();
    std::vector<Clock::time_point> reached{Clock::now()};
    int firedAt = 0;
    Points points([&](int point) {
        reached.push_back(Clock::now());
        if (point == 1) {
            timer.start();
            latestDue = Clock::now() + std::chrono::milliseconds(interval);
        }
        // Points a little apart, as lines are.
        const auto next = reached.back() + Spacing;
        while (Clock::now() < next) {
        }
    });
    connect(&timer, &QTimer::timeout, this, [&] { firedAt = points.current(); });
    settle();
    QVERIFY(points.runUntil([&] { return firedAt != 0; }));
    // A point that began after the timer was surely due fired it at the latest. The timer may
    // also fire before any point began so late, when `latestDue` was taken a while after it
    // started.
    int firstAfterDue = 0;
    while (static_cast<std::size_t>(firstAfterDue) < reached.size() &&
           reached[static_cast<std::size_t>(firstAfterDue)] < latestDue) {
        ++firstAfterDue;
    }
    QVERIFY2(
        firedAt <= firstAfterDue + 1,
        qPrintable(QStringLiteral("fired at point %1 of %2").arg(firedAt).arg(firstAfterDue + 1)));
}

void TestDoEvents::nothingPendingMakesNoPass()
{
    constexpr int Quiet = 1000;
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    settle();
    int passes = 0;
    const QObject counting;
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &counting,
            [&] { ++passes; });
    int hooked = 0;
    Points points([&](int) { ++hooked; });
    for (int i = 0; i < Quiet; ++i) {
        runtime::DoEvents();
    }
    QCOMPARE(hooked, Quiet);
    QCOMPARE(passes, ZORVANTI_EXPECT_SKIPPING ? 0 : Quiet);
}

void TestDoEvents::unseenSourcesWaitNoLongerThanTheLongestSkip()
{
    runtime::testing::setLongestSkip(1ms);
    int ends[2];
    QVERIFY(socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0);
    bool read = false;
    {
        QSocketNotifier notifier(ends[0], QSocketNotifier::Read);
        connect(&notifier, &QSocketNotifier::activated, this, [&] {
            char byte = 0;
            read = ::read(ends[0], &byte, 1) == 1;
        });
        settle();
        Points points([&](int point) {
            if (point == 1) {
                QCOMPARE(::write(ends[1], "x", 1), 1);
            }
        });
        QVERIFY(points.runUntil([&] { return read; }));
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

#if ZORVANTI_TEST_X11
// The X server's events reach the program through a reader thread, which wakes the dispatcher.
void TestDoEvents::eventFromTheXServerHandledAtTheNextPoint()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(x11 != nullptr);
    xcb_connection_t* connection = x11->connection();
    // A message to the window, as a window manager sends: the X server hands it back.
    constexpr std::uint32_t Mark = 0x5a4f5256;
    struct Filter final : QAbstractNativeEventFilter {
        std::function<void()> seen;
        bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
        {
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            if (type == "xcb_generic_event_t" &&
                (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                static_cast<const xcb_client_message_event_t*>(message)->data.data32[0] == Mark) {
                seen();
            }
            return false;
        }
    } filter;
    std::unique_ptr<Witness> witness;
    int sentAt = 0;
    int arrivedBy = 0;
    Points points([&](int point) {
        if (point != 5) {
            return;
        }
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = static_cast<xcb_window_t>(witness->winId());
        message.type = XCB_ATOM_NOTICE;
        message.data.data32[0] = Mark;
        xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        sentAt = point;
        // Until the reader thread has it, while the procedure would be drawing.
        const auto end = Clock::now() + WaitAtMost;
        while (!runtime::testing::eventsMayBePending() && Clock::now() < end) {
            std::this_thread::sleep_for(100us);
        }
        arrivedBy = point;
    });
    witness = std::make_unique<Witness>(points);
    filter.seen = [&] { witness->saw(); };
    qApp->installNativeEventFilter(&filter);
    witness->show();
    QVERIFY(QTest::qWaitForWindowExposed(witness.get()));
    settle();
    QVERIFY(points.runUntil([&] { return witness->seenAt() != 0; }));
    qApp->removeNativeEventFilter(&filter);
    QCOMPARE(sentAt, 5);
    if (!runtime::testing::canTellWhetherEventsArePending()) {
        return; // every point is a full pass, and when the reader had it is unknown
    }
    QCOMPARE(witness->seenAt(), arrivedBy + 1);
}
#endif

QTEST_MAIN(TestDoEvents)
#include "tst_doevents.moc"
