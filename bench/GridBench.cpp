// SPDX-License-Identifier: MIT
// Times the window's redraw against two references on the same canvas: filling it once (the
// memory's limit) and a plain painter redraw (what an ordinary Qt program does); one
// event-processing point with nothing pending against a bare system call; then the time from a
// setting change to the finished picture on a real screen, under a private X server, against a
// memset of the canvas.
//
//   build/release/bench/zorvanti-bench [--start-up-also=OTHER/BUILD/app/zorvanti ...]

#include "MinimalWindow.h"
#include "PlainRedraw.h"
#include "RedrawCases.h"
#include "form/Form1.h"
#include "runtime/EventLoop.h"
#include "runtime/testing/Testing.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

using runtime::testing::widgetOf;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Repetitions = 5;
constexpr int OnScreenRounds = 30;
constexpr int StartUpRounds = 15;
constexpr int SwatchForRedraw = 7;
// Enough for the parts of the largest picture's paint.
constexpr int RepaintPasses = 8;

struct Case {
    RedrawCase redraw;
    int ratio;

    std::string tail() const
    {
        return canvasTail() + redraw.name().substr(redraw.name().find('/'));
    }
    std::string canvasTail() const
    {
        return std::to_string(redraw.canvas.width()) + "x" +
               std::to_string(redraw.canvas.height()) + "/dpr" + std::to_string(ratio);
    }
};

std::map<int, std::unique_ptr<form::Form1>> windows; // one per device pixel ratio

double secondsOf(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// Sets the window to the case: its canvas size, spacing, thickness and style.
form::Form1& prepare(const Case& c)
{
    form::Form1& window = *windows.at(c.ratio);
    setUp(window, c.redraw);
    QCoreApplication::processEvents();
    return window;
}

// A middle press on a swatch changes nothing but redraws: the whole reaction, as the user
// causes it.
void pressForRedraw(form::Form1& window, Qt::MouseButton button, int swatch)
{
    const QPointF inside(4, 4);
    QMouseEvent press(QEvent::MouseButtonPress, inside, inside, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widgetOf(window.Pic[swatch]), &press);
}

// The finished picture: the canvas defers what it can, and a paint would finish the rest.
const QImage& finishedPicture(form::Form1& window)
{
    return runtime::testing::pictureOf(window.Picture1);
}

void redraw(benchmark::State& state, const Case& c)
{
    form::Form1& window = prepare(c);
    for (auto _ : state) {
        const auto start = Clock::now();
        pressForRedraw(window, Qt::MiddleButton, SwatchForRedraw);
        benchmark::DoNotOptimize(finishedPicture(window).constBits());
        state.SetIterationTime(secondsOf(Clock::now() - start));
        // The repaint it asked for, outside the measurement: a huge picture in parts, a pass
        // each.
        for (int pass = 0; pass < RepaintPasses; ++pass) {
            QCoreApplication::processEvents();
        }
    }
}

void fill(benchmark::State& state, const Case& c)
{
    QImage image = canvasImage({c.redraw.canvas, qreal(c.ratio)});
    // Memory the system hands out is mapped at its first touch; that is no part of a fill.
    image.fill(0u);
    QRgb pixel = 0xFFFFFFFF;
    for (auto _ : state) {
        const auto start = Clock::now();
        image.fill(pixel);
        benchmark::ClobberMemory();
        state.SetIterationTime(secondsOf(Clock::now() - start));
        pixel ^= 0x00FFFFFF;
    }
}

void drawLine(benchmark::State& state, const Case& c)
{
    const PlainGrid grid = plainGrid(c.redraw, c.ratio);
    QImage image = canvasImage(grid);
    image.fill(0u);
    for (auto _ : state) {
        const auto start = Clock::now();
        std::string title = plainRedraw(image, grid);
        benchmark::DoNotOptimize(title);
        state.SetIterationTime(secondsOf(Clock::now() - start));
    }
}

// What a redraw pays at each of its event-processing points while the user does nothing.
void eventProcessingPoint(benchmark::State& state)
{
    QCoreApplication::processEvents();
    for (auto _ : state) {
        benchmark::DoNotOptimize(runtime::DoEvents());
    }
}

// What every full pass pays at least: one system call, the cheapest there is.
void systemCall(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(getppid());
    }
}

void fullPass(benchmark::State& state)
{
    for (auto _ : state) {
        QCoreApplication::processEvents();
    }
}

// Keeps the medians, for the table at the end.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double median(const std::string& name) const
    {
        const auto found = m_medians.find(name);
        return found == m_medians.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> m_medians;
};

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (int ratio : {1, 2}) {
        for (const RedrawCase& redraw : redrawCases()) {
            all.push_back({redraw, ratio});
        }
    }
    return all;
}

void registerAll()
{
    struct Single {
        const char* name;
        void (*function)(benchmark::State&);
    };
    for (const Single& single :
         {Single{"point/nothing-pending", eventProcessingPoint},
          Single{"syscall/getppid", systemCall}, Single{"point/full-pass", fullPass}}) {
        benchmark::RegisterBenchmark(single.name, single.function)
            ->Unit(benchmark::kNanosecond)
            ->Repetitions(Repetitions)
            ->ReportAggregatesOnly(true)
            ->MinTime(0.05);
    }
    const auto configure = [](benchmark::internal::Benchmark* b) {
        b->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(Repetitions)
            ->ReportAggregatesOnly(true)
            ->MinTime(0.05);
    };
    std::map<std::string, bool> filled;
    for (const Case& c : cases()) {
        if (!filled[c.canvasTail()]) {
            filled[c.canvasTail()] = true;
            configure(benchmark::RegisterBenchmark(("fill/" + c.canvasTail()).c_str(), fill, c));
        }
        configure(benchmark::RegisterBenchmark(("redraw/" + c.tail()).c_str(), redraw, c));
        configure(benchmark::RegisterBenchmark(("drawLine/" + c.tail()).c_str(), drawLine, c));
    }
}

void printTable(const MedianCollector& medians)
{
    const auto number = [](double value, const char* format) {
        char text[32] = "-";
        if (value > 0.0) {
            std::snprintf(text, sizeof text, format, value);
        }
        return std::string(text);
    };
    std::printf("\nMedians in milliseconds, %d repetitions each\n", Repetitions);
    std::printf("%-10s %4s %7s %-10s %9s %9s %10s %12s %16s\n", "canvas", "dpr", "spacing", "pen",
                "redraw", "fill", "drawLine", "redraw/fill", "drawLine/redraw");
    for (const Case& c : cases()) {
        const double redrawn = medians.median("redraw/" + c.tail());
        const double filled = medians.median("fill/" + c.canvasTail());
        const double painted = medians.median("drawLine/" + c.tail());
        if (redrawn == 0.0 && painted == 0.0) {
            continue; // filtered out
        }
        std::printf("%4dx%-5d %4d %7d %-10s %9s %9s %10s %12s %16s\n", c.redraw.canvas.width(),
                    c.redraw.canvas.height(), c.ratio, c.redraw.spacing, c.redraw.pen.name,
                    number(redrawn, "%.3f").c_str(), number(filled, "%.3f").c_str(),
                    number(painted, "%.3f").c_str(),
                    number(filled > 0 ? redrawn / filled : 0, "%.2fx").c_str(),
                    number(redrawn > 0 ? painted / redrawn : 0, "%.1fx").c_str());
    }
    const double point = medians.median("point/nothing-pending");
    const double call = medians.median("syscall/getppid");
    if (point > 0 && call > 0) {
        std::printf(
            "\nEvent-processing point with nothing pending: %.1f ns, %.3fx getppid (%.1f ns);"
            " a full pass, made once a millisecond has gone by: %.1f ns\n",
            point, point / call, call, medians.median("point/full-pass"));
    }
}

// Two screens of the offscreen platform, one at each device pixel ratio. The ratio is each
// screen's scale factor (QT_SCREEN_SCALE_FACTORS), which every Qt applies to the windows on it;
// the platform's own per-screen "dpr" no longer reaches windows since Qt 6.6.
QString screensFile(const QTemporaryDir& folder)
{
    const QString path = folder.filePath("screens.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    file.write(R"({"screens": [
        {"name": "one", "x": 0, "y": 0, "width": 4096, "height": 2400, "logicalDpi": 96, "dpr": 1},
        {"name": "two", "x": 4096, "y": 0, "width": 4096, "height": 2400, "logicalDpi": 96, "dpr": 1}]})");
    return path;
}

// ---- On a real screen ----------------------------------------------------------------------

// In the child process, on the X server the parent started: from a right press on a swatch
// to the moment the screen shows the canvas in the new line colour, spacing 1 on 3840 x 2160.
int measureOnScreen()
{
    const Case c{{{3840, 2160}, 1, {"w1-solid", 1, false}}, 1};
    form::Form1& window = prepare(c);
    widgetOf(window)->move(0, 0);
    QScreen* screen = QGuiApplication::primaryScreen();
    const WId canvas = widgetOf(window.Picture1)->winId();
    const auto shows = [&](QRgb color) {
        return screen->grabWindow(canvas, 100, 100, 1, 1).toImage().pixel(0, 0) == color;
    };
    xcb_connection_t* connection =
        qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    // A round trip: the server has done what the program sent it before.
    const auto serverDone = [connection] {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    };
    const QRgb colors[] = {qRgb(0, 0, 0), qRgb(0, 0, 128)};
    const int swatches[] = {12, 13};
    std::vector<double> rounds;
    for (int round = 0; round < OnScreenRounds; ++round) {
        const int which = round % 2;
        const auto start = Clock::now();
        pressForRedraw(window, Qt::RightButton, swatches[which]);
        // The time the picture was there, not the time the look at it took.
        Clock::time_point done;
        do {
            QCoreApplication::processEvents();
            serverDone();
            done = Clock::now();
        } while (!shows(colors[which]));
        rounds.push_back(secondsOf(done - start) * 1000.0);
    }
    std::sort(rounds.begin(), rounds.end());
    // The same bytes once through the memory, in the same run: the ratio travels between
    // machines where milliseconds do not.
    std::vector<std::uint32_t> canvasBytes(static_cast<std::size_t>(3840) * 2160, 1u);
    std::vector<double> memsets;
    for (int round = 0; round < OnScreenRounds; ++round) {
        const auto start = Clock::now();
        std::memset(canvasBytes.data(), round, canvasBytes.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
        memsets.push_back(secondsOf(Clock::now() - start) * 1000.0);
    }
    std::sort(memsets.begin(), memsets.end());
    const double median = rounds[rounds.size() / 2];
    const double memsetMedian = memsets[memsets.size() / 2];
    std::printf("on-screen %zu rounds: median %.2f ms, fastest %.2f ms, slowest %.2f ms\n",
                rounds.size(), median, rounds.front(), rounds.back());
    std::printf("memset of the canvas's %.1f MB: median %.2f ms; on-screen / memset %.2fx\n",
                canvasBytes.size() * sizeof(std::uint32_t) / 1e6, memsetMedian,
                median / memsetMedian);
    return 0;
}

// A private X server; the display it picked, or nothing.
QString startServer(QProcess& server, const char* screenSize)
{
    server.start("Xvfb",
                 {"-displayfd", "1", "-screen", "0", screenSize, "-dpi", "96", "-nolisten", "tcp"});
    QByteArray display;
    while (server.waitForStarted() && !display.contains('\n') && server.waitForReadyRead(10000)) {
        display += server.readAllStandardOutput();
    }
    return display.trimmed().isEmpty() ? QString() : ":" + QString::fromLatin1(display.trimmed());
}

QProcessEnvironment onDisplay(const QString& display, const QTemporaryDir& runtimeDir)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.remove("QT_SCREEN_SCALE_FACTORS");
    environment.insert("XDG_RUNTIME_DIR", runtimeDir.path());
    environment.insert("LC_ALL", "C.UTF-8");
    return environment;
}

// In the parent: a private X server, and this program again on it.
void onScreen(const char* self)
{
    QProcess server;
    const QString display = startServer(server, "4096x2400x24");
    if (display.isEmpty()) {
        std::printf("\non-screen: skipped, no Xvfb to run on\n");
        return;
    }
    QTemporaryDir runtimeDir;
    QProcess child;
    child.setProcessEnvironment(onDisplay(display, runtimeDir));
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    std::printf("\nFrom a setting change to the picture on screen (Xvfb), 3840x2160, spacing 1:\n");
    std::fflush(stdout);
    child.start(QString::fromLocal8Bit(self), {"--on-screen"});
    child.waitForFinished(120000);
    server.terminate();
    server.waitForFinished();
}

// ---- Start-up ------------------------------------------------------------------------------

// A pixel of a program's window, in its client area, and the colour it has once the program has
// shown what it shows first.
struct Probe {
    int x;
    int y;
    QRgb color;
};

std::uint32_t pixelOf(xcb_connection_t* connection, xcb_window_t window, const Probe& probe)
{
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                          static_cast<std::int16_t>(probe.x),
                                          static_cast<std::int16_t>(probe.y), 1, 1, ~0u),
                            nullptr);
    std::uint32_t pixel = 0;
    if (image != nullptr && xcb_get_image_data_length(image) >= 4) {
        std::memcpy(&pixel, xcb_get_image_data(image), sizeof pixel);
    }
    std::free(image);
    return pixel & 0xFFFFFFu;
}

struct Launch {
    double milliseconds = -1;
    QSize size;
};

// From starting the program to the moment its window shows every probe's colour on the server.
Launch launch(xcb_connection_t* connection, const QProcessEnvironment& environment,
              const QString& program, const QStringList& arguments,
              const std::vector<Probe>& probes)
{
    constexpr auto Longest = std::chrono::seconds(20);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = Clock::now();
    process.start(program, arguments);
    xcb_window_t window = 0;
    while (window == 0 && Clock::now() - start < Longest) {
        xcb_generic_event_t* event = xcb_wait_for_event(connection);
        if (event != nullptr && (event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
        }
        std::free(event);
    }
    Launch result;
    while (window != 0 && Clock::now() - start < Longest) {
        if (std::all_of(probes.begin(), probes.end(), [&](const Probe& probe) {
                return pixelOf(connection, window, probe) == (probe.color & 0xFFFFFFu);
            })) {
            result.milliseconds = secondsOf(Clock::now() - start) * 1000.0;
            break;
        }
    }
    if (window != 0) {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        if (geometry != nullptr) {
            result.size = {geometry->width, geometry->height};
        }
        std::free(geometry);
    }
    process.kill();
    process.waitForFinished();
    // The unmapping and destruction it leaves behind.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        std::free(event);
    }
    return result;
}

// From launch to the finished first grid, against a Qt Widgets program that shows one window of
// the same size and does nothing else; other builds of the program, if given, in the same rounds.
void startUp(const std::vector<QString>& programs, const char* minimal)
{
    QProcess server;
    const QString display = startServer(server, "1920x1200x24");
    xcb_connection_t* connection =
        display.isEmpty() ? nullptr : xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
        std::printf("\nstart-up: skipped, no Xvfb to run on\n");
        return;
    }
    xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t mapping = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root->root, XCB_CW_EVENT_MASK, &mapping);
    xcb_flush(connection);
    QTemporaryDir runtimeDir;
    const QProcessEnvironment environment = onDisplay(display, runtimeDir);
    // The grid's line at the canvas's corner and the background inside its first cell.
    const std::vector<Probe> grid{{121, 1, qRgb(155, 155, 155)}, {131, 11, qRgb(255, 255, 255)}};
    const std::vector<Probe> window{{10, 10, MinimalWindowColor}};
    std::vector<std::vector<double>> fulls(programs.size());
    std::vector<double> minimals;
    std::vector<double> captioned;
    QSize size;
    for (int round = 0; round < StartUpRounds; ++round) {
        for (std::size_t which = 0; which < programs.size(); ++which) {
            const Launch full = launch(connection, environment, programs[which], {}, grid);
            if (which == 0) {
                size = full.size;
            }
            fulls[which].push_back(full.milliseconds);
        }
        const QStringList sized{QString::number(size.width()), QString::number(size.height())};
        minimals.push_back(
            launch(connection, environment, QString::fromLocal8Bit(minimal), sized, window)
                .milliseconds);
        captioned.push_back(launch(connection, environment, QString::fromLocal8Bit(minimal),
                                   sized + QStringList{"Grid Size"}, window)
                                .milliseconds);
    }
    xcb_disconnect(connection);
    server.terminate();
    server.waitForFinished();
    const auto median = [](std::vector<double>& times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    const double full = median(fulls[0]);
    const double bare = median(minimals);
    const double withText = median(captioned);
    std::printf("\nFrom launch to the finished first grid (Xvfb), %d rounds, window %dx%d:\n",
                StartUpRounds, size.width(), size.height());
    std::printf("start-up: median %.1f ms; a minimal Qt Widgets window %.1f ms; ratio %.2fx\n",
                full, bare, full / bare);
    std::printf("the same window with one caption %.1f ms; ratio %.2fx\n", withText,
                full / withText);
    for (std::size_t which = 1; which < programs.size(); ++which) {
        const double other = median(fulls[which]);
        std::printf("start-up of %s: median %.1f ms; ratio %.2fx; this build / it %.2fx\n",
                    qPrintable(programs[which]), other, other / bare, full / other);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const bool childOnScreen = argc > 1 && std::string(argv[1]) == "--on-screen";
    QTemporaryDir folder;
    if (!childOnScreen) {
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screensFile(folder)).toLocal8Bit());
        qputenv("QT_SCREEN_SCALE_FACTORS", "one=1;two=2");
    }
    runtime::testing::chooseEventDispatcher();
    QApplication application(argc, argv);
    const runtime::testing::Session session;
    for (QScreen* screen : QGuiApplication::screens()) {
        const int ratio = qRound(screen->devicePixelRatio());
        if (windows.count(ratio) != 0) {
            continue;
        }
        auto window = std::make_unique<form::Form1>();
        widgetOf(*window)->setScreen(screen);
        widgetOf(*window)->move(screen->geometry().topLeft());
        window->Show();
        windows[ratio] = std::move(window);
    }
    if (childOnScreen) {
        const int status = measureOnScreen();
        windows.clear();
        return status;
    }
    benchmark::Initialize(&argc, argv);
    // --start-up-also=PROGRAM: another build's program, started in the same rounds.
    std::vector<QString> programs{QString::fromLocal8Bit(ZORVANTI_PROGRAM)};
    const std::string also = "--start-up-also=";
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).starts_with(also)) {
            programs.push_back(QString::fromLocal8Bit(argv[i] + also.size()));
        }
    }
    registerAll();
    MedianCollector medians;
    benchmark::RunSpecifiedBenchmarks(&medians);
    printTable(medians);
    onScreen(argv[0]);
    startUp(programs, ZORVANTI_MINIMAL_WINDOW);
    benchmark::Shutdown();
    // The windows go before the application does.
    windows.clear();
    return 0;
}
