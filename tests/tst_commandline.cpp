// SPDX-License-Identifier: MIT
// The built program's command line, run as a process with no display: what --help and
// --version print, how a mistake is answered, that Qt's own options still reach Qt, and the
// one line that says why the window cannot open when there is no display to open it on. And
// the run-time's reading of a program's own options, in-process.

#include "runtime/Application.h"
#include "runtime/CommandLine.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// In milliseconds, as waitForFinished() takes it. It bounds a program that hangs; one that ends
// sooner is not held up by it.
constexpr int Timeout = 30000;
// A program that has not ended by then is showing its window.
constexpr int StillRunning = 3000;

// Just the first line of the help. initTestCase() checks that the help starts with it, and
// answersAtOnce() takes it as the sign to compare with the whole text.
const QString Help = QStringLiteral("Usage: zorvanti [OPTION]...\n");
const QString Version = QStringLiteral("zorvanti " ZORVANTI_VERSION "\n");

// No display of any kind, in a desktop's UTF-8 locale with a runtime folder of its own.
QProcessEnvironment withoutDisplay()
{
    // Static, so that one folder serves all the runs and is there until the test program ends.
    static const QTemporaryDir runtimeDir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These may come from the session that runs the tests. QT_QPA_PLATFORM goes too, because a
    // value such as offscreen would let the window open where a test expects it to fail.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(name);
    }
    // LC_ALL overrides the other locale variables, which keeps the system's error texts in English
    // for the comparisons below.
    environment.insert("LC_ALL", "C.UTF-8");
    environment.insert("XDG_RUNTIME_DIR", runtimeDir.path());
    return environment;
}

// An X display that no server has: no socket and no lock of one.
QString deadDisplay()
{
    // Tries 999 first and goes up until neither file exists, so the usual answer is ":999".
    for (int number = 999;; ++number) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
            return QStringLiteral(":%1").arg(number);
        }
    }
}

// Variables to set in the environment without a display.
using Variables = QMap<QString, QString>;

// The exit status and code tell something only when ended is true; otherwise run() has killed the
// program itself. The output and errors then hold what it wrote until that moment.
struct Outcome {
    bool ended = false;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;
    QString output;
    QString errors;
};

// A variable of no value (a null string) is taken out of the environment.
Outcome run(const QStringList& arguments, const Variables& environment = {}, int timeout = Timeout)
{
    // The caller's variables go on top of the environment without a display, so a test can put
    // DISPLAY back or choose a platform.
    QProcessEnvironment full = withoutDisplay();
    for (auto variable = environment.begin(); variable != environment.end(); ++variable) {
        // isNull() tells QString() from an empty string: the first removes the variable, the
        // second sets it to nothing.
        if (variable.value().isNull()) {
            full.remove(variable.key());
        } else {
            full.insert(variable.key(), variable.value());
        }
    }
    QProcess process;
    process.setProcessEnvironment(full);
    process.start(QStringLiteral(ZORVANTI_PROGRAM), arguments);
    Outcome outcome;
    outcome.ended = process.waitForFinished(timeout);
    if (!outcome.ended) {
        // The second wait lets the killed program really end, so that its status and the rest of
        // its output can be read and no running process is left to the destructor.
        process.kill();
        process.waitForFinished();
    }
    outcome.exitStatus = process.exitStatus();
    outcome.exitCode = process.exitCode();
    outcome.output = QString::fromUtf8(process.readAllStandardOutput());
    outcome.errors = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

} // namespace

// Most tests start the built program through run() and judge its exit code and both output
// streams; two use runtime::CommandLine in-process. initTestCase() first stores the full help in
// m_help and puts the files for the style sheet tests into m_files. If it fails, Qt Test runs none
// of the others.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void answersAtOnce_data();
    void answersAtOnce();
    void helpNamesTheOptions();
    void opensTheWindowOrSaysWhyNot_data();
    void opensTheWindowOrSaysWhyNot();
    void readsTheProgramsOwnOptions_data();
    void readsTheProgramsOwnOptions();
    void optionNamedTwiceIsAFault();
    void makesItsRuntimeFolderQuietly();
    void refusesFilesQtCannotRead_data();
    void refusesFilesQtCannotRead();
    void saysWhenItsOutputIsLost_data();
    void saysWhenItsOutputIsLost();

private:
    QString m_help;
    QTemporaryDir m_files;
};

void TestCommandLine::initTestCase()
{
    const Outcome help = run({"--help"});
    QVERIFY(help.ended);
    m_help = help.output;
    QVERIFY2(m_help.startsWith(Help), qPrintable(m_help));
    QVERIFY(m_files.isValid());
    // A named pipe with nobody writing to it: a program that opens it for reading waits without
    // end, which is what the test of refused files must not see.
    QCOMPARE(mkfifo(QFile::encodeName(m_files.filePath("pipe")).constData(), 0600), 0);
    QFile large(m_files.filePath("large.qss"));
    QVERIFY(large.open(QIODevice::WriteOnly));
    // 2 << 20 is 2,097,152 bytes, twice the 1 MiB the program accepts. Resizing gives the file its
    // length without writing contents.
    QVERIFY(large.resize(qint64{2} << 20));
}

// A row has either an output, with code 0, or a mistake, with code 2. The other text is null and
// must match an empty stream.
void TestCommandLine::answersAtOnce_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // The help, the version, or for a mistake its one line before the help on stderr.
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("mistake");

    QTest::newRow("--help") << QStringList{"--help"} << 0 << Help << QString();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << Help << QString();
    // Qt's options take their values with them here: neither "offscreen" nor "Windows" may be
    // reported as an unexpected argument.
    QTest::newRow("--help beside Qt's options")
        << QStringList{"-platform", "offscreen", "-style", "Windows", "--help"} << 0 << Help
        << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << Version << QString();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << Version << QString();
    QTest::newRow("an unknown option")
        << QStringList{"--frobnicate"} << 2 << QString() << "unknown option 'frobnicate'";
    QTest::newRow("an unknown letter")
        << QStringList{"-x"} << 2 << QString() << "unknown option 'x'";
    // The whole line is read before help is printed, so a mistake after --help still wins.
    QTest::newRow("an unknown option after --help")
        << QStringList{"--help", "--frobnicate"} << 2 << QString() << "unknown option 'frobnicate'";
    QTest::newRow("a file, which the program does not take")
        << QStringList{"grid.png"} << 2 << QString() << "unexpected argument 'grid.png'";
    QTest::newRow("a value for a switch")
        << QStringList{"--version=2"} << 2 << QString() << "unexpected value after '--version'";
    QTest::newRow("Qt's option without its value")
        << QStringList{"-platform"} << 2 << QString() << "missing value after '-platform'";
    QTest::newRow("Qt's option with its value after =, which Qt would ignore")
        << QStringList{"-platform=offscreen"} << 2 << QString()
        << "'-platform=offscreen': Qt takes the value of -platform as the next argument";
    // The value as the next argument and the value after = count as the same option.
    QTest::newRow("an option's value given twice: which one is meant?")
        << QStringList{"--spacing", "10", "--spacing=20"} << 2 << QString()
        << "option '--spacing' given more than once";
    // One dash or two make no difference to Qt's options, so these are the same one, and the
    // message names it with one dash.
    QTest::newRow("Qt's option given twice")
        << QStringList{"-platform", "offscreen", "--platform", "xcb"} << 2 << QString()
        << "option '-platform' given more than once";
}

void TestCommandLine::answersAtOnce()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, mistake);
    const Outcome outcome = run(arguments);
    QVERIFY(outcome.ended);
    QCOMPARE(outcome.exitStatus, QProcess::NormalExit);
    QCOMPARE(outcome.exitCode, exitCode);
    if (mistake.isEmpty()) {
        // Help stands for the complete text here, so m_help takes its place; the version is
        // compared as it is.
        QCOMPARE(outcome.output, output == Help ? m_help : output);
        QCOMPARE(outcome.errors, QString());
    } else {
        QCOMPARE(outcome.output, QString());
        // One line, and where to read more: not the whole help.
        QCOMPARE(outcome.errors,
                 "zorvanti: " + mistake + "\nTry 'zorvanti --help' for more information.\n");
    }
}

void TestCommandLine::helpNamesTheOptions()
{
    const QStringList lines = m_help.split('\n');
    for (const QString& line : lines) {
        // At most 79 characters, so that a line fits a terminal of 80 columns.
        QVERIFY2(line.size() < 80, qPrintable(line));
    }
    // The program's own and Qt's common ones, each at the start of its line.
    for (const char* option :
         {"-h, --help", "-v, --version", "-platform NAME[:OPTIONS]", "-display DISPLAY",
          "-geometry GEOMETRY", "-qwindowgeometry GEOMETRY", "-style STYLE", "-reverse"}) {
        // The space at the end makes sure the name ends there, so that a longer value name does
        // not pass for this one.
        const QString named = QStringLiteral("  %1 ").arg(QString::fromLatin1(option));
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString& line) { return line.startsWith(named); }),
                 option);
    }
    QVERIFY(m_help.contains("zorvanti(1)"));
    // Tables: two spaces, an option's names, then its description, all descriptions in one
    // column two spaces after the longest names.
    const QRegularExpression row("^  (-\\S.*?)  +(\\S.*)$");
    qsizetype longest = 0;
    QList<qsizetype> columns;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = row.match(line);
        // Lines with one space before the dash are taken as well. They cannot match the pattern,
        // so a row indented wrongly fails here instead of being passed over.
        if (line.startsWith("  -") || line.startsWith(" -")) {
            QVERIFY2(match.hasMatch(), qPrintable(line));
            longest = std::max(longest, match.capturedLength(1));
            columns << match.capturedStart(2);
        }
    }
    // The eight options looked for above need at least as many rows. Without this check, the loop
    // below would pass on an empty list.
    QVERIFY(columns.size() >= 8);
    for (const qsizetype column : columns) {
        // Checked in a second loop, since the longest names are known only after all the rows.
        // With 25 characters, as "-qwindowgeometry GEOMETRY" has, every description would start at
        // column 2 + 25 + 2 = 29, counted from 0.
        QCOMPARE(column, 2 + longest + 2);
    }
}

void TestCommandLine::opensTheWindowOrSaysWhyNot_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Variables>("environment");
    // The line on stderr after "zorvanti: ", as a pattern; empty when the window opens.
    QTest::addColumn<QString>("error");

    // The expected error is a pattern, so the parentheses and the question mark in the message
    // must be escaped to stand for themselves.
    const auto noDisplay = [](const QString& display) {
        return QRegularExpression::escape("cannot open the display " + display +
                                          ": is a graphical session running?");
    };
    const QString dead = deadDisplay();
    QTest::newRow("no display at all") << QStringList() << Variables()
                                       << noDisplay("(neither DISPLAY nor WAYLAND_DISPLAY is set)");
    QTest::newRow("DISPLAY with no server")
        << QStringList() << Variables{{"DISPLAY", dead}} << noDisplay(dead);
    // The option wins over the variable: the message must name the display from -display, not
    // ":0.0".
    QTest::newRow("-display with no server, over DISPLAY")
        << QStringList{"-display", dead} << Variables{{"DISPLAY", ":0.0"}} << noDisplay(dead);
    // With xcb asked for, only DISPLAY matters, and the message leaves out WAYLAND_DISPLAY.
    QTest::newRow("X asked for, no DISPLAY")
        << QStringList() << Variables{{"QT_QPA_PLATFORM", "xcb"}}
        << noDisplay("(DISPLAY is not set)");
    // With the plug-ins there are, as Qt lists them: names such as "wayland-egl" among them where
    // Wayland's plug-ins are installed.
    QTest::newRow("a platform plug-in that does not exist")
        << QStringList{"-platform", "nosuch"} << Variables()
        << R"(cannot start Qt's platform plug-in "nosuch" \(there are ([a-z0-9_-]+, )*offscreen(, [a-z0-9_-]+)*\))";
    QTest::newRow("-platform offscreen needs no display")
        << QStringList{"-platform", "offscreen"} << Variables() << QString();
    // A scale Qt takes as it is but cannot show anything at is refused before any window; the
    // offscreen screen is 800 x 800 pixels.
    const auto scaled = [](const QString& variable, const QString& value) {
        return Variables{{"QT_QPA_PLATFORM", "offscreen"}, {variable, value}};
    };
    // The scale is the number as the program prints it, and asked is the variable as it was set.
    // They can differ: 1e308 is printed as 1e+308.
    const auto cannotScale = [](const QString& scale, const QString& asked, const QString& why) {
        return QRegularExpression::escape("cannot use the scale factor " + scale + " (" + asked +
                                          "): " + why);
    };
    const QString notPositive = "a scale factor is a positive number";
    const QString noRoom = "no message would fit on the screen";
    // The number is read in all four rows, but none is both positive and finite, so they share one
    // reason.
    for (const QString value : {"0", "-1", "nan", "inf"}) {
        QTest::addRow("QT_SCALE_FACTOR=%s: refused", qPrintable(value))
            << QStringList() << scaled("QT_SCALE_FACTOR", value)
            << cannotScale(value, "QT_SCALE_FACTOR=" + value, notPositive);
    }
    QTest::newRow("QT_SCALE_FACTOR=0.001: below a quarter, refused")
        << QStringList() << scaled("QT_SCALE_FACTOR", "0.001")
        << cannotScale("0.001", "QT_SCALE_FACTOR=0.001",
                       "below 0.25, nothing in the window could be read");
    // At a scale of 100, the 800 pixels of the screen leave 8 units each way.
    QTest::newRow("QT_SCALE_FACTOR=100: no message fits, refused")
        << QStringList() << scaled("QT_SCALE_FACTOR", "100")
        << cannotScale("100", "QT_SCALE_FACTOR=100", noRoom);
    QTest::newRow("QT_SCREEN_SCALE_FACTORS=1e308: refused")
        << QStringList() << scaled("QT_SCREEN_SCALE_FACTORS", "1e308")
        << cannotScale("1e+308", "QT_SCREEN_SCALE_FACTORS=1e308", noRoom);
    // 10000 dots per inch over the usual 96 is 104.1666..., printed with six digits as 104.167.
    QTest::newRow("QT_FONT_DPI=10000, a scale of 104: refused")
        << QStringList() << scaled("QT_FONT_DPI", "10000")
        << cannotScale("104.167", "QT_FONT_DPI=10000", noRoom);
    // 800 / 2.5 leaves 320 units each way, which is enough for a message.
    QTest::newRow("QT_SCALE_FACTOR=2.5: a message fits, the window opens")
        << QStringList() << scaled("QT_SCALE_FACTOR", "2.5") << QString();
    // The same 0 is refused in QT_SCALE_FACTOR above; here it does not take effect, so there is
    // nothing to refuse.
    QTest::newRow("QT_SCREEN_SCALE_FACTORS=0, which Qt passes over: the window opens")
        << QStringList() << scaled("QT_SCREEN_SCALE_FACTORS", "0") << QString();
    QTest::newRow("QT_SCALE_FACTOR=abc, which Qt passes over: the window opens")
        << QStringList() << scaled("QT_SCALE_FACTOR", "abc") << QString();
    QTest::newRow("QT_QPA_PLATFORM=offscreen needs no display")
        << QStringList() << Variables{{"QT_QPA_PLATFORM", "offscreen"}} << QString();
}

void TestCommandLine::opensTheWindowOrSaysWhyNot()
{
    QFETCH(QStringList, arguments);
    QFETCH(Variables, environment);
    QFETCH(QString, error);
    if (error.isEmpty()) {
        // Success means the program is still running when the time is up, after which run() kills
        // it. Each such row therefore takes the full three seconds, and nothing may have been
        // written to stderr by then.
        const Outcome outcome = run(arguments, environment, StillRunning);
        QVERIFY2(!outcome.ended, qPrintable(outcome.errors));
        QCOMPARE(outcome.errors, QString());
        return;
    }
    const Outcome outcome = run(arguments, environment);
    QVERIFY(outcome.ended);
    // Not Qt's abort: one line of the program's own, and status 1.
    QCOMPARE(outcome.exitStatus, QProcess::NormalExit);
    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(outcome.output, QString());
    // Anchored at both ends, so that text before or after the expected message fails the test
    // instead of being overlooked.
    const QRegularExpression expected(QRegularExpression::anchoredPattern("zorvanti: " + error));
    // Exactly one line break, and that at the end. It is cut off before matching, as the pattern
    // does not contain it.
    QVERIFY2(outcome.errors.endsWith('\n') && outcome.errors.count('\n') == 1 &&
                 expected.match(outcome.errors.chopped(1)).hasMatch(),
             qPrintable(outcome.errors));
}

namespace {

// A made-up project with neither icons nor a startup form, enough for reading arguments and
// printing help, as no window is opened with it.
const runtime::ProjectHeader Probe{.title = "PROBE",
                                   .version = "2.50",
                                   .desktopFileName = "org.example.Probe",
                                   .iconImages = {},
                                   .startupForm = {}};
// The option with a valueName takes a value; the one without is a plain switch. Both tests below
// share this syntax, so one that needs another works on a copy.
const runtime::CommandLineSyntax ProbeSyntax{
    .summary = "Probes.",
    .options = {{.names = {"s", "spacing"}, .valueName = "N", .description = "the spacing"},
                {.names = {"dotted"}, .description = "dotted lines"}},
    .seeAlso = "See probe(1)."};

} // namespace

void TestCommandLine::readsTheProgramsOwnOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("spacing"); // null when not given
    QTest::addColumn<bool>("dotted");

    QTest::newRow("none") << QStringList() << QString() << false;
    QTest::newRow("--spacing 20") << QStringList{"--spacing", "20"} << "20" << false;
    QTest::newRow("-s 20") << QStringList{"-s", "20"} << "20" << false;
    QTest::newRow("--spacing=20 --dotted")
        << QStringList{"--spacing=20", "--dotted"} << "20" << true;
    // Qt's options and the value of -platform must be passed over without a complaint, and the
    // program's own options still be found between and after them.
    QTest::newRow("among Qt's options")
        << QStringList{"-platform", "offscreen", "--dotted", "-reverse", "-s", "7"} << "7" << true;
}

void TestCommandLine::readsTheProgramsOwnOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, spacing);
    QFETCH(bool, dotted);
    // The first string takes the place of the program's name, as in a real argv, and the arguments
    // start after it.
    std::vector<std::string> strings{"probe"};
    for (const QString& argument : arguments) {
        strings.push_back(argument.toStdString());
    }
    // Pointers are taken only when strings is complete. Adding to it may move the strings, and
    // pointers taken earlier would then lead to freed memory.
    std::vector<const char*> argv;
    for (const std::string& string : strings) {
        argv.push_back(string.c_str());
    }
    runtime::CommandLine commandLine(Probe, ProbeSyntax);
    std::ostringstream out;
    std::ostringstream err;
    // When the arguments are in order and ask for nothing to be printed, read() returns no value
    // and writes to neither stream.
    QCOMPARE(commandLine.read(int(argv.size()), argv.data(), out, err), std::nullopt);
    QCOMPARE(out.str(), std::string());
    QCOMPARE(err.str(), std::string());
    QCOMPARE(commandLine.isSet("spacing"), !spacing.isNull());
    // Both names of an option must give the same answer, whichever was used on the line.
    QCOMPARE(commandLine.isSet("s"), !spacing.isNull());
    // An option not given has an empty value. QString compares null and empty as equal, so it is
    // isSet() above that tells the two cases apart.
    QCOMPARE(QString::fromStdString(commandLine.value("spacing")),
             spacing.isNull() ? QString() : spacing);
    QCOMPARE(commandLine.isSet("dotted"), dotted);
    // The help names them with the others.
    const QString help = QString::fromStdString(commandLine.help());
    // The line break before the name ties it to the start of a line, while " +" leaves the width
    // of the column open.
    QVERIFY2(help.contains(QRegularExpression("\n  -s, --spacing N +the spacing\n")),
             qPrintable(help));
    QVERIFY2(help.contains(QRegularExpression("\n  --dotted +dotted lines\n")), qPrintable(help));
    QVERIFY(help.startsWith("Usage: probe [OPTION]...\nProbes.\n"));
    QVERIFY(help.endsWith("\nSee probe(1).\n"));
}

void TestCommandLine::optionNamedTwiceIsAFault()
{
    runtime::CommandLineSyntax syntax = ProbeSyntax;
    // The syntax itself does not name "v" twice; it clashes with the -v of --version, which every
    // program has.
    syntax.options.push_back({.names = {"v", "verbose"}, .description = "talk"});
    // Found by the program itself, before Qt would warn of it in words of its own.
    QTest::failOnWarning(QRegularExpression(".*"));
    // The constructor throws, before any arguments are read, so such a fault shows at the first
    // start of a program.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, runtime::CommandLine(Probe, syntax));
}

// With no XDG_RUNTIME_DIR, the private folder Qt would make and warn about, made quietly.
void TestCommandLine::makesItsRuntimeFolderQuietly()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    // TMPDIR points to a new folder, so the runtime folder found there afterwards was made by this
    // run. The null value removes XDG_RUNTIME_DIR, which run() would otherwise set.
    const Outcome outcome =
        run({"-platform", "offscreen"},
            {{"XDG_RUNTIME_DIR", QString()}, {"TMPDIR", temporary.path()}}, StillRunning);
    QVERIFY2(!outcome.ended, qPrintable(outcome.errors));
    QCOMPARE(outcome.errors, QString());
    const passwd* user = getpwuid(geteuid());
    QVERIFY(user != nullptr);
    const QByteArray folder =
        QFile::encodeName(temporary.path()) + "/runtime-" + QByteArray(user->pw_name);
    struct stat made = {};
    // lstat() does not follow links, so a symbolic link in the folder's place would fail the next
    // check even if it led to a folder.
    QCOMPARE(lstat(folder.constData(), &made), 0);
    QVERIFY(S_ISDIR(made.st_mode));
    QCOMPARE(made.st_uid, geteuid());
    // The mask leaves the permission bits, and they must be exactly 0700: full access for the
    // owner, none for others.
    QCOMPARE(made.st_mode & 0777, 0700u);
}

// The paths lie in m_files, where initTestCase() has already made the pipe and the large file;
// missing.qss is not created.
void TestCommandLine::refusesFilesQtCannotRead_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("mistake");
    const QString pipe = m_files.filePath("pipe");
    const QString large = m_files.filePath("large.qss");
    const QString missing = m_files.filePath("missing.qss");
    QTest::newRow("a named pipe for a style sheet, which Qt would wait on")
        << QStringList{"-stylesheet", pipe} << "-stylesheet: '" + pipe + "' is not a regular file";
    // Unlike -platform, -stylesheet may have its value after =, and the file named there is
    // checked in the same way.
    QTest::newRow("a device, which Qt would read until memory runs out")
        << QStringList{"-stylesheet=/dev/zero"} << "-stylesheet: '/dev/zero' is not a regular file";
    QTest::newRow("a style sheet larger than any")
        << QStringList{"-stylesheet", large} << "-stylesheet: '" + large + "' is larger than 1 MiB";
    QTest::newRow("a style sheet that is not there")
        << QStringList{"-stylesheet", missing}
        << "-stylesheet: '" + missing + "': No such file or directory";
    QTest::newRow("a folder for the window's icon")
        << QStringList{"-qwindowicon", m_files.path()}
        << "-qwindowicon: '" + m_files.path() + "' is not a regular file";
}

// A file Qt reads whole as it starts must be a regular one of a sane size: anything else is a
// mistake in the arguments, told at once, never a wait.
void TestCommandLine::refusesFilesQtCannotRead()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, mistake);
    const Outcome outcome = run(arguments);
    // A program that waited on the pipe or went on reading the device would still be running at
    // the time limit and fail here.
    QVERIFY(outcome.ended);
    QCOMPARE(outcome.exitCode, 2);
    // Only the first line is compared, the one that names the file and the reason.
    QCOMPARE(outcome.errors.section('\n', 0, 0), "zorvanti: " + mistake);
}

void TestCommandLine::saysWhenItsOutputIsLost_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("the help") << "--help";
    QTest::newRow("the version") << "--version";
}

// Output that cannot be written is no success: one line says so, status 1, as GNU programs do.
void TestCommandLine::saysWhenItsOutputIsLost()
{
    QFETCH(QString, option);
    QProcess shell;
    shell.setProcessEnvironment(withoutDisplay());
    // The argument after the script becomes $0, so the program's path needs no quoting inside it.
    // With exec the program replaces the shell, and the exit code is its own. Writing to /dev/full
    // fails as on a full disk.
    shell.start("/bin/sh", {"-c", "exec \"$0\" " + option + " > /dev/full", ZORVANTI_PROGRAM});
    QVERIFY(shell.waitForFinished(Timeout));
    QCOMPARE(shell.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(shell.readAllStandardError()),
             "zorvanti: write error: No space left on device\n");
}

// The test itself runs without a GUI application, so it needs no display either; those of its runs
// that open a window choose the offscreen platform.
QTEST_GUILESS_MAIN(TestCommandLine)

#include "tst_commandline.moc"
