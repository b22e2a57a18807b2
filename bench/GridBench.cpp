// SPDX-License-Identifier: MIT
// Times the window's redraw against two references on the same canvas: filling it once (the
// memory's limit) and a plain painter redraw (what an ordinary Qt program does); then the time
// from a setting change to the finished picture on a real screen, under a private X server.
//
//   build/release/bench/zorvanti-bench

#include "PlainRedraw.h"
#include "RedrawCases.h"
#include "form/Form1.h"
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
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Repetitions = 5;
constexpr int OnScreenRounds = 30;
constexpr int SwatchForRedraw = 7;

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
    QCoreApplication::sendEvent(window.Pic[swatch].widget(), &press);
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
        // The repaint it asked for, outside the measurement.
        QCoreApplication::processEvents();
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
}

// Two screens of the offscreen platform, one at each device pixel ratio.
QString screensFile(const QTemporaryDir& folder)
{
    const QString path = folder.filePath("screens.json");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(R"({"screens": [
        {"name": "one", "x": 0, "y": 0, "width": 4096, "height": 2400, "logicalDpi": 96, "dpr": 1},
        {"name": "two", "x": 4096, "y": 0, "width": 4096, "height": 2400, "logicalDpi": 96, "dpr": 2}]})");
    return path;
}

// ---- On a real screen ----------------------------------------------------------------------

// In the child process, on the X server the parent started: from a right press on a swatch
// to the moment the screen shows the canvas in the new line colour, spacing 1 on 3840 x 2160.
int measureOnScreen()
{
    const Case c{{{3840, 2160}, 1, {"w1-solid", 1, false}}, 1};
    form::Form1& window = prepare(c);
    window.widget()->move(0, 0);
    QScreen* screen = QGuiApplication::primaryScreen();
    const WId canvas = window.Picture1.widget()->winId();
    const auto shows = [&](QRgb color) {
        return screen->grabWindow(canvas, 100, 100, 1, 1).toImage().pixel(0, 0) == color;
    };
    const QRgb colors[] = {qRgb(0, 0, 0), qRgb(0, 0, 128)};
    const int swatches[] = {12, 13};
    std::vector<double> rounds;
    for (int round = 0; round < OnScreenRounds; ++round) {
        const int which = round % 2;
        const auto start = Clock::now();
        pressForRedraw(window, Qt::RightButton, swatches[which]);
        while (!shows(colors[which])) {
            QCoreApplication::processEvents();
        }
        rounds.push_back(secondsOf(Clock::now() - start) * 1000.0);
    }
    std::sort(rounds.begin(), rounds.end());
    std::printf("on-screen %zu rounds: median %.2f ms, fastest %.2f ms, slowest %.2f ms\n",
                rounds.size(), rounds[rounds.size() / 2], rounds.front(), rounds.back());
    return 0;
}

// In the parent: a private X server, and this program again on it.
void onScreen(const char* self)
{
    QProcess server;
    server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "4096x2400x24", "-dpi", "96",
                          "-nolisten", "tcp"});
    QByteArray display;
    while (server.waitForStarted() && !display.contains('\n') && server.waitForReadyRead(10000)) {
        display += server.readAllStandardOutput();
    }
    if (display.trimmed().isEmpty()) {
        std::printf("\non-screen: skipped, no Xvfb to run on\n");
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", ":" + QString::fromLatin1(display.trimmed()));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    QTemporaryDir runtimeDir;
    environment.insert("XDG_RUNTIME_DIR", runtimeDir.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    std::printf("\nFrom a setting change to the picture on screen (Xvfb), 3840x2160, spacing 1:\n");
    std::fflush(stdout);
    child.start(QString::fromLocal8Bit(self), {"--on-screen"});
    child.waitForFinished(120000);
    server.terminate();
    server.waitForFinished();
}

} // namespace

int main(int argc, char* argv[])
{
    const bool childOnScreen = argc > 1 && std::string(argv[1]) == "--on-screen";
    QTemporaryDir folder;
    if (!childOnScreen) {
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screensFile(folder)).toLocal8Bit());
    }
    QApplication application(argc, argv);
    const runtime::testing::Session session;
    for (QScreen* screen : QGuiApplication::screens()) {
        const int ratio = qRound(screen->devicePixelRatio());
        if (windows.count(ratio) != 0) {
            continue;
        }
        auto window = std::make_unique<form::Form1>();
        window->widget()->setScreen(screen);
        window->widget()->move(screen->geometry().topLeft());
        window->Show();
        windows[ratio] = std::move(window);
    }
    if (childOnScreen) {
        const int status = measureOnScreen();
        windows.clear();
        return status;
    }
    benchmark::Initialize(&argc, argv);
    registerAll();
    MedianCollector medians;
    benchmark::RunSpecifiedBenchmarks(&medians);
    printTable(medians);
    onScreen(argv[0]);
    benchmark::Shutdown();
    // The windows go before the application does.
    windows.clear();
    return 0;
}
