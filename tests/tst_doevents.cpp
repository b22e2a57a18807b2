// SPDX-License-Identifier: MIT
// DoEvents during a long procedure: a point makes a full pass only once the longest skip has gone
// by on its clock since the last, and that pass handles whatever arrived meanwhile, so nothing
// waits longer. The tests step the clock themselves, point by point, so that what they show is
// the rule and not the machine's speed. Built twice: on the offscreen platform, and in a real X
// session for what the X server sends.

#include "runtime/EventLoop.h"
#include "runtime/testing/Testing.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if ZORVANTI_TEST_X11
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>
#endif

#include <chrono>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// What a session's DoEvents may go without a full pass: well under a frame.
constexpr Clock::duration LongestSkip = 1ms;
// The points a procedure runs through while waiting for what it expects; never reached.
constexpr int PointsAtMost = 1000000;
constexpr auto WaitAtMost = 10s;

// A long procedure's event-processing points, numbered from 1, with a hook at each, on a clock
// of the test's own that moves on by `step` after each point. It records the points that made a
// full pass.
class Points {
public:
    explicit Points(Clock::duration step, std::function<void(int point)> atPoint = {})
        : m_step(step)
    {
        // A pass is a pass of the event dispatcher, whichever one it is.
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                         &m_passes, [this] { m_passing = true; });
        runtime::testing::setEventClock([this] { return m_now; });
        runtime::testing::setEventProcessingHook([this, atPoint] {
            ++m_done;
            if (std::exchange(m_passing, false)) {
                m_passedAt.push_back(m_done);
            }
            if (atPoint) {
                atPoint(m_done);
            }
            m_now += m_step;
        });
    }
    ~Points()
    {
        runtime::testing::setEventProcessingHook({});
        runtime::testing::setEventClock({});
    }
    Points(const Points&) = delete;
    Points& operator=(const Points&) = delete;

    // The point being processed, as an event delivered there sees it.
    int current() const { return m_done + 1; }
    int done() const { return m_done; }
    const QList<int>& passedAt() const { return m_passedAt; }
    // The test's clock at a point.
    Clock::duration at(int point) const { return (point - 1) * m_step; }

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
    Clock::duration m_step;
    Clock::time_point m_now = Clock::time_point() + 1h;
    QObject m_passes;
    bool m_passing = false;
    int m_done = 0;
    QList<int> m_passedAt;
};

// Lets whatever the window's showing set off be handled before the procedure begins.
void settle()
{
    QTest::qWait(20);
    QCoreApplication::processEvents();
}

// Records the point at which something reaches it.
class Witness final : public QWidget {
public:
    explicit Witness(const Points& points)
        : m_points(points)
    {
        resize(120, 80);
    }

    void saw()
    {
        if (m_seenAt == 0) {
            m_seenAt = m_points.current();
        }
    }
    int seenAt() const { return m_seenAt; }

    bool m_expectPaint = false;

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
    void mousePressEvent(QMouseEvent*) override { saw(); }
    void closeEvent(QCloseEvent* event) override
    {
        saw();
        event->ignore();
    }

private:
    const Points& m_points;
    int m_seenAt = 0;
};

// Makes something arrive at the witness, from within a hook.
using Arrival = std::function<void(Witness&)>;

#if ZORVANTI_TEST_X11
xcb_connection_t* connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection(),
        xcb_intern_atom(connection(), 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// A message to the window, as a window manager sends: the X server hands it back.
void sendMessage(const Witness& witness, xcb_atom_t type, std::uint32_t data)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(witness.winId());
    message.type = type;
    message.data.data32[0] = data;
    xcb_send_event(connection(), 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection());
}

// Runs a program to its end, without processing any event meanwhile.
bool run(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The X server's events reach Qt through a thread of its own that reads the connection: when
// that thread has them is unknown, only that they wait for a full pass once it has.
constexpr bool FromTheXServer = false;
#endif
constexpr bool Here = true;

} // namespace

Q_DECLARE_METATYPE(Arrival)

class TestDoEvents : public QObject {
    Q_OBJECT

private slots:
    void init();

    void fullPassOnlyOnceTheLongestSkipIsOver_data();
    void fullPassOnlyOnceTheLongestSkipIsOver();
    void arrivalHandledByTheNextPass_data();
    void arrivalHandledByTheNextPass();
    void postedDuringAPassHandledByTheNext();
    void passesOnTheMonotonicClock();

private:
    runtime::testing::Session m_runtime;
};

void TestDoEvents::init()
{
    // Another test's stray events are not this one's.
    settle();
}

void TestDoEvents::fullPassOnlyOnceTheLongestSkipIsOver_data()
{
    // In tenths of the longest skip.
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("points");
    QTest::addColumn<QList<int>>("passes");
    QTest::newRow("points a tenth of it apart: every tenth point")
        << 1 << 30 << QList<int>{1, 11, 21};
    QTest::newRow("points 0.4 of it apart: the first point at or past it")
        << 4 << 12 << QList<int>{1, 4, 7, 10};
    QTest::newRow("points further apart than it: every point")
        << 20 << 5 << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("a clock that stands still: the first point alone") << 0 << 1000 << QList<int>{1};
}

void TestDoEvents::fullPassOnlyOnceTheLongestSkipIsOver()
{
    QFETCH(int, step);
    QFETCH(int, points);
    QFETCH(QList<int>, passes);
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    settle();
    Points procedure(LongestSkip * step / 10);
    for (int i = 0; i < points; ++i) {
        runtime::DoEvents();
    }
    // The hook runs at every point, pass or not.
    QCOMPARE(procedure.done(), points);
    QCOMPARE(procedure.passedAt(), passes);
}

void TestDoEvents::arrivalHandledByTheNextPass_data()
{
    QTest::addColumn<Arrival>("arrival");
    // Whether the program has it the moment it is sent.
    QTest::addColumn<bool>("known");

    QTest::newRow("an event posted here") << Arrival([](Witness& witness) {
        QCoreApplication::postEvent(&witness, new QEvent(QEvent::User));
    }) << Here;
    QTest::newRow("an event posted from another thread") << Arrival([](Witness& witness) {
        std::thread([&] {
            QCoreApplication::postEvent(&witness, new QEvent(QEvent::User));
        }).join();
    }) << Here;
    QTest::newRow("a close asked for by another thread") << Arrival([](Witness& witness) {
        std::thread([&] {
            QMetaObject::invokeMethod(&witness, &QWidget::close, Qt::QueuedConnection);
        }).join();
    }) << Here;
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
    }) << Here;
    QTest::newRow("a timer started with no interval") << Arrival([](Witness& witness) {
        auto* timer = new QTimer(&witness);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, &witness, [target = &witness] { target->saw(); });
        timer->start(0ms);
    }) << Here;
    QTest::newRow("a timer that falls due") << Arrival([](Witness& witness) {
        constexpr auto Interval = 2ms;
        auto* timer = new QTimer(&witness);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, &witness, [target = &witness] { target->saw(); });
        timer->start(Interval);
        // Due on Qt's clock once a deadline set after it is over, while the procedure draws.
        const QDeadlineTimer due(Interval, Qt::PreciseTimer);
        while (!due.hasExpired()) {
        }
    }) << Here;
    QTest::newRow("a repaint") << Arrival([](Witness& witness) {
        witness.m_expectPaint = true;
        witness.update();
    }) << Here;
    QTest::newRow("data on a socket") << Arrival([](Witness& witness) {
        int ends[2];
        QVERIFY(socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0);
        auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, &witness);
        QObject::connect(notifier, &QSocketNotifier::activated, &witness, [&witness, ends] {
            char byte = 0;
            if (::read(ends[0], &byte, 1) == 1) {
                witness.saw();
            }
        });
        QObject::connect(notifier, &QObject::destroyed, [ends] {
            ::close(ends[0]);
            ::close(ends[1]);
        });
        QCOMPARE(::write(ends[1], "x", 1), 1);
    }) << Here;
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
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
        }) << Here;
    }
#if ZORVANTI_TEST_X11
    QTest::newRow("a message from the X server") << Arrival([](Witness& witness) {
        // Seen as Qt reads it, before any handling.
        constexpr std::uint32_t Mark = 0x5a4f5256;
        struct Filter final : QObject, QAbstractNativeEventFilter {
            Witness& witness;
            explicit Filter(Witness& w)
                : QObject(&w)
                , witness(w)
            {
                qApp->installNativeEventFilter(this);
            }
            ~Filter() override { qApp->removeNativeEventFilter(this); }
            bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
            {
                const auto* event = static_cast<const xcb_generic_event_t*>(message);
                if (type == "xcb_generic_event_t" &&
                    (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                    static_cast<const xcb_client_message_event_t*>(message)->data.data32[0] ==
                        Mark) {
                    witness.saw();
                }
                return false;
            }
        };
        new Filter(witness);
        sendMessage(witness, XCB_ATOM_NOTICE, Mark);
    }) << FromTheXServer;
    QTest::newRow("a close from the window manager") << Arrival([](Witness& witness) {
        sendMessage(witness, atom("WM_PROTOCOLS"), atom("WM_DELETE_WINDOW"));
    }) << FromTheXServer;
    QTest::newRow("a click on the X server") << Arrival([](Witness& witness) {
        // As a user's: through the X server's input, by the XTEST extension.
        const std::string window = std::to_string(witness.winId());
        QVERIFY(
            run({"xdotool", "mousemove", "--sync", "--window", window, "20", "20", "click", "1"}));
    }) << FromTheXServer;
#endif
}

void TestDoEvents::arrivalHandledByTheNextPass()
{
    QFETCH(Arrival, arrival);
    QFETCH(bool, known);
    // Points a tenth of the longest skip apart. Right after a pass, the procedure's second, is
    // the longest wait there is.
    constexpr int Step = 10;
    int arrivedAt = 0;
    std::unique_ptr<Witness> witness;
    Points points(LongestSkip / Step, [&](int point) {
        if (arrivedAt == 0 && point > 1 && points.passedAt().endsWith(point)) {
            arrivedAt = point;
            arrival(*witness);
        }
    });
    witness = std::make_unique<Witness>(points);
    witness->show();
    QVERIFY(QTest::qWaitForWindowExposed(witness.get()));
    settle();
    QVERIFY(points.runUntil([&] { return witness->seenAt() != 0; }));
    const int seenAt = witness->seenAt();
    QVERIFY2(points.passedAt().contains(seenAt),
             qPrintable(QStringLiteral("handled at point %1, which made no pass").arg(seenAt)));
    QCOMPARE_GT(seenAt, arrivedAt);
    if (known) {
        // By the first pass after it, a longest skip later at most.
        const QList<int>& passes = points.passedAt();
        QCOMPARE(passes.indexOf(seenAt), passes.indexOf(arrivedAt) + 1);
        QCOMPARE_LE(points.at(seenAt) - points.at(arrivedAt), LongestSkip);
    }
}

// Posted while a pass delivers another: the next pass handles it.
void TestDoEvents::postedDuringAPassHandledByTheNext()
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
    constexpr int Step = 10;
    std::unique_ptr<Witness> witness;
    Relay relay;
    Points points(LongestSkip / Step, [&](int point) {
        if (point == 1) {
            QCoreApplication::postEvent(&relay, new QEvent(QEvent::User));
        }
    });
    witness = std::make_unique<Witness>(points);
    relay.next = witness.get();
    QVERIFY(points.runUntil([&] { return witness->seenAt() != 0; }));
    // The relay has it at 11 and posts it there; handled there or at 21.
    QCOMPARE_LE(witness->seenAt(), 1 + 2 * Step);
}

// The session's own clock, the monotonic one: passes a longest skip apart at least, however long
// the points take, and socket data handled while the procedure goes on.
void TestDoEvents::passesOnTheMonotonicClock()
{
    constexpr int Passes = 5;
    Clock::time_point lastRead;
    QList<Clock::time_point> passes;
    runtime::testing::setEventClock([&] { return lastRead = Clock::now(); });
    const QObject counting;
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &counting,
            [&] { passes.push_back(lastRead); });
    int ends[2];
    QVERIFY(socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0);
    bool read = false;
    {
        QSocketNotifier notifier(ends[0], QSocketNotifier::Read);
        connect(&notifier, &QSocketNotifier::activated, this, [&] {
            char byte = 0;
            read = ::read(ends[0], &byte, 1) == 1;
        });
        int point = 0;
        runtime::testing::setEventProcessingHook([&] {
            if (++point == 2) {
                QCOMPARE(::write(ends[1], "x", 1), 1);
            }
        });
        const auto end = Clock::now() + WaitAtMost;
        while ((!read || passes.size() < Passes) && Clock::now() < end) {
            runtime::DoEvents();
        }
        runtime::testing::setEventProcessingHook({});
    }
    runtime::testing::setEventClock({});
    ::close(ends[0]);
    ::close(ends[1]);
    QVERIFY(read);
    QCOMPARE_GE(passes.size(), Passes);
    for (qsizetype i = 1; i < passes.size(); ++i) {
        QCOMPARE_GE(passes[i] - passes[i - 1], LongestSkip);
    }
}

QTEST_MAIN(TestDoEvents)
#include "tst_doevents.moc"
