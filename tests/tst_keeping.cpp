// SPDX-License-Identifier: MIT
// Keeping the grid outside the window: Copy puts the canvas's pixels on the clipboard, Save
// Image writes them as PNG or the same grid as SVG and PDF vectors, Print gives grid paper.
// The commands come by their shortcuts and from the canvas's menu; the dialogs are answered
// through the run-time's hooks. Where the lines should be comes from the grid's rule, worked
// out here, not from the code that draws them. Run at scale factors 1 and 2.

#include "FileSystems.h"
#include "Form1Actions.h"
#include "TestSupport.h"
#include "form/Form1.h"
#include "runtime/Dialogs.h"
#include "runtime/testing/Testing.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <cmath>
#include <csignal>
#include <optional>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using runtime::testing::widgetOf;

using form::Form1;
using runtime::ColorValue;
using runtime::RGB;

namespace {

// A logical pixel is taken as 1/96 inch throughout, so a length in pixels becomes points by 72/96
// and dots at 300 dpi by 300/96 = 3.125.
constexpr double PixelsPerInch = 96.0;
constexpr double MillimetresPerInch = 25.4;
// The swatch's index as pressSwatch takes it, not a colour value.
constexpr int Black = 12;
const QKeySequence Copy(QStringLiteral("Ctrl+C"));
const QKeySequence Save(QStringLiteral("Ctrl+S"));
const QKeySequence Print(QStringLiteral("Ctrl+P"));

// A grid set up through the control panel, black lines on white.
struct Grid {
    int spacing = 20;
    bool millimetres = false;
    int thickness = 1;
    bool dotted = false;

    // One millimetre is 96 / 25.4, about 3.78 logical pixels, so a spacing of 10 mm is about 37.8
    // pixels. The result is not rounded, and the positions worked out from it stay fractional.
    double pixelsPerUnit() const { return millimetres ? PixelsPerInch / MillimetresPerInch : 1.0; }
};

// The thickness on the closed list: the shortcuts below need the window active.
void setUp(Form1& window, const Grid& grid)
{
    // Options are clicked below just for what differs from pixels and solid lines, so the window
    // must be a freshly opened one, still at those defaults.
    testing::chooseThicknessOnClosedList(window, grid.thickness);
    if (grid.millimetres) {
        testing::clickOption(window.Option1[1]);
    }
    if (grid.dotted) {
        testing::clickOption(window.Option2[1]);
    }
    testing::scrollBar(window)->setValue(grid.spacing);
    testing::pressSwatch(window, Black, Qt::RightButton);
    // A failing QCOMPARE returns from this helper alone. The test is marked as failed, but its
    // caller runs on.
    QCOMPARE(window.Picture1.DrawWidth(), grid.thickness);
}

// The positions of one direction's lines, in logical pixels: every spacing from 0 up to the
// interior's extent.
QList<double> positions(const Grid& grid, double extent)
{
    // With the default spacing of 20 pixels an extent of 813 gives 41 positions, 0 to 800, and an
    // extent of 602 gives 31, 0 to 600. A line exactly on the extent is included; bandMiddles
    // drops it later if none of it shows. The spacing must be above zero, or the loop would not
    // end.
    QList<double> at;
    for (int line = 0; line * grid.spacing * grid.pixelsPerUnit() <= extent; ++line) {
        // Multiplied afresh for each line rather than added up, so that rounding errors do not
        // grow across the grid.
        at << line * grid.spacing * grid.pixelsPerUnit();
    }
    return at;
}

// Where the pen puts a line at `at` across it: half its width before, the extra one of an
// even width too.
double firstCovered(double at, int thickness)
{
    // The division is between integers on purpose: widths 1, 3, 4 and 5 reach 0, 1, 2 and 2 pixels
    // back. A line at 40 thus covers 40 to 41 at width 1, 38 to 42 at width 4 and 38 to 43 at
    // width 5.
    return at - thickness / 2;
}

// A place between the first two lines of a direction, where the lines of the other direction
// cross it with ink: in the middle of a dot of dotted ones.
double betweenLines(const Grid& grid)
{
    // For solid lines halfway is good enough, as the crossing lines have ink along their whole
    // length.
    const double middle = grid.spacing * grid.pixelsPerUnit() / 2;
    if (!grid.dotted) {
        return middle;
    }
    const int w = grid.thickness;
    const double dotStart = firstCovered(0, w);
    // Dots are w long and repeat after 2w, the first starting where a line at 0 starts. The start
    // nearest the middle is taken and half a dot added. For spacing 24 and width 1: middle 12, dot
    // start 0, six periods on is 12, so the answer is 12.5. Half a dot further or more there could
    // be a gap, and darkRuns would find no line there.
    return dotStart + 2 * w * std::round((middle - dotStart) / (2 * w)) + w / 2.0;
}

bool near(double a, double b, double within)
{
    // The bound itself still counts as near.
    return std::abs(a - b) <= within;
}

bool samePixels(const QImage& a, const QImage& b)
{
    // Both are brought to RGB32 first, since QImage's comparison also tells formats apart;
    // pictures that went through a file or the clipboard may come back in another format with the
    // same colours.
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

QByteArray contentsOf(const QString& path)
{
    // A file that cannot be opened gives the same empty result as an empty one, so callers compare
    // with contents that are not empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What an SVG file draws: rectangles filled, lines stroked, in the file's own coordinates.
struct SvgDrawing {
    // From the width and height of the svg element, with their "mm" cut off.
    QSizeF millimetres;
    // In file order, each with the fill it inherits. The background comes first, which
    // savesVectorsAsSvg relies on when it skips one entry.
    QList<QPair<QRectF, QString>> rects;
    struct Stroke {
        QLineF line;
        double width = 0;
        // The dash pattern as the file spells it, such as "3,3"; it is compared as text.
        QString dashes;
        double dashOffset = 0;
        QString color;
    };
    QList<Stroke> strokes;
};

// Reads just what the tests need: the svg element's size, the g groups, rect and polyline.
// Colours, pens and transforms are looked up on the open groups and not on the shapes themselves.
// On malformed XML the reader stops at the error, and what was read until then is returned, so the
// callers' counts show the loss.
SvgDrawing readSvg(const QByteArray& svg)
{
    SvgDrawing drawing;
    QXmlStreamReader xml(svg);
    // The attributes each open group gives what it holds.
    QList<QXmlStreamAttributes> groups;
    // The innermost open group that has the attribute wins, as in SVG inheritance. An empty string
    // means that no open group has it.
    const auto inherited = [&](const QString& name) {
        for (auto group = groups.crbegin(); group != groups.crend(); ++group) {
            if (group->hasAttribute(name)) {
                return group->value(name).toString();
            }
        }
        return QString();
    };
    // Brings a point into the file's coordinates by the innermost transform, matrix(a,b,c,d,e,f),
    // with scale and shift alone: matrix(2,0,0,2,5,5) takes (10,0) to (25,5). Transforms of outer
    // groups are not multiplied in. With no matrix, or one that turns or skews, the point comes
    // back as it is.
    const auto place = [&](QPointF point) {
        const QStringList m =
            inherited("transform").remove("matrix(").remove(')').split(',', Qt::SkipEmptyParts);
        if (m.size() != 6 || m[1].toDouble() != 0 || m[2].toDouble() != 0) {
            return point;
        }
        return QPointF(m[0].toDouble() * point.x() + m[4].toDouble(),
                       m[3].toDouble() * point.y() + m[5].toDouble());
    };
    while (!xml.atEnd()) {
        xml.readNext();
        // Keeps the list in step with the nesting. An empty group written as one tag is reported
        // as a start and an end too, so each append has its removal.
        if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
            groups.removeLast();
        }
        if (!xml.isStartElement()) {
            continue;
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        // An attribute that is absent reads as 0.
        const auto number = [&](const char* name) { return attributes.value(name).toDouble(); };
        if (xml.name() == QLatin1String("svg")) {
            drawing.millimetres = {attributes.value("width").toString().remove("mm").toDouble(),
                                   attributes.value("height").toString().remove("mm").toDouble()};
        } else if (xml.name() == QLatin1String("g")) {
            groups << attributes;
        } else if (xml.name() == QLatin1String("rect")) {
            const QPointF corner = place({number("x"), number("y")});
            // The opposite corner is placed as a point of its own, so that the transform scales
            // the rectangle's size along with its position.
            const QPointF far =
                place({number("x") + number("width"), number("y") + number("height")});
            drawing.rects << qMakePair(QRectF(corner, far), inherited("fill"));
        } else if (xml.name() == QLatin1String("polyline")) {
            // Points come as "x,y x,y". The first two make the line, and further ones are not
            // looked at. A missing point reads as 0,0 before it is placed.
            const QStringList points =
                attributes.value("points").toString().split(' ', Qt::SkipEmptyParts);
            const auto point = [&](const QString& text) {
                return place({text.section(',', 0, 0).toDouble(), text.section(',', 1).toDouble()});
            };
            drawing.strokes << SvgDrawing::Stroke{
                QLineF(point(points.value(0)), point(points.value(1))),
                inherited("stroke-width").toDouble(), inherited("stroke-dasharray"),
                inherited("stroke-dashoffset").toDouble(), inherited("stroke")};
        }
    }
    return drawing;
}

// A PDF page as pixels, through poppler: `dpi` dots to the inch, in grey.
QImage rasterise(const QString& pdf, int dpi, int page = 1)
{
    // The page number is part of the name, so that the sheets of one document do not overwrite one
    // another.
    const QString out = pdf + QStringLiteral(".page%1").arg(page);
    QProcess pdftoppm;
    pdftoppm.start("pdftoppm",
                   {"-r", QString::number(dpi), "-gray", "-png", "-f", QString::number(page), "-l",
                    QString::number(page), "-singlefile", pdf, out});
    // If the tool is not installed, takes over a minute or reports an error, its message goes to
    // the test log and the image is null. The tests check for that before they measure anything.
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0) {
        qWarning("pdftoppm: %s", pdftoppm.readAllStandardError().constData());
        return {};
    }
    // With -singlefile the tool adds ".png" to the name and no page number of its own.
    return QImage(out + ".png");
}

// What pdfinfo tells of a PDF file: "Pages", "Page size", "Title" ...
QMap<QString, QString> pdfInfo(const QString& pdf)
{
    // Failure is not reported here: without output the map is empty, and the values callers look
    // up are then empty strings that match nothing expected.
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {pdf});
    pdfinfo.waitForFinished(60000);
    QMap<QString, QString> info;
    for (const QString& line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split('\n')) {
        // Split at the first colon, so that a value with colons in it stays whole. "Page size:
        // 609.75 x 451.5 pts" gives the key "Page size" and the value without its leading blanks.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) {
            info[line.left(colon)] = line.mid(colon + 1).trimmed();
        }
    }
    return info;
}

// The middles of the dark runs along a line of pixels, in pixels from its start.
QList<double> darkRuns(const QImage& image, bool down, int at)
{
    // With `down` the walk goes along y in column `at`, otherwise along x in row `at`. `at` must
    // lie within the image.
    const int length = down ? image.height() : image.width();
    QList<double> middles;
    int start = -1;
    // One step past the end, where nothing counts as dark, so that a run touching the image's edge
    // is closed and counted too.
    for (int i = 0; i <= length; ++i) {
        const bool dark = i < length && qGray(down ? image.pixel(at, i) : image.pixel(i, at)) < 128;
        if (dark && start < 0) {
            start = i;
        } else if (!dark && start >= 0) {
            // A pixel i covers i to i + 1. Dark pixels 10, 11 and 12 start a run at 10 that is
            // closed at 13, giving 11.5, the same measure as bandMiddles uses.
            middles << (start + i) / 2.0;
            start = -1;
        }
    }
    return middles;
}

// Empty when `found` has one entry near each of `expected`, in order.
QString compareRuns(const QList<double>& found, const QList<double>& expected, double within)
{
    QString failures;
    // Runs to the longer list's end, so a line too many or too few fails as well and is shown as
    // "none" on the side that lacks it. After one missing line the later entries are shifted and
    // mostly appear too; the first entry reported is the telling one.
    for (qsizetype i = 0; i < std::max(found.size(), expected.size()); ++i) {
        if (i >= found.size() || i >= expected.size() || !near(found[i], expected[i], within)) {
            failures += QStringLiteral(" #%1: %2 for %3")
                            .arg(i)
                            .arg(i < found.size() ? QString::number(found[i]) : "none")
                            .arg(i < expected.size() ? QString::number(expected[i]) : "none");
        }
    }
    return failures;
}

// The middles of the lines' bands, in dots at `dotsPerPixel`, where they show within
// [0, extent) logical pixels.
QList<double> bandMiddles(const QList<double>& at, int thickness, double extent,
                          double dotsPerPixel)
{
    QList<double> middles;
    for (const double position : at) {
        // Bands are cut to the visible part because darkRuns can see no more than that. A line at
        // 0 of width 4 covers -2 to 2, shows from 0 to 2, and so has its middle at 1, or 3.125
        // dots at 300 dpi.
        const double first = std::max(0.0, firstCovered(position, thickness));
        const double last = std::min(extent, firstCovered(position, thickness) + thickness);
        // A band with nothing left after the cut makes no dark run and gets no entry, such as a
        // line of width 1 starting exactly at the extent.
        if (first < last) {
            middles << (first + last) / 2 * dotsPerPixel;
        }
    }
    return middles;
}

// Writing files as an ordinary user would meet the limits: as root, through the rights of
// "nobody", so that a read-only folder is one.
class Restriction {
public:
    enum Kind { None, ReadOnly, NoRoom };

    // Called from the answers to the dialogs, so that the restriction covers the program's own
    // writing and not the test's preparations. Calls do not nest: a second NoRoom before lift()
    // would store the tiny limit as the old one.
    void impose(Kind kind)
    {
        m_kind = kind;
        // Root passes over a folder's permission bits, so the test would see no failure. Just the
        // file system user is changed: the effective user stays root, which is what lets lift()
        // recognise this case and go back. An ordinary user is held by the bits already.
        if (kind == ReadOnly && geteuid() == 0) {
            constexpr uid_t Nobody = 65534;
            setfsuid(Nobody);
        }
        // Without ignoring the signal, the first write past the limit would end the whole test
        // program. Ignored, the write fails with "File too large", the reason the tests expect.
        if (kind == NoRoom) {
            // The file cannot grow past a byte, as on a full disk.
            m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &m_oldLimit);
            rlimit tiny = m_oldLimit;
            // The soft limit alone is lowered; the hard one stays, so that lift() may raise it
            // again without privileges. The limit holds for the whole process, and so for any
            // other file it writes meanwhile, which is why it should be lifted soon.
            tiny.rlim_cur = 1;
            setrlimit(RLIMIT_FSIZE, &tiny);
        }
    }

    // May be called at any time and repeatedly: with the kind back at None a further call does
    // nothing. The message hook, the test, cleanup() and the destructor all rely on that.
    void lift()
    {
        if (m_kind == ReadOnly && geteuid() == 0) {
            setfsuid(0);
        }
        if (m_kind == NoRoom) {
            // The limit goes first and the signal's handling second, so that there is no moment
            // when the tiny limit meets a signal that ends the program.
            setrlimit(RLIMIT_FSIZE, &m_oldLimit);
            std::signal(SIGXFSZ, m_oldSignal);
        }
        m_kind = None;
    }

    ~Restriction() { lift(); }

private:
    Kind m_kind = None;
    // The limit and the signal handler hold meaningful values just between a NoRoom impose() and
    // its lift().
    rlimit m_oldLimit{};
    void (*m_oldSignal)(int) = SIG_DFL;
};

} // namespace

// What the name written to holds before: a file of its own, or something that is none.
enum class Before { File, NamedPipe };

// Lets the data tables carry these types in their columns. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Grid)
Q_DECLARE_METATYPE(Before)

class TestKeeping : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copyPutsTheCanvasOnTheClipboard_data();
    void copyPutsTheCanvasOnTheClipboard();
    void copyInTheFieldCopiesItsText_data();
    void copyInTheFieldCopiesItsText();
    void canvasMenuOffersTheCommands();
    void commandsWaitForTheRedraw();
    void savesThePixelsAsPng();
    void savesUnderTheNameItsBytesGive();
    void saveDialogNamesByTheChosenType_data();
    void saveDialogNamesByTheChosenType();
    void savesVectorsAsSvg_data();
    void savesVectorsAsSvg();
    void savesVectorsAsPdf_data();
    void savesVectorsAsPdf();
    void printsGridPaper_data();
    void printsGridPaper();
    void failedWriteLeavesEverythingAsItWas_data();
    void failedWriteLeavesEverythingAsItWas();
    void longMessagesFitOnTheScreen();
    void commandsWaitingWhenTheWindowClosesDoNothing();
    void cancelledDialogsDoNothing();

private:
    // The window at its stored size, shown and active, so that its shortcuts work.
    void give(Form1& window, const QKeySequence& keys)
    {
        // The keys go to the window and not to the widget with the focus, so this tests the
        // window's shortcuts. The tests look at the results straight after the call.
        QTest::keySequence(widgetOf(window), keys);
    }
    // Sets the grid up and saves it by Ctrl+S as `name` in the test's folder.
    QString saveWith(Form1& window, const Grid& grid, const QString& name);

    // Declared first, so that it is constructed before the other members and destroyed after them.
    runtime::testing::Session m_runtime;
    // Held by pointer so that init() can replace it: each run of a test gets an empty folder, and
    // the previous one is deleted with its contents.
    std::unique_ptr<QTemporaryDir> m_temporary;
    QString m_folder;
    // What the save dialog answers; empty stands for a cancelled dialog. The name is kept as
    // bytes, since a file name need not be valid UTF-8.
    std::optional<std::string> m_saveAs;
    int m_saveDialogs = 0;
    // Plays the user in the print dialog: it may set up the printer and returns true to print or
    // false to cancel.
    std::function<bool(QPrinter&)> m_print;
    int m_printDialogs = 0;
    // The texts of the critical messages shown since init(); an empty list is how the tests
    // recognise success.
    QStringList m_messages;
    Restriction m_restriction;
    // Chosen by a test beforehand, and put into force by the save hook or by the test's own print
    // answer.
    Restriction::Kind m_restrictionKind = Restriction::None;
};

// Qt Test runs this before each test and each row of its table, so nothing set here carries over
// from one row to the next. By default both dialogs are cancelled and no restriction applies.
void TestKeeping::init()
{
    m_temporary = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temporary->isValid());
    m_folder = m_temporary->path();
    m_saveAs.reset();
    m_saveDialogs = 0;
    m_print = [](QPrinter&) { return false; };
    m_messages.clear();
    m_restrictionKind = Restriction::None;
    runtime::testing::answerSaveDialogs(
        [this](const runtime::SaveFileRequest&, const std::string&) {
            // Counted before the answer is given, so that cancelled dialogs count too.
            ++m_saveDialogs;
            // What follows the dialog writes the file.
            m_restriction.impose(m_restrictionKind);
            return m_saveAs;
        });
    runtime::testing::answerMessages([this](const std::string& text, runtime::MessageKind kind) {
        // Lifted before anything else, because a message means that the writing is over, and what
        // the test does from here on, its own output included, must not meet the restriction.
        m_restriction.lift();
        // A message of another kind fails the test, and the return hidden in the macro leaves its
        // text out of m_messages.
        QCOMPARE(kind, runtime::MessageKind::Critical);
        m_messages << QString::fromStdString(text);
    });
    m_printDialogs = 0;
    runtime::testing::answerPrintDialogs([this](QPrinter& printer) {
        ++m_printDialogs;
        // m_print is looked up when the dialog is asked for, so a test may assign its own answer
        // after the hook is in place.
        return m_print(printer);
    });
    // Several tests conclude from an empty clipboard that nothing was copied, which holds only if
    // no earlier test's picture is left on it.
    QGuiApplication::clipboard()->clear();
}

// Runs after failed tests as well, where a QVERIFY may have returned before the test lifted its
// restriction. The hooks are taken away because some of them lead to lambdas that refer to
// variables of the finished test.
void TestKeeping::cleanup()
{
    m_restriction.lift();
    runtime::testing::answerSaveDialogs({});
    runtime::testing::answerMessages({});
    runtime::testing::answerPrintDialogs({});
    runtime::testing::setEventProcessingHook({});
}

// The path returned is the one the dialog was answered with, whether or not a file came of it;
// callers check m_messages for that.
QString TestKeeping::saveWith(Form1& window, const Grid& grid, const QString& name)
{
    setUp(window, grid);
    const QString path = QDir(m_folder).filePath(name);
    // Must be set before the shortcut, since the dialog's hook reads it while the command runs.
    m_saveAs = path.toStdString();
    give(window, Save);
    return path;
}

void TestKeeping::copyPutsTheCanvasOnTheClipboard_data()
{
    // Fields a row does not name keep the defaults of Grid: 20 pixels, width 1, solid.
    QTest::addColumn<Grid>("grid");
    QTest::newRow("solid pixels") << Grid{};
    QTest::newRow("dotted millimetres") << Grid{.spacing = 7, .millimetres = true, .dotted = true};
    QTest::newRow("thick lines") << Grid{.spacing = 33, .thickness = 5};
}

void TestKeeping::copyPutsTheCanvasOnTheClipboard()
{
    QFETCH(Grid, grid);
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    setUp(*window, grid);
    // The window's look, the canvas and the title are recorded after the set-up and before the
    // command, so that any later difference is the command's doing.
    const QImage look = widgetOf(*window)->grab().toImage();
    // A deep copy, so that the expected pixels stay those from before the command even if the
    // canvas is drawn on again.
    const QImage canvas = testing::imageOf(window->Picture1).copy();
    const std::string title = window->Caption();

    give(*window, Copy);
    const QImage copied = QGuiApplication::clipboard()->image();
    // Device pixels, as many as the canvas has.
    QCOMPARE(copied.size(), canvas.size());
    QVERIFY(samePixels(copied, canvas));
    // Nothing in the window changed.
    QVERIFY(samePixels(widgetOf(*window)->grab().toImage(), look));
    QCOMPARE(window->Caption(), title);
}

void TestKeeping::copyInTheFieldCopiesItsText_data()
{
    // Steps are separated by blanks: key names with S- for Shift and C- for Ctrl, "double-click",
    // or "drag-to-N" with N a place between characters.
    QTest::addColumn<QString>("selecting"); // after the field is reached by Tab
    QTest::addColumn<QString>("copied");    // "" for nothing on the clipboard at all

    QTest::newRow("all of it, as Tab selects it") << ""
                                                  << "20 px";
    QTest::newRow("its end, by Shift and the left arrow") << "End S-Left S-Left"
                                                          << "px";
    QTest::newRow("its start, by Shift and the right arrow") << "Home S-Right S-Right"
                                                             << "20";
    // The plain arrow first drops the selection that Tab made, so that the whole text can come
    // from Ctrl+A alone.
    QTest::newRow("all of it again, by Ctrl+A") << "Left C-A"
                                                << "20 px";
    QTest::newRow("a word, by a double click on it") << "Left double-click"
                                                     << "20";
    QTest::newRow("its start, by a drag") << "drag-to-1"
                                          << "2";
    // The arrow drops the selection. Ctrl+C must then leave the clipboard empty and not fall
    // through to the window's own Copy, which would put the picture there.
    QTest::newRow("nothing selected: nothing, not the picture") << "Right"
                                                                << "";
}

// In the field Ctrl+C is the field's own: its selected text, as in any read-only field.
void TestKeeping::copyInTheFieldCopiesItsText()
{
    QFETCH(QString, selecting);
    QFETCH(QString, copied);
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    auto* field = widgetOf(window->Text1);
    // Tab from the spacing, through the keyboard's stops to the field.
    while (QApplication::focusWidget() != field) {
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(before, Qt::Key_Tab);
        // Fails at once if a Tab leaves the focus where it was, instead of pressing it for ever.
        QVERIFY(QApplication::focusWidget() != before);
    }
    // The point at the left edge of the character at `offset`, asked of the accessibility
    // interface, which answers in screen coordinates. Moved down by 3 pixels, it lies within the
    // line of text and not on its upper edge.
    const auto boundary = [&](int offset) {
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(field)->textInterface();
        return field->mapFromGlobal(text->characterRect(offset).topLeft()) + QPoint(0, 3);
    };
    for (const QString& step : selecting.split(' ', Qt::SkipEmptyParts)) {
        if (step == "double-click") {
            // Boundary 1 lies between the "2" and the "0", so inside the word to be selected.
            QTest::mouseDClick(field, Qt::LeftButton, {}, boundary(1));
        } else if (step.startsWith("drag-to-")) {
            // "drag-to-" is 8 characters long, so mid(8) leaves the number. The drag starts before
            // the first character; to boundary 1 it selects the "2".
            QTest::mousePress(field, Qt::LeftButton, {}, boundary(0));
            QTest::mouseMove(field, boundary(step.mid(8).toInt()));
            QTest::mouseRelease(field, Qt::LeftButton, {}, boundary(step.mid(8).toInt()));
        } else {
            // "S-Left" becomes "Shift+Left" and "C-A" becomes "Ctrl+A", while "End" or "Right"
            // pass unchanged. The step is copied first because replace() changes the string it is
            // called on.
            QTest::keySequence(
                field, QKeySequence(QString(step).replace("S-", "Shift+").replace("C-", "Ctrl+")));
        }
    }
    QTest::keySequence(field, Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    // Text alone is not enough: a picture beside it would mean that the window's command ran as
    // well.
    QVERIFY(QGuiApplication::clipboard()->image().isNull());
    QCOMPARE(QApplication::focusWidget(), field);
}

void TestKeeping::canvasMenuOffersTheCommands()
{
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    const QImage look = widgetOf(*window)->grab().toImage();
    QWidget* canvas = widgetOf(window->Picture1);
    // A right press as the window system delivers it, which asks for the canvas's menu.
    const QPoint inside = canvas->mapTo(widgetOf(*window), canvas->rect().center());
    QTest::mouseClick(widgetOf(*window)->windowHandle(), Qt::RightButton, {}, inside);
    // Waited for, as the menu may open some time after the press.
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        // Text and shortcut are joined by a tab, so that one comparison covers the wording, the
        // access keys, the shortcuts and their order.
        entries << action->text() + '\t' + action->shortcut().toString();
    }
    QCOMPARE(entries, (QStringList{"&Copy\tCtrl+C", "&Save Image…\tCtrl+S", "&Print…\tCtrl+P",
                                   "&Keys and About…\tF1"}));
    // Its access key chooses an entry.
    QTest::keyClick(menu, Qt::Key_C);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    // Shows that the entry does the same as Ctrl+C, while the next check shows that opening and
    // closing the menu left no trace in the window.
    QVERIFY(samePixels(QGuiApplication::clipboard()->image(), testing::imageOf(window->Picture1)));
    QVERIFY(samePixels(widgetOf(*window)->grab().toImage(), look));

    // The control panel has no such menu.
    QWidget* frame = widgetOf(window->Frame1);
    // Three pixels in from the frame's upper right corner, to press on the frame itself. The
    // events are then processed, so that a menu would have had its chance to appear before its
    // absence is checked.
    QTest::mouseClick(widgetOf(*window)->windowHandle(), Qt::RightButton, {},
                      frame->mapTo(widgetOf(*window), QPoint(frame->width() - 3, 3)));
    QApplication::processEvents();
    QVERIFY(QApplication::activePopupWidget() == nullptr);
}

// Ctrl+C in the middle of a redraw copies the redrawn grid, which the screen shows once the
// redraw is over, not the half that is drawn by then.
void TestKeeping::commandsWaitForTheRedraw()
{
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    int given = 0;
    // The hook runs whenever the redraw lets events through. The fourth call gives the command, at
    // which point the drawing is under way. The counter is raised before the command is given, so
    // a nested call could not give it a second time.
    runtime::testing::setEventProcessingHook([&] {
        if (given++ == 3) {
            give(*window, Copy);
        }
    });
    testing::scrollBar(*window)->setValue(9);
    runtime::testing::setEventProcessingHook({});
    // Shows that the hook got as far as giving the command; otherwise the comparison below would
    // say nothing about waiting.
    QVERIFY(given > 3);
    // Integer divisions: 602 / 9 is 66 and 813 / 9 is 90, the whole cells that fit in each
    // direction at the new spacing.
    QCOMPARE(window->Caption(), testing::expectedTitle(602 / 9, 813 / 9));
    QVERIFY(samePixels(QGuiApplication::clipboard()->image(), testing::imageOf(window->Picture1)));
}

void TestKeeping::savesThePixelsAsPng()
{
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    const QString path = saveWith(*window, {.spacing = 13, .dotted = true}, "grid.png");
    QCOMPARE(m_saveDialogs, 1);
    QCOMPARE(m_messages, QStringList());
    const QImage saved(path);
    const QImage& canvas = testing::imageOf(window->Picture1);
    QCOMPARE(saved.size(), canvas.size());
    QVERIFY(samePixels(saved, canvas));
    // Its physical size is the canvas's logical size, 96 pixels to the inch, whatever the
    // screen's own density.
    if (qEnvironmentVariableIsSet("ZORVANTI_XVFB_DPI")) {
        // Makes sure that the display really has the density the variable names. Otherwise the
        // check below would pass without showing that the density has no influence.
        QProcess xdpyinfo;
        xdpyinfo.start("xdpyinfo");
        QVERIFY(xdpyinfo.waitForFinished(60000));
        const QString dpi = qEnvironmentVariable("ZORVANTI_XVFB_DPI");
        QVERIFY(xdpyinfo.readAllStandardOutput().contains(
            QStringLiteral("resolution:    %1x%1 dots per inch").arg(dpi).toLatin1()));
    }
    const double ratio = canvas.devicePixelRatio();
    // PNG stores dots per metre as whole numbers: 96 / 0.0254 gives 3780 at scale factor 1, and
    // twice that before rounding gives 7559 at 2.
    QCOMPARE(saved.dotsPerMeterX(), qRound(PixelsPerInch * ratio / 0.0254));
    QCOMPARE(saved.dotsPerMeterY(), qRound(PixelsPerInch * ratio / 0.0254));
}

// The dialog's name is the system's: bytes that are not UTF-8 name that very file, and the
// file a decoder would make of them is left alone.
void TestKeeping::savesUnderTheNameItsBytesGive()
{
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    const QByteArray folder = QFile::encodeName(m_folder);
    // The name that results when the invalid byte below is replaced by U+FFFD, here in its UTF-8
    // form. A program that took the name through a decoder would write to this file.
    const QByteArray decoded = folder + "/x\xEF\xBF\xBD.png";
    {
        // In a block of its own, so that the file is closed and its text on disk before the
        // command runs.
        QFile unrelated(QFile::decodeName(decoded));
        QVERIFY(unrelated.open(QIODevice::WriteOnly));
        unrelated.write("unrelated");
    }
    const QByteArray name = folder + "/x\xFF.png";
    m_saveAs = name.toStdString();
    give(*window, Save);
    QCOMPARE(m_messages, QStringList());
    // The system's own stat with the raw bytes, because a QString might not carry this name back
    // unchanged.
    struct stat saved = {};
    QCOMPARE(stat(name.constData(), &saved), 0);
    QVERIFY(S_ISREG(saved.st_mode) && saved.st_size > 0);
    QCOMPARE(contentsOf(QFile::decodeName(decoded)), QByteArray("unrelated"));
}

void TestKeeping::saveDialogNamesByTheChosenType_data()
{
    QTest::addColumn<int>("type"); // the filter's place in the dialog's list
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    // The format is judged by the file's first bytes, so a file with the right name and the wrong
    // contents fails too.
    QTest::addColumn<QByteArray>("begins");

    QTest::newRow("any picture: a bare name is a PNG") << 0 << "filt"
                                                       << "filt.png" << QByteArray("\x89PNG");
    QTest::newRow("SVG chosen: a bare name is an SVG") << 2 << "filt"
                                                       << "filt.svg" << QByteArray("<?xml");
    QTest::newRow("PDF chosen: a bare name is a PDF") << 3 << "filt"
                                                      << "filt.pdf" << QByteArray("%PDF");
    QTest::newRow("PNG chosen: a name's own suffix stays") << 1 << "filt.svg"
                                                           << "filt.svg" << QByteArray("<?xml");
    QTest::newRow("SVG chosen: the suffix's case stays") << 2 << "filt.PDF"
                                                         << "filt.PDF" << QByteArray("%PDF");
}

// Qt's own dialog, answered as a user does: the type chosen from its list by the keyboard, a
// name given, Return.
void TestKeeping::saveDialogNamesByTheChosenType()
{
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(QByteArray, begins);
    // Takes away the answer that init() installed, so that the real dialog opens.
    runtime::testing::answerSaveDialogs({});
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    // Set beforehand, so that it stands if no dialog ever appears. The steps below clear or
    // replace it.
    QString failure = "no file dialog";
    // Armed before the shortcut, because the command does not return while the modal dialog is
    // open; the timer fires within the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = nullptr;
        if (!QTest::qWaitFor([&] {
                dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                return dialog != nullptr && dialog->isVisible();
            })) {
            return;
        }
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (types == nullptr || name == nullptr) {
            failure = "not Qt's own dialog";
            // The dialog is closed on failure too, as the command and with it the test would
            // otherwise never return.
            dialog->reject();
            return;
        }
        failure.clear();
        // The list starts at its first entry, so `type` presses of Down reach the entry with that
        // index.
        for (int step = 0; step < type; ++step) {
            QTest::keyClick(types, Qt::Key_Down);
        }
        // Set rather than typed: the completer's popup would take the Return.
        name->setText(QDir(m_folder).filePath(typed));
        QTest::keyClick(name, Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return !dialog->isVisible(); })) {
            failure = "the dialog stays open";
            dialog->reject();
        }
    });
    give(*window, Save);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(m_messages, QStringList());
    // Compares the whole folder, so that a second file under the bare name or with a doubled
    // suffix would be noticed.
    QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList{saved});
    QFile file(QDir(m_folder).filePath(saved));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(begins.size()) == begins);
}

void TestKeeping::savesVectorsAsSvg_data()
{
    // The rows cross both kinds of line with both units, and with odd and even widths, since half
    // of a width is rounded down where a line's band starts.
    QTest::addColumn<Grid>("grid");
    QTest::newRow("solid pixels") << Grid{};
    QTest::newRow("solid millimetres, even width")
        << Grid{.spacing = 10, .millimetres = true, .thickness = 4};
    QTest::newRow("dotted pixels") << Grid{.spacing = 25, .dotted = true};
    QTest::newRow("dotted millimetres, odd width")
        << Grid{.spacing = 15, .millimetres = true, .thickness = 3, .dotted = true};
}

void TestKeeping::savesVectorsAsSvg()
{
    QFETCH(Grid, grid);
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    const QString path = saveWith(*window, grid, "grid.svg");
    QCOMPARE(m_messages, QStringList());
    const SvgDrawing drawing = readSvg(contentsOf(path));

    // The canvas's logical size, a pixel 1/96 inch.
    constexpr QSizeF Interior(813, 602);
    QVERIFY(near(drawing.millimetres.width(), Interior.width() / PixelsPerInch * 25.4, 0.01));
    QVERIFY(near(drawing.millimetres.height(), Interior.height() / PixelsPerInch * 25.4, 0.01));
    QVERIFY(!drawing.rects.isEmpty());
    QCOMPARE(drawing.rects.first().first, QRectF(QPointF(0, 0), Interior));
    QCOMPARE(drawing.rects.first().second, QString("#ffffff"));

    const int w = grid.thickness;
    const QList<double> rows = positions(grid, Interior.height());
    const QList<double> columns = positions(grid, Interior.width());
    constexpr double Within = 0.001;
    if (!grid.dotted) {
        // The order is part of what is checked: rows from the top, then columns from the left. The
        // rectangles are expected uncut, so at width 4 the first row starts at -2.
        QList<QRectF> expected;
        for (const double y : rows) {
            expected << QRectF(0, firstCovered(y, w), Interior.width(), w);
        }
        for (const double x : columns) {
            expected << QRectF(firstCovered(x, w), 0, w, Interior.height());
        }
        const auto lines = drawing.rects.mid(1);
        // Compared before the loop, which takes entries by the index of the expected ones.
        QCOMPARE(lines.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QRectF& found = lines[i].first;
            QVERIFY2(near(found.x(), expected[i].x(), Within) &&
                         near(found.y(), expected[i].y(), Within) &&
                         near(found.width(), expected[i].width(), Within) &&
                         near(found.height(), expected[i].height(), Within),
                     qPrintable(QStringLiteral("line %1").arg(i)));
            QCOMPARE(lines[i].second, QString("#000000"));
        }
        // Solid lines must be filled rectangles and nothing else; the dotted case below is the one
        // that uses strokes.
        QVERIFY(drawing.strokes.isEmpty());
        return;
    }
    // Dots as dashes down the middle of each line's band: squares as wide as the pen, gaps the
    // same, one of them from -(w / 2) on the origin.
    QList<QLineF> expected;
    for (const double y : rows) {
        // Half the width as a real number here, unlike in firstCovered: at width 3 a line at 0
        // covers -1 to 2 and has its middle at 0.5.
        const double middle = firstCovered(y, w) + w / 2.0;
        expected << QLineF(0, middle, Interior.width(), middle);
    }
    for (const double x : columns) {
        const double middle = firstCovered(x, w) + w / 2.0;
        expected << QLineF(middle, 0, middle, Interior.height());
    }
    QCOMPARE(drawing.strokes.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const SvgDrawing::Stroke& found = drawing.strokes[i];
        const QString name = QStringLiteral("line %1").arg(i);
        QVERIFY2(near(found.line.x1(), expected[i].x1(), Within) &&
                     near(found.line.y1(), expected[i].y1(), Within) &&
                     near(found.line.x2(), expected[i].x2(), Within) &&
                     near(found.line.y2(), expected[i].y2(), Within),
                 qPrintable(name));
        QCOMPARE(found.width, double(w));
        QCOMPARE(found.dashes, QStringLiteral("%1,%1").arg(w));
        QCOMPARE(found.color, QString("#000000"));
        // Where the pattern starts, counted back from the line's start, is a dot's start.
        const double along = found.line.x1() == found.line.x2() ? found.line.y1() : found.line.x1();
        // The pattern begins dashOffset before the line's start, and adding w / 2 moves a right
        // start onto a multiple of 2w. At width 3 a line from 0 with offset 1 starts its pattern
        // at -1, which gives 0; offset 7 gives -6 and is as good.
        const double dotStart = along - found.dashOffset + w / 2;
        // std::remainder goes to the nearest multiple, so a value slightly below one gives a small
        // negative number and not nearly 2w.
        QVERIFY2(near(std::remainder(dotStart, 2.0 * w), 0, Within), qPrintable(name));
    }
}

void TestKeeping::savesVectorsAsPdf_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::newRow("pixels") << Grid{.spacing = 20, .thickness = 2};
    QTest::newRow("millimetres") << Grid{.spacing = 10, .millimetres = true};
}

void TestKeeping::savesVectorsAsPdf()
{
    QFETCH(Grid, grid);
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    const QString path = saveWith(*window, grid, "grid.pdf");
    QCOMPARE(m_messages, QStringList());

    constexpr int Dpi = 300;
    constexpr double DotsPerPixel = Dpi / PixelsPerInch;
    constexpr QSizeF Interior(813, 602);
    const QImage page = rasterise(path, Dpi);
    QVERIFY(!page.isNull());
    // The page is the canvas's logical size, exactly: 609.75 x 451.5 points.
    QCOMPARE(pdfInfo(path).value("Page size"), "609.75 x 451.5 pts");
    QCOMPARE(pdfInfo(path).value("Title"), "Grid");
    // 813 * 3.125 is 2540.6, which is no whole number of dots, so one dot either way is allowed.
    QVERIFY(near(page.width(), Interior.width() * DotsPerPixel, 1));
    QVERIFY(near(page.height(), Interior.height() * DotsPerPixel, 1));
    // Down and across the middle of the first cell, through every line of the other direction.
    const int middle = qRound(betweenLines(grid) * DotsPerPixel);
    const QString rows = compareRuns(darkRuns(page, true, middle),
                                     bandMiddles(positions(grid, Interior.height()), grid.thickness,
                                                 Interior.height(), DotsPerPixel),
                                     1.5);
    QVERIFY2(rows.isEmpty(), qPrintable("rows:" + rows));
    const QString columns = compareRuns(darkRuns(page, false, middle),
                                        bandMiddles(positions(grid, Interior.width()),
                                                    grid.thickness, Interior.width(), DotsPerPixel),
                                        1.5);
    QVERIFY2(columns.isEmpty(), qPrintable("columns:" + columns));
}

void TestKeeping::printsGridPaper_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<int>("copies");
    QTest::newRow("A4, millimetres")
        << Grid{.spacing = 10, .millimetres = true, .thickness = 2} << QPageSize::A4 << 1;
    // Dotted lines and two copies go together here, so that the second sheet is measured too and
    // not just counted.
    QTest::newRow("Letter, pixels, two copies")
        << Grid{.spacing = 24, .dotted = true} << QPageSize::Letter << 2;
}

// The printable area, inside margins of their own on each side, filled with the grid from its
// corner: millimetres real, a pixel 1/96 inch; nothing in the margins.
void TestKeeping::printsGridPaper()
{
    QFETCH(Grid, grid);
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(int, copies);
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    setUp(*window, grid);
    // In whole points, which PDF pages are laid out in.
    const QMarginsF margins(57, 43, 28, 71);
    const QString path = QDir(m_folder).filePath("printed.pdf");
    // Stands in for the user's choices in the dialog: a PDF file as the printer, with this paper,
    // these margins and this number of copies.
    m_print = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(paper));
        printer.setPageMargins(margins, QPageLayout::Point);
        printer.setCopyCount(copies);
        return true;
    };
    const QImage look = widgetOf(*window)->grab().toImage();
    give(*window, Print);
    QCOMPARE(m_messages, QStringList());
    QVERIFY(samePixels(widgetOf(*window)->grab().toImage(), look));
    const QMap<QString, QString> info = pdfInfo(path);
    // Each copy is expected as a page of its own in the file.
    QCOMPARE(info.value("Pages").toInt(), copies);
    QCOMPARE(info.value("Title"), "Grid paper");
    // Compared by its beginning, since pdfinfo may add the paper's name after the size.
    QVERIFY2(info.value("Page size")
                 .startsWith(QStringLiteral("%1 x %2 pts")
                                 .arg(QPageSize(paper).sizePoints().width())
                                 .arg(QPageSize(paper).sizePoints().height())),
             qPrintable(info.value("Page size")));

    constexpr int Dpi = 300;
    constexpr double PointsPerInch = 72.0;
    constexpr double DotsPerPoint = Dpi / PointsPerInch;
    constexpr double DotsPerPixel = Dpi / PixelsPerInch;
    const QSizeF paperPoints = QPageSize(paper).sizePoints();
    // For A4, 595 x 842 points, this leaves 510 x 728 points, which are 680 x 970.67 logical
    // pixels. At 10 mm that makes 18 upright lines and 26 level ones.
    const QRectF printable = QRectF(QPointF(0, 0), paperPoints).marginsRemoved(margins);
    const QSizeF printablePixels = printable.size() / PointsPerInch * PixelsPerInch;
    for (int sheet = 1; sheet <= copies; ++sheet) {
        const QImage page = rasterise(path, Dpi, sheet);
        QVERIFY(!page.isNull());
        QVERIFY(near(page.width(), paperPoints.width() * DotsPerPoint, 1));
        QVERIFY(near(page.height(), paperPoints.height() * DotsPerPoint, 1));
        const QRectF inside(printable.topLeft() * DotsPerPoint, printable.size() * DotsPerPoint);
        // The lines from the printable area's corner on, a run for each.
        const double between = betweenLines(grid) * DotsPerPixel;
        // The place between the lines counts from the printable area's corner, so the margin is
        // added. For A4 that is 237.5 + 59.06, rounded to dot 297 from the paper's left edge.
        QList<double> rows = darkRuns(page, true, qRound(inside.left() + between));
        QList<double> columns = darkRuns(page, false, qRound(inside.top() + between));
        // darkRuns measures from the paper's edge, while the expected middles count from the
        // printable area's corner.
        for (double& row : rows) {
            row -= inside.top();
        }
        for (double& column : columns) {
            column -= inside.left();
        }
        const QString rowFailures =
            compareRuns(rows,
                        bandMiddles(positions(grid, printablePixels.height()), grid.thickness,
                                    printablePixels.height(), DotsPerPixel),
                        1.5);
        QVERIFY2(rowFailures.isEmpty(), qPrintable("rows:" + rowFailures));
        const QString columnFailures =
            compareRuns(columns,
                        bandMiddles(positions(grid, printablePixels.width()), grid.thickness,
                                    printablePixels.width(), DotsPerPixel),
                        1.5);
        QVERIFY2(columnFailures.isEmpty(), qPrintable("columns:" + columnFailures));
        // The margins stay white.
        const QRectF margin = inside.adjusted(-1, -1, 1, 1);
        // Every second dot in each direction is looked at, which is a quarter of the page and
        // still meets any mark two dots wide and high.
        for (int y = 0; y < page.height(); y += 2) {
            for (int x = 0; x < page.width(); x += 2) {
                if (!margin.contains(x, y) && qGray(page.pixel(x, y)) != 255) {
                    QFAIL(qPrintable(QStringLiteral("ink at %1,%2 in the margin").arg(x).arg(y)));
                }
            }
        }
        if (sheet == 1 && paper == QPageSize::A4 &&
            qEnvironmentVariableIsSet("ZORVANTI_PRINTED_PAGE")) {
            // The README's picture of a printed page.
            rasterise(path, 100).save(qEnvironmentVariable("ZORVANTI_PRINTED_PAGE"));
        }
    }
}

void TestKeeping::failedWriteLeavesEverythingAsItWas_data()
{
    QTest::addColumn<QKeySequence>("command");
    QTest::addColumn<QString>("name");
    // Kept as an int, since the enum is not declared for use in test data; the test casts it back.
    QTest::addColumn<int>("restriction");
    QTest::addColumn<Before>("before");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("reason");
    QTest::newRow("saved, read-only folder") << Save << "grid.png" << int(Restriction::ReadOnly)
                                             << Before::File << false << "Permission denied";
    QTest::newRow("saved, no room for the file") << Save << "grid.png" << int(Restriction::NoRoom)
                                                 << Before::File << false << "File too large";
    QTest::newRow("saved, a vector file with no room")
        << Save << "grid.svg" << int(Restriction::NoRoom) << Before::File << false
        << "File too large";
    QTest::newRow("saved, a full disk") << Save << "grid.png" << int(Restriction::None)
                                        << Before::File << true << "No space left on device";
    QTest::newRow("saved, a vector file on a full disk")
        << Save << "grid.pdf" << int(Restriction::None) << Before::File << true
        << "No space left on device";
    // The preparation cannot create a file in a folder that is not there, so here it is the lack
    // of any new entry that is checked.
    QTest::newRow("saved, no such folder") << Save << "missing/grid.png" << int(Restriction::None)
                                           << Before::File << false << "No such file or directory";
    QTest::newRow("saved, a name of another format")
        << Save << "grid.jpg" << int(Restriction::None) << Before::File << false
        << "the name must end in .png, .svg or .pdf";
    // Opening a pipe for writing can block until somebody reads from it, so the test would hang if
    // the command tried.
    QTest::newRow("saved, a named pipe, not waited on")
        << Save << "grid.png" << int(Restriction::None) << Before::NamedPipe << false
        << "it is a named pipe, not a regular file";
    QTest::newRow("printed to a file, a full disk")
        << Print << "printed.pdf" << int(Restriction::None) << Before::File << true
        << "No space left on device";
    QTest::newRow("printed to a file, no room for the file")
        << Print << "printed.pdf" << int(Restriction::NoRoom) << Before::File << false
        << "File too large";
    QTest::newRow("printed to a file, read-only folder")
        << Print << "printed.pdf" << int(Restriction::ReadOnly) << Before::File << false
        << "Permission denied";
    QTest::newRow("printed to a file, no such folder")
        << Print << "missing/printed.pdf" << int(Restriction::None) << Before::File << false
        << "No such file or directory";
    QTest::newRow("printed to a file, a named pipe, not waited on")
        << Print << "printed.pdf" << int(Restriction::None) << Before::NamedPipe << false
        << "it is a named pipe, not a regular file";
}

// A file that cannot be written whole, saved or printed to, is reported by its name and the
// reason, and what was there stays byte for byte, as do the window and its title.
void TestKeeping::failedWriteLeavesEverythingAsItWas()
{
    QFETCH(QKeySequence, command);
    QFETCH(QString, name);
    QFETCH(int, restriction);
    QFETCH(Before, before);
    QFETCH(bool, fullDisk);
    QFETCH(QString, reason);
    // Declared before the window, so that it is destroyed after it, when the window can no longer
    // use the folder. It comes before anything is written there, so that the files end up on the
    // small file system.
    std::optional<testing::SmallFileSystem> disk;
    if (fullDisk) {
        disk.emplace(m_folder, 256 * 1024);
        if (!disk->mounted()) {
            // Where such a file system cannot be mounted the row is skipped with the reason and
            // does not fail.
            QSKIP(disk->why().constData());
        }
    }
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    setUp(*window, {.spacing = 11});
    const QString path = QDir(m_folder).filePath(name);
    const QByteArray saved = "the file written before";
    if (before == Before::NamedPipe) {
        QVERIFY(testing::makeSpecial(testing::Special::NamedPipe, path));
    } else {
        QFile existing(path);
        // Fails quietly in the row without the folder; the later check for the file's existence
        // takes that into account.
        if (existing.open(QIODevice::WriteOnly)) {
            existing.write(saved);
        }
    }
    if (disk) {
        // Filled after the earlier file was written, as there would be no room for it afterwards.
        QVERIFY(disk->fill("filler"));
    }
    const QByteArray kind = testing::kindsAt(path);
    // Hidden entries are listed too, so that a temporary file left behind by a failed write would
    // be noticed.
    const QStringList files = QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden);
    // The old rights are kept, as the folder has to be writable again for later steps and for its
    // removal. They are changed last, when the preparations in the folder are done.
    QFile::Permissions permissions = QFile::permissions(m_folder);
    if (restriction == Restriction::ReadOnly) {
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                            QFile::ExeOther);
    }
    // What follows the dialog writes the file.
    m_restrictionKind = static_cast<Restriction::Kind>(restriction);
    m_saveAs = path.toStdString();
    m_print = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // The print answer imposes the restriction itself, as the last thing before the program
        // goes on to write; for saving, the hook from init() does it.
        m_restriction.impose(m_restrictionKind);
        return true;
    };
    const QImage canvas = testing::imageOf(window->Picture1).copy();
    const QImage look = widgetOf(*window)->grab().toImage();
    const std::string title = window->Caption();

    give(*window, command);
    // Normally lifted by the message hook already. This covers a command that wrongly shows no
    // message, so that the checks below work without restriction.
    m_restriction.lift();
    QFile::setPermissions(m_folder, permissions);

    QCOMPARE(command == Print ? m_printDialogs : m_saveDialogs, 1);
    // Exactly one message: none would hide the failure from the user, and a second would repeat
    // it.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains(path) && m_messages.first().contains(reason),
             qPrintable(m_messages.first()));
    QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden), files);
    QCOMPARE(testing::kindsAt(path), kind);
    // Reading is left out for a pipe, where it could wait for a writer for ever, and where no file
    // could be created.
    if (before == Before::File && QFile::exists(path)) {
        QCOMPARE(contentsOf(path), saved);
    }
    QVERIFY(samePixels(testing::imageOf(window->Picture1), canvas));
    QVERIFY(samePixels(widgetOf(*window)->grab().toImage(), look));
    QCOMPARE(window->Caption(), title);
}

// A message box is on the screen whole, with its button: a long name loses its middle in the
// message rather than push the rest beyond the box, and the whole text is in its details.
void TestKeeping::longMessagesFitOnTheScreen()
{
    // Takes the answer from init() away, so that the real message box appears.
    runtime::testing::answerMessages({});
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    // The file's name has 204 characters, within the usual limit of 255 bytes, so the missing
    // folder is what makes the save fail. A name without blanks also offers no place to wrap the
    // line.
    const QString path = QDir(m_folder).filePath("missing/" + QString(200, 'n') + ".png");
    m_saveAs = path.toStdString();
    QString failure = "no message box";
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        const auto* label = box != nullptr ? box->findChild<QLabel*>("qt_msgbox_label") : nullptr;
        const QAbstractButton* ok = box != nullptr ? box->button(QMessageBox::Ok) : nullptr;
        if (label == nullptr || ok == nullptr) {
            failure = "no message box with its text and button";
            return;
        }
        // Once settled: the box and its button on the screen, and every run of its text within
        // the text's width.
        const auto fits = [&] {
            const QRect screen = box->screen()->availableGeometry();
            failure.clear();
            if (!screen.contains(box->frameGeometry()) ||
                !screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()))) {
                failure = "the box or its button beyond the screen";
            }
            // Text wraps at white space, so a single run wider than the label would be cut off.
            for (const QString& run : label->text().split(QRegularExpression("\\s+"))) {
                if (label->fontMetrics().horizontalAdvance(run) > label->contentsRect().width()) {
                    failure = "cut off at the box's edge: " + run;
                }
            }
            if (!box->detailedText().contains(path)) {
                failure = "the whole text is not in the details: " + box->detailedText();
            }
            return failure.isEmpty();
        };
        (void)QTest::qWaitFor(fits);
        // Closes the box whatever was found, so that the command returns and the test can report.
        box->accept();
    });
    give(*window, Save);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// A command given during a redraw waits for it; a window closed in that same redraw takes its
// commands with it.
void TestKeeping::commandsWaitingWhenTheWindowClosesDoNothing()
{
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    m_saveAs = QDir(m_folder).filePath("grid.png").toStdString();
    m_print = [](QPrinter&) { return false; };
    int point = 0;
    // The commands come at the third call and the closing at the fourth, so the commands are still
    // waiting for the redraw when the window goes.
    runtime::testing::setEventProcessingHook([&] {
        ++point;
        if (point == 3) {
            give(*window, Copy);
            give(*window, Save);
            give(*window, Print);
        } else if (point == 4) {
            widgetOf(*window)->close();
        }
    });
    testing::scrollBar(*window)->setValue(9);
    runtime::testing::setEventProcessingHook({});
    // Shows that both steps took place, and that the redraw let no further events through after
    // the window was closed.
    QCOMPARE(point, 4);
    QVERIFY(!window->isLoaded());
    QCOMPARE(m_saveDialogs, 0);
    QCOMPARE(m_printDialogs, 0);
    QVERIFY(QGuiApplication::clipboard()->image().isNull());
    // Along with the counters this shows that none of the three commands was carried out late.
    QCOMPARE(QDir(m_folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestKeeping::cancelledDialogsDoNothing()
{
    const auto window = testing::openActiveWindow();
    QVERIFY(window);
    const QString printed = QDir(m_folder).filePath("printed.pdf");
    // The file name is set although the dialog is then cancelled, so a program that ignored the
    // answer and printed would leave printed.pdf in the folder.
    m_print = [&](QPrinter& printer) {
        printer.setOutputFileName(printed);
        return false;
    };
    // m_saveAs is still empty from init(), which makes this a cancelled save dialog.
    give(*window, Save);
    give(*window, Print);
    QCOMPARE(m_saveDialogs, 1);
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(QDir(m_folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// The class with Q_OBJECT is defined in this source file and not in a header, so moc's output for
// it has to be included here.
QTEST_MAIN(TestKeeping)
#include "tst_keeping.moc"
