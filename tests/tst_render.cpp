// SPDX-License-Identifier: MIT
// The grid's picture from the command line: the built program with --render, no window and no
// display. Its PNG is, pixel for pixel, the canvas of a window given the same interior size and
// settings through its controls; a bad value ends it with one line naming the option and what
// it takes, and status 2. Run at scale factors 1 and 2, which the program is given too.

#include "Form1Actions.h"
#include "TestSupport.h"
#include "form/Form1.h"
#include "runtime/testing/Testing.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <functional>

using runtime::testing::widgetOf;

using form::Form1;
using runtime::RGB;

namespace {

constexpr int RunTimeout = 60000;
const QSize StoredInterior(813, 602);

struct Run {
    int status = -1;
    QString output;
    QStringList errorLines;
};

// The program, as a script on a machine with a desktop session's locale runs it, in `folder`.
Run zorvanti(const QStringList& arguments, const QProcessEnvironment& changes = {},
             const QString& folder = QDir::tempPath())
{
    static const QTemporaryDir runtimeDir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtimeDir.path());
    environment.insert("LC_ALL", "C.UTF-8");
    environment.insert(changes);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(ZORVANTI_PROGRAM, arguments);
    if (!process.waitForFinished(RunTimeout)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            errors.split('\n', Qt::SkipEmptyParts)};
}

using SetUp = std::function<void(Form1&)>;

} // namespace

Q_DECLARE_METATYPE(SetUp)

class TestRender : public QObject {
    Q_OBJECT

private slots:
    void init();

    void rendersWhatTheWindowShows_data();
    void rendersWhatTheWindowShows();
    void rendersVectorFiles();
    void needsNoDisplay_data();
    void needsNoDisplay();
    void refusesBadValues_data();
    void refusesBadValues();
    void saysWhyTheFileCannotBeWritten();
    void refusesACanvasWithoutMemory();

private:
    runtime::testing::Session m_runtime;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString file(const QString& name) const { return QDir(m_folder->path()).filePath(name); }
};

void TestRender::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestRender::rendersWhatTheWindowShows_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QSize>("interior");
    QTest::addColumn<SetUp>("setUp");
    using namespace testing;
    QTest::newRow("as the window starts") << QStringList{} << StoredInterior << SetUp{};
    QTest::newRow("dotted black on lavender, full HD")
        << QStringList{"--size",       "1920x1080", "--spacing", "20",     "--unit",        "px",
                       "--thickness",  "1",         "--style",   "dotted", "--line-colour", "12",
                       "--background", "0"}
        << QSize(1920, 1080) << SetUp([](Form1& w) {
               clickOption(w.Option2[1]);
               pressSwatch(w, 12, Qt::RightButton);
               pressSwatch(w, 0, Qt::LeftButton);
           });
    QTest::newRow("thick millimetres on navy")
        << QStringList{"--size", "640x480",     "--unit", "mm",           "--spacing",
                       "7",      "--thickness", "4",      "--background", "13"}
        << QSize(640, 480) << SetUp([](Form1& w) {
               chooseThickness(w, 4);
               clickOption(w.Option1[1]);
               scrollBar(w)->setValue(7);
               pressSwatch(w, 13, Qt::LeftButton);
           });
    QTest::newRow("thick dotted lines, the style chosen after the thickness")
        << QStringList{"-style=dotted", "--thickness=3", "-size", "301x203", "--spacing=9"}
        << QSize(301, 203) << SetUp([](Form1& w) {
               chooseThickness(w, 3);
               clickOption(w.Option2[1]);
               scrollBar(w)->setValue(9);
           });
    QTest::newRow("colours written out")
        << QStringList{"--size", "100x90", "--line-colour", "#c81e0a", "--background", "#0a3214"}
        << QSize(100, 90) << SetUp([](Form1& w) {
               w.takeGridChoice({.lineColor = RGB(200, 30, 10)});
               w.Picture1.setBackColor(RGB(10, 50, 20));
               // The middle button redraws and changes nothing else.
               pressSwatch(w, 0, Qt::MiddleButton);
           });
    QTest::newRow("a canvas of one pixel")
        << QStringList{"--size", "1x1"} << QSize(1, 1) << SetUp{};
}

void TestRender::rendersWhatTheWindowShows()
{
    QFETCH(QStringList, arguments);
    QFETCH(QSize, interior);
    QFETCH(SetUp, setUp);
    const QString png = file("grid.png");
    const Run run = zorvanti(QStringList{"--render", png} + arguments);
    QCOMPARE(run.errorLines, QStringList());
    QCOMPARE(run.output, QString());
    QCOMPARE(run.status, 0);
    const QImage rendered(png);
    QVERIFY(!rendered.isNull());

    Form1 window;
    window.Show();
    widgetOf(window)->resize(testing::windowFor(interior));
    if (setUp) {
        setUp(window);
    }
    const QImage& canvas = testing::imageOf(window.Picture1);
    // Inside a border of a pixel.
    QCOMPARE(widgetOf(window.Picture1)->size(), interior + QSize(2, 2));
    QCOMPARE(rendered.size(), canvas.size());
    QVERIFY(rendered.convertToFormat(QImage::Format_RGB32) ==
            canvas.convertToFormat(QImage::Format_RGB32));
}

// The same grid as vectors, at the canvas's logical size.
void TestRender::rendersVectorFiles()
{
    const QString svg = file("grid.svg");
    const QString pdf = file("grid.pdf");
    for (const QString& name : {svg, pdf}) {
        const Run run = zorvanti({"--render", name, "--size", "480x360", "--unit", "mm"});
        QCOMPARE(run.errorLines, QStringList());
        QCOMPARE(run.status, 0);
    }
    QFile svgFile(svg);
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    const QByteArray drawing = svgFile.readAll();
    QVERIFY(drawing.contains("width=\"127mm\" height=\"95.25mm\""));
    QVERIFY(drawing.contains("viewBox=\"0 0 480 360\""));
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {pdf});
    QVERIFY(pdfinfo.waitForFinished(RunTimeout));
    QVERIFY(QString::fromLatin1(pdfinfo.readAllStandardOutput())
                .contains(QRegularExpression("Page size:\\s+360 x 270 pts")));
}

void TestRender::needsNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("inEnvironment");
    // A session whose display is gone, or a display asked for on the command line.
    QTest::newRow("QT_QPA_PLATFORM=xcb, DISPLAY gone") << QStringList() << true;
    QTest::newRow("-platform xcb") << QStringList{"-platform", "xcb"} << false;
}

void TestRender::needsNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, inEnvironment);
    QProcessEnvironment gone;
    gone.insert("DISPLAY", ":none");
    gone.insert("WAYLAND_DISPLAY", "none");
    if (inEnvironment) {
        gone.insert("QT_QPA_PLATFORM", "xcb");
    }
    const QString png = file("grid.png");
    const Run run = zorvanti(QStringList{"--render", png} + arguments, gone);
    QCOMPARE(run.errorLines, QStringList());
    QCOMPARE(run.status, 0);
    const qreal ratio = qApp->devicePixelRatio();
    QCOMPARE(QImage(png).size(),
             QSize(qCeil(StoredInterior.width() * ratio), qCeil(StoredInterior.height() * ratio)));
}

void TestRender::refusesBadValues_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString png = "grid.png";
    const auto row = [&](const char* name, const QStringList& options, const QString& message) {
        QTest::newRow(name) << QStringList{"--render", png} + options << message;
    };
    const QString spacing = "a whole number from 1 to 160";
    row("spacing below the scroll bar's", {"--spacing", "0"}, "--spacing: \"0\" is not " + spacing);
    row("spacing above the scroll bar's", {"--spacing", "161"},
        "--spacing: \"161\" is not " + spacing);
    row("spacing of a fraction", {"--spacing", "2.5"}, "--spacing: \"2.5\" is not " + spacing);
    const QString size = "WIDTHxHEIGHT, each a whole number from 1 to 8192";
    row("size without a height", {"--size", "640"}, "--size: \"640\" is not " + size);
    row("size of no width", {"--size", "0x480"}, "--size: \"0x480\" is not " + size);
    row("size beyond the largest", {"--size", "8193x480"}, "--size: \"8193x480\" is not " + size);
    row("unit of neither", {"--unit", "cm"}, "--unit: \"cm\" is not px or mm");
    const QString thickness = "a whole number from 1 to 7";
    row("thickness 0", {"--thickness", "0"}, "--thickness: \"0\" is not " + thickness);
    row("thickness 8", {"--thickness", "8"}, "--thickness: \"8\" is not " + thickness);
    row("style of neither", {"--style", "wavy"}, "--style: \"wavy\" is not solid or dotted");
    const QString colour = "a palette index from 0 to 17, or #rrggbb";
    row("colour beyond the palette", {"--line-colour", "18"},
        "--line-colour: \"18\" is not " + colour);
    row("colour of a negative index", {"--background", "-1"},
        "--background: \"-1\" is not " + colour);
    row("colour with a letter beyond f", {"--line-colour", "#12345g"},
        "--line-colour: \"#12345g\" is not " + colour);
    row("colour of three digits", {"--background", "#fff"},
        "--background: \"#fff\" is not " + colour);
    QTest::newRow("a name of another format")
        << QStringList{"--render", "grid.jpg"}
        << "--render: \"grid.jpg\": the name must end in .png, .svg or .pdf";
    QTest::newRow("a setting without --render")
        << QStringList{"--spacing", "10"} << "--spacing needs --render FILE";
    QTest::newRow("settings without --render: the first one given is named")
        << QStringList{"--unit", "mm", "--spacing", "10"} << "--unit needs --render FILE";
}

void TestRender::refusesBadValues()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // Where a name without a folder would go.
    const QString folder = m_folder->path();
    const Run run = zorvanti(arguments, {}, folder);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.errorLines, QStringList{"zorvanti: " + message});
    QCOMPARE(run.output, QString());
    QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestRender::saysWhyTheFileCannotBeWritten()
{
    const QString png = file("missing/grid.png");
    const Run run = zorvanti({"--render", png});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.errorLines,
             QStringList{"zorvanti: Cannot save \"" + png + "\": No such file or directory."});
}

// A canvas whose picture cannot be had keeps its size; the picture of another size is not
// made in its place.
void TestRender::refusesACanvasWithoutMemory()
{
    Form1 window;
    window.Show();
    const QSize before = testing::imageOf(window.Picture1).size();
    runtime::testing::setPictureAllocationHook([](QSize device) { return device.width() < 1000; });
    QVERIFY_THROWS_EXCEPTION(
        runtime::RuntimeError,
        window.takeGridChoice({.interior = form::GridChoice::Size{1500, 700}}));
    runtime::testing::setPictureAllocationHook({});
    QCOMPARE(testing::imageOf(window.Picture1).size(), before);
}

QTEST_MAIN(TestRender)
#include "tst_render.moc"
