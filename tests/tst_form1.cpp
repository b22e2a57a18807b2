// SPDX-License-Identifier: MIT
// The grid window as it starts: its controls as stored, its settings after loading, its
// layout on resizing, its tab order and captions, and how it ends.

#include "Form1Actions.h"
#include "TestSupport.h"
#include "form/Form1.h"
#include "runtime/EventLoop.h"
#include "runtime/testing/Testing.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <functional>

using runtime::testing::widgetOf;

using form::Form1;
using runtime::RGB;
using testing::chooseThickness;
using testing::clickArrow;
using testing::clickOption;
using testing::expectedTitle;
using testing::pressSwatch;
using testing::scrollBar;

namespace {

// Held by value, so a Layout taken before a step keeps its numbers while the window changes, and
// can be compared with one taken afterwards.
struct Layout {
    QRect canvas;
    int frameTop = 0;
    std::string title;
};

// Rectangle and top edge are QWidget geometry, so they count from the parent widget's corner. The
// canvas rectangle includes the border, which is why its stored width is 815 while ScaleWidth()
// tells 813.
Layout layoutOf(const Form1& window)
{
    return {widgetOf(window.Picture1)->geometry(), widgetOf(window.Frame1)->y(), window.Caption()};
}

// Where a control's caption would need more room than the control gives it.
QString clippedCaption(QWidget* widget)
{
    // The room starts as the widget's full width and shrinks by what each kind of control keeps
    // for itself. The radio button must be asked for before the general button, because
    // QRadioButton is a QAbstractButton and its indicator would otherwise be counted as room for
    // the caption. A widget that is none of the three leaves the text empty and is reported as
    // fitting.
    const QFontMetrics metrics = widget->fontMetrics();
    QString text;
    int room = widget->width();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text();
        room = label->contentsRect().width();
    } else if (auto* option = qobject_cast<QRadioButton*>(widget)) {
        text = option->text();
        room -= widget->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
                widget->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // The ampersand marks the access key and takes no width of its own, so it must go before
        // the text is measured: "E&xit" is measured as "Exit".
        text = button->text().remove('&');
        room -= 2 * widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
    }
    if (text.isEmpty()) {
        return {};
    }
    // A label can draw only in its contents rectangle, so its height is measured there; the other
    // controls are given their whole height.
    const int height = qobject_cast<QLabel*>(widget) != nullptr
                           ? static_cast<QLabel*>(widget)->contentsRect().height()
                           : widget->height();
    // Measured from font metrics, not from pixels: this finds a caption too big for its control,
    // but not one cut by the way the control paints. captionsShowWhole looks at the drawn pixels
    // for that.
    if (metrics.horizontalAdvance(text) > room || metrics.height() > height) {
        return QStringLiteral("%1: \"%2\" needs %3 x %4 in %5 x %6")
            .arg(widget->objectName(), text)
            .arg(metrics.horizontalAdvance(text))
            .arg(metrics.height())
            .arg(room)
            .arg(widget->height());
    }
    return {};
}

// What a user does to the control panel, through the widgets themselves.
using UserAction = std::function<void(Form1&)>;

// The interface belongs to Qt's accessibility cache, so callers use the pointer and do not delete
// it.
QAccessibleInterface* accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// The smallest rectangle holding every pixel not of the background's colour, the faintest
// edge of a letter included.
QRect inkOf(const QImage& image, QRgb background)
{
    // A default QRect is null, and uniting it with a pixel gives that pixel alone, so the result
    // does not stretch to the corner at 0,0. An image of background only returns the null
    // rectangle, whose width and height are 0.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The comparison is exact and takes in the alpha byte, so the background must be given
            // as an opaque colour, as qRgb() and QColor::rgb() do.
            if (image.pixel(x, y) != background) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// The ink of a text drawn alone, on white, in a font: what a whole caption covers.
QRect inkOfText(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    // Ten pixels are left free on each side, since a letter may reach beyond its advance width or
    // the font's height; ink cut off here would make the reference too small. The picture has a
    // device pixel ratio of 1, so its sizes match those of a widget's grab only where that ratio
    // is 1 too.
    QImage image(metrics.horizontalAdvance(text) + 20, metrics.height() + 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText takes the baseline, not the top, hence the ascent added to the margin. Where the
    // text lands means nothing to the callers; they compare the width or height of the ink.
    painter.drawText(10, 10 + metrics.ascent(), text);
    // The painter has to finish with the image before its pixels are read.
    painter.end();
    return inkOf(image, qRgb(255, 255, 255));
}

// Pixels of a widget that differ between two pictures of it.
QRect differences(const QImage& a, const QImage& b)
{
    // Comparing a control with and without its text leaves the text's ink alone: frame, indicator
    // and background are the same in both and cancel out. The loops run over the first picture's
    // size, so both must be equally large. Equal pictures give a null rectangle.
    QRect changed;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    return changed;
}

// Maps the step names used in the rows of settingReactions_data to what they do. The names must
// match letter for letter: QMap::value() answers an unknown name with an empty function, and
// calling that throws std::bad_function_call.
const QMap<QString, UserAction>& userActions()
{
    // Built at the first call and kept for the run. The actions hold no window of their own; each
    // is given the one to work on, so the same table serves the fresh Form1 of every row.
    static const QMap<QString, UserAction> table{
        {"thickness 1", [](Form1& w) { chooseThickness(w, 1); }},
        {"thickness 2", [](Form1& w) { chooseThickness(w, 2); }},
        {"thickness 3", [](Form1& w) { chooseThickness(w, 3); }},
        {"thickness 4", [](Form1& w) { chooseThickness(w, 4); }},
        {"Dashed", [](Form1& w) { clickOption(w.Option2[1]); }},
        {"Solid", [](Form1& w) { clickOption(w.Option2[0]); }},
        {"mm", [](Form1& w) { clickOption(w.Option1[1]); }},
        {"px", [](Form1& w) { clickOption(w.Option1[0]); }},
        // The scroll bar's right arrow, and the groove between the thumb and it.
        {"arrow", [](Form1& w) { clickArrow(w, true); }},
        {"page",
         [](Form1& w) {
             // The bar is 97 pixels wide and 9 high, so the click lands at x 82, y 4: right of the
             // thumb at value 20 of 160, and still short of the right arrow. The row for this
             // action expects a jump of ten, from 20 to 30.
             QScrollBar* bar = scrollBar(w);
             QTest::mouseClick(bar, Qt::LeftButton, {},
                               QPoint(bar->width() - 15, bar->height() / 2));
         }},
        {"left key",
         [](Form1& w) {
             scrollBar(w)->setFocus();
             QTest::keyClick(scrollBar(w), Qt::Key_Left);
         }},
        {"right key",
         [](Form1& w) {
             scrollBar(w)->setFocus();
             QTest::keyClick(scrollBar(w), Qt::Key_Right);
         }},
        {"drag the thumb",
         [](Form1& w) {
             // The thumb is held before it is moved; the order is what makes this a drag. With the
             // slider down the new position 50 is not yet the value, and the rows expect the text
             // to stay at "20 px" until setSliderDown(false) hands the position over.
             scrollBar(w)->setSliderDown(true);
             scrollBar(w)->setSliderPosition(50);
         }},
        {"let go of the thumb", [](Form1& w) { scrollBar(w)->setSliderDown(false); }},
    };
    return table;
}

} // namespace

// QTest runs the private slots as tests, in the order of their declaration, and feeds each one the
// rows of the slot with the same name and _data at its end. The tests share no window: each builds
// its own Form1, so a row may change any setting without putting it back.
class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void startsWithTheStoredSettings();
    void countsTheGridInWords_data();
    void countsTheGridInWords();
    void startsWithTheStoredLayout();
    void offersWhatItsControlsOffer();
    void redrawDrawsTheGridAnew();
    void swatchesHoldTheirColors_data();
    void swatchesHoldTheirColors();
    void arrowsMoveThroughThePalette_data();
    void arrowsMoveThroughThePalette();
    void menuKeysOpenAMenu_data();
    void menuKeysOpenAMenu();
    void optionGroupsStopAtTheirChoice_data();
    void optionGroupsStopAtTheirChoice();
    void captionsFitTheirControls();
    void captionsShowWhole_data();
    void captionsShowWhole();
    void runCommandFacesNeedNoNarrowing_data();
    void runCommandFacesNeedNoNarrowing();
    void tabOrderFollowsTheStoredIndexes();
    void resizing_data();
    void resizing();
    void minimisingChangesNothingUntilRestored();
    void canvasWithoutMemoryKeepsItsLastPicture_data();
    void canvasWithoutMemoryKeepsItsLastPicture();
    void exitEndsTheProgram_data();
    void exitEndsTheProgram();
    void settingReactions_data();
    void settingReactions();
    void palette_data();
    void palette();
    void swatchColorIsReadAtThePress();
    void colorsInUseAreMarked_data();
    void colorsInUseAreMarked();
    void accessibleRolesAndNames_data();
    void accessibleRolesAndNames();
    void accessibleTreeHoldsTheShownControls();
    void accessibleNamesContainTheCaptions();
    void listAndFieldAreLabelled();
    void fieldShowsItsWholeText_data();
    void fieldShowsItsWholeText();
    void gridSizeStandsOnTheFieldsBaseline();
    void thicknessKeepsClearOfTheList();
    void focusIsShownAtStart();
    void canvasShowsTheKeyboardOnItsBorderAlone();
    void exitsAccessKeyIsItsKeyBinding();
    void arrayElementsTellTheirPlace_data();
    void arrayElementsTellTheirPlace();

private:
    // Lives as long as the test object. QTEST_MAIN makes the application object first and this one
    // after it, so the session starts when Qt is ready and ends before the application goes.
    runtime::testing::Session m_runtime;
};

void TestForm1::cleanup()
{
    // QTest calls cleanup() after each test function and each data row, failed ones too, so a hook
    // set by one test is replaced with an empty one before the next begins.
    runtime::testing::setEventProcessingHook({});
}

void TestForm1::countsTheGridInWords_data()
{
    QTest::addColumn<int>("spacing");
    QTest::addColumn<bool>("millimetres");
    QTest::addColumn<QString>("counted");
    // The canvas has 813 by 602 pixels inside its border: 602 / 20 is 30.1 and 813 / 20 is 40.65,
    // and only whole cells count.
    QTest::newRow("many of each") << 20 << false << ": 30 rows, 40 columns";
    // 160 mm is 605 pixels: no whole row in 602, one column in 813.
    QTest::newRow("none of one, one of the other") << 160 << true << ": 0 rows, 1 column";
}

// The canvas tells assistive technology how many whole cells it holds, in words that agree with
// the number: "0 rows", "1 column".
void TestForm1::countsTheGridInWords()
{
    QFETCH(int, spacing);
    QFETCH(bool, millimetres);
    QFETCH(QString, counted);
    Form1 window;
    window.Show();
    // The choice is handed over in one call, without touching the scroll bar or the options.
    // Fields not named in the braces keep the defaults of their type.
    window.takeGridChoice(
        {.spacing = static_cast<std::int16_t>(spacing), .millimetres = millimetres});
    const QString described = widgetOf(window.Picture1)->accessibleDescription();
    // Only the end is compared, because the description opens with the colours in use;
    // colorsInUseAreMarked checks that opening.
    QVERIFY2(described.endsWith(counted), qPrintable(described));
}

void TestForm1::startsWithTheStoredSettings()
{
    Form1 window;
    window.Show();
    // The title's two numbers are rows, then columns, the same order as in the description.
    QCOMPARE(window.Caption(), expectedTitle(30, 40));
    QCOMPARE(window.Text1.Text(), std::string("20 px"));
    QVERIFY(window.Option1[0].Value());
    QVERIFY(!window.Option1[1].Value());
    QVERIFY(window.Option2[0].Value());
    QVERIFY(!window.Option2[1].Value());
    QCOMPARE(window.HScroll1.Value(), 20);
    QCOMPARE(window.HScroll1.Min(), 1);
    QCOMPARE(window.HScroll1.Max(), 160);
    QCOMPARE(window.Combo1.ListIndex(), 0);
    QStringList entries;
    for (int i = 0; i < window.Combo1.ListCount(); ++i) {
        entries << QString::fromStdString(window.Combo1.List(i));
    }
    QCOMPARE(entries, (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    QCOMPARE(window.Picture1.ScaleMode(), runtime::ScaleUnit::Pixels);
    QCOMPARE(window.Picture1.DrawWidth(), 1);
    // Compared as a number, as in settingReactions, where 6 stands beside the option Solid being
    // chosen and 2 beside Dashed.
    QCOMPARE(static_cast<int>(window.Picture1.DrawStyle()), 6);
    QCOMPARE(window.Picture1.BackColor(), RGB(255, 255, 255));
    QVERIFY(window.Picture1.AutoRedraw());
    // This grey belongs to no swatch, so no swatch carries the mark for the lines until the user
    // picks a colour for them.
    QCOMPARE(window.lineColor(), RGB(155, 155, 155));
    QCOMPARE(window.ScaleMode(), runtime::ScaleUnit::Pixels);
}

void TestForm1::startsWithTheStoredLayout()
{
    Form1 window;
    window.Show();
    QCOMPARE(widgetOf(window)->size(), QSize(935, 604));
    // The canvas begins at x 120 and reaches the right edge, 120 + 815 = 935, and fills the
    // height. resizing() checks that both hold at other sizes.
    QCOMPARE(widgetOf(window.Picture1)->geometry(), QRect(120, 0, 815, 604));
    // One pixel of border on each side is not part of the drawing area: 815 - 2 = 813, and below
    // 604 - 2 = 602. The cell counts in the titles come from these two numbers.
    QCOMPARE(window.Picture1.ScaleWidth(), 813.0F);
    QCOMPARE(window.Picture1.ScaleHeight(), 602.0F);
    // The panel ends at 377 + 217 = 594, ten pixels above the window's bottom edge. Its top is
    // therefore the window's height less 227, which gives the frameTop values in resizing_data.
    QCOMPARE(widgetOf(window.Frame1)->geometry(), QRect(0, 377, 113, 217));
    QCOMPARE(widgetOf(window.HScroll1)->geometry(), QRect(8, 16, 97, 9));
    QCOMPARE(widgetOf(window.Com_Exit)->geometry(), QRect(8, 192, 97, 17));
    // Update is switched off and not drawn, also where a taller window moves the panel down.
    QVERIFY(!window.Command1.Enabled());
    QVERIFY(!widgetOf(window.Command1)->isVisible());
    // At height 900 the panel moves from 377 to 673. childAt() finds visible children only, so the
    // button must not turn up where its geometry says it is.
    widgetOf(window)->resize(935, 900);
    QVERIFY(widgetOf(window)->childAt(widgetOf(window.Command1)->geometry().center()) !=
            widgetOf(window.Command1));
}

// What a choice made without the controls may ask for: the scroll bar's spacings, the list's
// thicknesses, the palette's indices.
void TestForm1::offersWhatItsControlsOffer()
{
    Form1 window;
    // Asked of a window that was never shown: the ranges must be there as soon as the form is
    // built.
    const form::GridRanges offered = window.gridRanges();
    QCOMPARE(offered.spacing.low, 1);
    QCOMPARE(offered.spacing.high, 160);
    QCOMPARE(offered.thickness.low, 1);
    // The list's entries are "1" to "7", so thickness is counted from 1, while the palette's index
    // below starts at 0 and ends at 17.
    QCOMPARE(offered.thickness.high, 7);
    QCOMPARE(offered.swatch.low, 0);
    QCOMPARE(offered.swatch.high, 17);
}

// The redraw by its name: the grid of the settings as they are, on a cleared canvas.
void TestForm1::redrawDrawsTheGridAnew()
{
    Form1 window;
    window.Show();
    // copy() makes a picture with pixels of its own, so what is drawn on the canvas afterwards
    // cannot reach the one kept for comparison.
    const QImage grid = testing::imageOf(window.Picture1).copy();
    const int redrawsBefore = window.redrawsFinished();
    // The red line runs at x 5 from y 5 to 15, inside the first cell and clear of the grid's lines
    // at 0 and 20. The check after it makes sure that the canvas really changed; without it, the
    // equality at the end would prove nothing about clearing.
    window.Picture1.Line(5.0F, 5.0F, 5.0F, 15.0F, RGB(255, 0, 0));
    QVERIFY(testing::imageOf(window.Picture1) != grid);
    window.redraw();
    // One call, one finished redraw. The same counter tells the settings' reactions apart in
    // settingReactions.
    QCOMPARE(window.redrawsFinished(), redrawsBefore + 1);
    QVERIFY(testing::imageOf(window.Picture1) == grid);
    QCOMPARE(window.Caption(), expectedTitle(30, 40));
}

void TestForm1::swatchesHoldTheirColors_data()
{
    // The index is the swatch's place in the Pic array, which is not its place on the screen: the
    // two upper rows take turns, so 1 stands top left and 0 below it, while 12 to 17 fill the
    // third row in order.
    QTest::addColumn<int>("index");
    QTest::addColumn<QPoint>("place"); // column and row in the palette, from 0
    QTest::addColumn<quint32>("color");

    QTest::newRow("1 white, top left") << 1 << QPoint(0, 0) << RGB(255, 255, 255);
    QTest::newRow("0 below 1") << 0 << QPoint(0, 1) << RGB(192, 192, 255);
    QTest::newRow("7 orange, second row, fourth column") << 7 << QPoint(3, 1) << RGB(255, 128, 0);
    QTest::newRow("10 green, top right") << 10 << QPoint(5, 0) << RGB(0, 255, 0);
    QTest::newRow("12 black starts the third row") << 12 << QPoint(0, 2) << RGB(0, 0, 0);
    QTest::newRow("13 navy") << 13 << QPoint(1, 2) << RGB(0, 0, 128);
    QTest::newRow("17 maroon ends it") << 17 << QPoint(5, 2) << RGB(128, 0, 0);
}

void TestForm1::swatchesHoldTheirColors()
{
    QFETCH(int, index);
    QFETCH(QPoint, place);
    QFETCH(quint32, color);

    Form1 window;
    window.Show();
    const runtime::PictureBox& swatch = window.Pic[index];
    QCOMPARE(swatch.BackColor(), color);
    QCOMPARE(window.swatchColor(index), color);
    // Swatches are 17 pixels wide but only 16 apart, so neighbours share a one-pixel edge. Orange,
    // index 7 at column 3 and row 1, sits at 8 + 48 = 56 and 96 + 16 = 112.
    QCOMPARE(widgetOf(swatch)->geometry(), QRect(8 + 16 * place.x(), 96 + 16 * place.y(), 17, 17));
    // The swatch's picture must hold one colour and no other. This is expected of white too, which
    // is marked as the background in use at the start, so the mark must not be drawn into that
    // picture. The mask drops the top byte, and the hexadecimal number has no leading zeros.
    QCOMPARE(testing::colorsIn(testing::imageOf(swatch)),
             QString::number(runtime::toPixel(color) & 0xFFFFFFu, 16));
}

void TestForm1::captionsFitTheirControls()
{
    Form1 window;
    window.Show();
    // Problems are gathered before the check, so that one failing run names each caption that does
    // not fit instead of the first alone.
    QStringList clipped;
    for (QWidget* widget : widgetOf(window)->findChildren<QWidget*>()) {
        const QString problem = clippedCaption(widget);
        if (!problem.isEmpty()) {
            clipped << problem;
        }
    }
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
    // The frame's caption stays within the frame.
    QVERIFY(widgetOf(window.Frame1)->fontMetrics().horizontalAdvance("Controls") + 10 <
            widgetOf(window.Frame1)->width());
}

void TestForm1::captionsShowWhole_data()
{
    QTest::addColumn<QString>("control");
    // The strings are object names, and an element of a control array is named with its index in
    // brackets. findChild() looks them up, so they must be spelled exactly so.
    QTest::newRow("Grid Size, in Tahoma") << "Label1";
    QTest::newRow("Thickness, in Arial Narrow") << "lblLineThickness";
    QTest::newRow("Dashed, in Arial Narrow") << "Option2(1)";
    QTest::newRow("Solid, in Arial Narrow") << "Option2(0)";
    QTest::newRow("px") << "Option1(0)";
    QTest::newRow("mm") << "Option1(1)";
}

// Every letter of the caption is drawn, none cut off or elided, within the control's box:
// what the caption adds to the control's picture is as wide as the caption drawn alone.
void TestForm1::captionsShowWhole()
{
    QFETCH(QString, control);
    Form1 window;
    window.Show();
    auto* widget = widgetOf(window)->findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    auto* label = qobject_cast<QLabel*>(widget);
    auto* button = qobject_cast<QAbstractButton*>(widget);
    QVERIFY(label != nullptr || button != nullptr);
    const QString caption = label != nullptr ? label->text() : button->text();
    // Labels and buttons share no base class with setText(), so the lambda picks the right one;
    // the check above makes sure that one of the two pointers is set.
    const auto setCaption = [&](const QString& text) {
        label != nullptr ? label->setText(text) : button->setText(text);
    };
    // The caption is photographed, taken away, photographed again and put back. Both pictures must
    // come from the widget in the same size and state, or differences() would report more than the
    // letters.
    const QImage shown = widget->grab().toImage();
    setCaption(QString());
    const QRect ink = differences(shown, widget->grab().toImage());
    setCaption(caption);
    // The access key's ampersand is not drawn, so the reference goes without it. remove() changes
    // the string it is called on, hence the copy: caption itself is still needed for the message.
    const QRect whole = inkOfText(QString(caption).remove('&'), widget->font());
    // Only widths are compared, because the caption stands at another place in each picture. A cut
    // letter or an ellipsis changes the number of columns.
    QVERIFY2(ink.width() == whole.width(),
             qPrintable(QStringLiteral("%1 columns of \"%2\" shown of %3, in %4 (%5 pixels)")
                            .arg(ink.width())
                            .arg(caption)
                            .arg(whole.width())
                            .arg(QFontInfo(widget->font()).family())
                            .arg(widget->width())));
}

void TestForm1::runCommandFacesNeedNoNarrowing_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("family");
    QTest::newRow("Grid Size, Tahoma's widths") << "Label1"
                                                << "DejaVu Sans Condensed";
    QTest::newRow("Thickness, Arial Narrow's") << "lblLineThickness"
                                               << "Liberation Sans Narrow";
    QTest::newRow("Dashed, Arial Narrow's") << "Option2(1)"
                                            << "Liberation Sans Narrow";
    QTest::newRow("Solid, Arial Narrow's") << "Option2(0)"
                                           << "Liberation Sans Narrow";
    QTest::newRow("px, the window's font") << "Option1(0)"
                                           << "Liberation Sans";
    QTest::newRow("mm, the window's font") << "Option1(1)"
                                           << "Liberation Sans";
    QTest::newRow("E&xit, the window's font") << "Com_Exit"
                                              << "Liberation Sans";
    QTest::newRow("Controls, the window's font") << "Frame1"
                                                 << "Liberation Sans";
}

// With the faces the run command installs, each caption is drawn in the face of its stored
// font's widths, as wide as it was made: a fallback face, narrowed until it fits, would show
// whole too, and pass the checks above.
void TestForm1::runCommandFacesNeedNoNarrowing()
{
    QFETCH(QString, control);
    QFETCH(QString, family);
    // The families expected here depend on what is installed, so the rows are skipped unless the
    // environment variable says that the run has the run command's faces alone. A skipped row
    // counts neither as passed nor as failed.
    if (qEnvironmentVariable("ZORVANTI_TEST_FONTS") != QLatin1String("run_command")) {
        QSKIP("for the faces the run command installs, alone (ZORVANTI_TEST_FONTS=run_command)");
    }
    Form1 window;
    window.Show();
    const auto* widget = widgetOf(window)->findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    const QFont font = widget->font();
    // QFontInfo tells the face that was really found; QFont::family() would only repeat the name
    // asked for, even when another face stands in for it.
    QCOMPARE(QFontInfo(font).family(), family);
    // Both values mean that no narrowing was asked for: AnyStretch is a font whose stretch was
    // never set, Unstretched is 100 percent. A narrowed font would show a smaller number, which
    // the message names.
    QVERIFY2(font.stretch() == QFont::AnyStretch || font.stretch() == QFont::Unstretched,
             qPrintable(QStringLiteral("narrowed to a stretch of %1").arg(font.stretch())));
}

void TestForm1::tabOrderFollowsTheStoredIndexes()
{
    Form1 window;
    window.Show();
    // The scroll bar stands at both ends of the list, so the walk also proves that the chain
    // closes: 18 swatches from 17 down to 0, eight more controls, and the bar twice make 28
    // entries.
    QStringList expected{"HScroll1"};
    for (int index = 17; index >= 0; --index) {
        expected << QStringLiteral("Pic(%1)").arg(index);
    }
    expected << "Text1"
             << "Com_Exit"
             << "Option1(0)"
             << "Option1(1)"
             << "Option2(0)"
             << "Option2(1)"
             << "Combo1"
             << "Picture1"
             << "HScroll1";
    QStringList order;
    QWidget* widget = widgetOf(window.HScroll1);
    while (order.size() < expected.size()) {
        order << widget->objectName();
        // The focus chain holds every widget, also those the keyboard cannot reach, so labels
        // without focus and the disabled Command1 are stepped over. Both options of a group are in
        // the chain and listed here; that Tab stops at the chosen one alone is the subject of
        // optionGroupsStopAtTheirChoice.
        do {
            widget = widget->nextInFocusChain();
        } while (widget->focusPolicy() == Qt::NoFocus || !widget->isEnabled());
    }
    QCOMPARE(order, expected);
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(window)));
    QCOMPARE(widgetOf(window)->focusWidget(), widgetOf(window.HScroll1));
}

void TestForm1::resizing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("canvas");
    QTest::addColumn<int>("frameTop");
    QTest::addColumn<QString>("title");

    // What the window starts with, and what it must keep when a resize is too narrow to lay out.
    const QRect stored(120, 0, 815, 604);
    // The canvas becomes 1000 - 120 = 880 wide, the panel's top 700 - 227 = 473. Inside the border
    // are 878 by 698 pixels: 698 / 20 gives 34 rows and 878 / 20 gives 43 columns.
    QTest::newRow("larger") << QSize(1000, 700) << QRect(120, 0, 880, 700) << 473
                            << QString::fromStdString(expectedTitle(34, 43));
    QTest::newRow("taller: the panel follows the bottom edge")
        << QSize(935, 900) << QRect(120, 0, 815, 900) << 673
        << QString::fromStdString(expectedTitle(44, 40));
    // 50 - 227 puts the panel's top at -177: it keeps its distance from the bottom edge and is not
    // held at the top. The 48 pixels inside the border still hold two rows.
    QTest::newRow("shorter than the panel: it leaves the top")
        << QSize(935, 50) << QRect(120, 0, 815, 50) << -177
        << QString::fromStdString(expectedTitle(2, 40));
    // The first width that is laid out: 120 - 120 leaves a canvas of width 0, which has no columns
    // but keeps its 30 rows.
    QTest::newRow("as wide as the canvas's left edge: no interior")
        << QSize(120, 604) << QRect(120, 0, 0, 604) << 377
        << QString::fromStdString(expectedTitle(30, 0));
    // A canvas one pixel wide is narrower than its two borders together, so the interior is still
    // empty and must not come out as -1.
    QTest::newRow("one pixel more: still no interior")
        << QSize(121, 604) << QRect(120, 0, 1, 604) << 377
        << QString::fromStdString(expectedTitle(30, 0));
    // A width of 100 would make the canvas 20 pixels less than nothing. The whole layout then
    // stays, title included, and not just the canvas.
    QTest::newRow("narrower than the canvas's left edge: nothing changes")
        << QSize(100, 604) << stored << 377 << QString::fromStdString(expectedTitle(30, 40));
    QTest::newRow("one pixel high") << QSize(935, 1) << QRect(120, 0, 815, 1) << -226
                                    << QString::fromStdString(expectedTitle(0, 40));
}

void TestForm1::resizing()
{
    QFETCH(QSize, size);
    QFETCH(QRect, canvas);
    QFETCH(int, frameTop);
    QFETCH(QString, title);

    Form1 window;
    window.Show();
    widgetOf(window)->resize(size);
    // Read straight after resize(), with no turn of the event loop between, so the layout has to
    // follow within that call.
    const Layout layout = layoutOf(window);
    QCOMPARE(layout.canvas, canvas);
    QCOMPARE(layout.frameTop, frameTop);
    QCOMPARE(QString::fromStdString(layout.title), title);
    // Guards the sizes at which the border is larger than the canvas: width 0 or 1 less the two
    // border pixels would be negative.
    QVERIFY(window.Picture1.ScaleWidth() >= 0.0F);
    QVERIFY(window.Picture1.ScaleHeight() >= 0.0F);
}

void TestForm1::minimisingChangesNothingUntilRestored()
{
    Form1 window;
    window.Show();
    // Moves away from the stored size first. Otherwise a window that fell back to its stored
    // layout when minimised would pass unnoticed.
    widgetOf(window)->resize(1000, 700);
    const Layout before = layoutOf(window);
    const QImage picture = testing::imageOf(window.Picture1).copy();
    widgetOf(window)->setWindowState(Qt::WindowMinimized);
    const Layout minimised = layoutOf(window);
    QCOMPARE(minimised.canvas, before.canvas);
    QCOMPARE(minimised.frameTop, before.frameTop);
    QCOMPARE(minimised.title, before.title);
    QCOMPARE(testing::imageOf(window.Picture1), picture);
    widgetOf(window)->setWindowState(Qt::WindowNoState);
    // A size not used before, so the restored window has to lay itself out anew: 900 - 120 = 780
    // wide and 650 high.
    widgetOf(window)->resize(900, 650);
    QCOMPARE(layoutOf(window).canvas, QRect(120, 0, 780, 650));
}

void TestForm1::canvasWithoutMemoryKeepsItsLastPicture_data()
{
    // Whether a picture no taller than the present one may be had. Such a canvas could grow in
    // width but not in height, which would show a resize that went one side at a time.
    QTest::addColumn<bool>("widerGranted");
    QTest::newRow("no picture can be had") << false;
    // The new width alone, at the old height, could be had; both sides cannot.
    QTest::newRow("only a taller picture is refused") << true;
}

// A canvas picture that cannot be had stops the resize at the canvas, quietly: the window keeps
// its layout, its whole picture and its title and stays usable, and the next resize tries
// again. The canvas is never new in one side only.
void TestForm1::canvasWithoutMemoryKeepsItsLastPicture()
{
    QFETCH(bool, widerGranted);
    Form1 window;
    window.Show();
    widgetOf(window)->resize(1000, 700);
    const Layout before = layoutOf(window);
    const QImage picture = testing::imageOf(window.Picture1).copy();
    {
        // Taken in the picture's own pixels, as the sizes given to the function below are, so the
        // two can be compared at any device pixel ratio.
        const int tallest = picture.height();
        // The function answers whether a picture of the given size may be had. In the first row it
        // refuses everything, in the second only what is taller than the present picture. The
        // object holds sway until the end of the block, so the resize after it gets its picture
        // normally.
        const testing::PictureAllocations refused(
            [&](QSize device) { return widerGranted && device.height() <= tallest; });
        // The canvas would have to grow from 880 x 700 to 1080 x 800, that is, in both directions
        // at once.
        widgetOf(window)->resize(1200, 800);
        const Layout now = layoutOf(window);
        QCOMPARE(now.canvas, before.canvas);
        QCOMPARE(now.frameTop, before.frameTop);
        QCOMPARE(now.title, before.title);
        QCOMPARE(testing::imageOf(window.Picture1), picture);
        // A right press on the black swatch redraws the grid in black, on the same picture.
        QTest::mousePress(widgetOf(window.Pic[12]), Qt::RightButton);
        // The grid's first lines run along the top and left edges, so the pixel at 0,0 shows the
        // lines' colour: black proves that the redraw reached the old picture, whose size must not
        // have changed.
        const QImage& redrawn = testing::imageOf(window.Picture1);
        QCOMPARE(redrawn.size(), picture.size());
        QCOMPARE(testing::pixelAt(redrawn, 0, 0), RGB(0, 0, 0));
        QCOMPARE(window.Caption(), before.title);
        // One entry, counted after both the resize and the redraw: a new colour is drawn on the
        // picture at hand and asks for no other.
        QCOMPARE(refused.sizes().size(), 1);
    }
    // One pixel taller than the last attempt, because resizing a widget to the size it already has
    // sends no resize event, and nothing would be tried again.
    widgetOf(window)->resize(1200, 801);
    const Layout recovered = layoutOf(window);
    // 1200 - 120 = 1080 wide; the panel's top is 801 - 227 = 574. Inside are 1078 by 799 pixels,
    // which hold 39 rows and 53 columns of 20.
    QCOMPARE(recovered.canvas, QRect(120, 0, 1080, 801));
    QCOMPARE(recovered.frameTop, 574);
    QCOMPARE(recovered.title, expectedTitle(39, 53));
}

void TestForm1::exitEndsTheProgram_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("E&xit pressed") << "click";
    QTest::newRow("Alt+X") << "key";
    QTest::newRow("window closed") << "close";
}

void TestForm1::exitEndsTheProgram()
{
    QFETCH(QString, how);
    Form1 window;
    window.Show();
    // The access key works through Qt's shortcuts, which need an active window.
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(window)));
    if (how == "click") {
        QTest::mouseClick(widgetOf(window.Com_Exit), Qt::LeftButton);
    } else if (how == "key") {
        // Sent to the window and not to the button, so the key must find Com_Exit by its access
        // key while the keyboard is on another control.
        QTest::keyClick(widgetOf(window)->windowHandle(), Qt::Key_X, Qt::AltModifier);
    } else {
        widgetOf(window)->close();
    }
    // Unloading may take some turns of the event loop, so the macro keeps processing events until
    // the form is gone or the time is up.
    QTRY_VERIFY(!window.isLoaded());
    QVERIFY(!widgetOf(window)->isVisible());
    // No form may be left loaded, not even a hidden one; hiding the window would satisfy the check
    // before this one.
    QCOMPARE(runtime::loadedFormCount(), 0);
}

void TestForm1::settingReactions_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("drawWidth");
    // 6 goes with Solid and 2 with Dashed here. In the next column 3 goes with px and 6 with mm,
    // so a 6 in both places of a row means two different things.
    QTest::addColumn<int>("drawStyle");
    QTest::addColumn<int>("scaleMode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("solid");
    QTest::addColumn<bool>("millimetres");
    // How many redraws run to their end is the window's own order of calls, and each is a full
    // pass over a canvas that may be 4K: the unit and style reactions call the spacing's, which
    // redraws, then redraw themselves; turning the style solid from the thickness reaction adds
    // the style's two. The pixels cannot tell one redraw from three; this column can.
    QTest::addColumn<int>("redraws");

    // clang-format off
    QTest::newRow("thickness 3 while solid")
        << QStringList{} << "thickness 3" << 3 << 6 << 3 << "20 px" << true << false << 1;
    QTest::newRow("choosing the thickness already chosen still redraws")
        << QStringList{} << "thickness 1" << 1 << 6 << 3 << "20 px" << true << false << 1;
    QTest::newRow("Dashed: redrawn by the spacing reaction, then by its own end")
        << QStringList{} << "Dashed" << 1 << 2 << 3 << "20 px" << false << false << 2;
    // One redraw from the thickness and two from the switch to Solid make three.
    QTest::newRow("thickness 3 while dashed turns solid: three redraws")
        << QStringList{"Dashed"} << "thickness 3" << 3 << 6 << 3 << "20 px" << true << false << 3;
    QTest::newRow("thickness 2, the least above 1, while dashed turns solid")
        << QStringList{"Dashed"} << "thickness 2" << 2 << 6 << 3 << "20 px" << true << false << 3;
    // The steps before matter in their order: thickness 3 comes first, because chosen after Dashed
    // it would turn the style solid again.
    QTest::newRow("thickness 1 leaves dashed alone")
        << QStringList{"thickness 3", "Dashed"} << "thickness 1" << 1 << 2 << 3 << "20 px" << false << false << 1;
    // The rule works one way only. A thickness above 1 turns a dashed grid solid, but Dashed
    // chosen afterwards keeps its thickness of 4.
    QTest::newRow("dashed after a thickness above 1 is allowed")
        << QStringList{"thickness 4"} << "Dashed" << 4 << 2 << 3 << "20 px" << false << false << 2;
    // A click on the option already chosen brings no change and so no redraw, unlike the list,
    // where choosing the same entry again redraws once.
    QTest::newRow("Solid already chosen: nothing happens")
        << QStringList{} << "Solid" << 1 << 6 << 3 << "20 px" << true << false << 0;
    // The number on the scroll bar is kept and read in the new unit, not converted: 20 pixels
    // become 20 millimetres, about 76 pixels, so the grid grows coarser.
    QTest::newRow("mm: 20 pixels become 20 millimetres, the style stays")
        << QStringList{} << "mm" << 1 << 6 << 6 << "20 mm" << true << true << 2;
    QTest::newRow("back to px")
        << QStringList{"mm"} << "px" << 1 << 6 << 3 << "20 px" << true << false << 2;
    QTest::newRow("dashed leaves the unit alone")
        << QStringList{"mm"} << "Dashed" << 1 << 2 << 6 << "20 mm" << false << true << 2;
    QTest::newRow("an arrow: one step")
        << QStringList{} << "arrow" << 1 << 6 << 3 << "21 px" << true << false << 1;
    QTest::newRow("a page click: ten steps")
        << QStringList{} << "page" << 1 << 6 << 3 << "30 px" << true << false << 1;
    QTest::newRow("a key, in millimetres")
        << QStringList{"mm"} << "right key" << 1 << 6 << 6 << "21 mm" << true << true << 1;
    QTest::newRow("the other key")
        << QStringList{} << "left key" << 1 << 6 << 3 << "19 px" << true << false << 1;
    QTest::newRow("dragging the thumb changes nothing yet")
        << QStringList{} << "drag the thumb" << 1 << 6 << 3 << "20 px" << true << false << 0;
    // The one redraw belongs to letting go; the drag itself is among the steps before and is not
    // counted.
    QTest::newRow("letting it go does")
        << QStringList{"drag the thumb"} << "let go of the thumb" << 1 << 6 << 3 << "50 px" << true << false << 1;
    // clang-format on
}

void TestForm1::settingReactions()
{
    QFETCH(QStringList, before);
    QFETCH(QString, action);
    QFETCH(int, drawWidth);
    QFETCH(int, drawStyle);
    QFETCH(int, scaleMode);
    QFETCH(QString, text);
    QFETCH(bool, solid);
    QFETCH(bool, millimetres);
    QFETCH(int, redraws);

    Form1 window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(window)));
    for (const QString& step : before) {
        userActions().value(step)(window);
    }
    // Counted after the steps that prepare the row, so that only the action under test adds to the
    // difference.
    const int redrawsBefore = window.redrawsFinished();
    userActions().value(action)(window);

    QCOMPARE(window.redrawsFinished() - redrawsBefore, redraws);
    QCOMPARE(window.Picture1.DrawWidth(), drawWidth);
    QCOMPARE(static_cast<int>(window.Picture1.DrawStyle()), drawStyle);
    QCOMPARE(static_cast<int>(window.Picture1.ScaleMode()), scaleMode);
    QCOMPARE(QString::fromStdString(window.Text1.Text()), text);
    QCOMPARE(window.Option2[0].Value(), solid);
    QCOMPARE(window.Option2[1].Value(), !solid);
    QCOMPARE(window.Option1[1].Value(), millimetres);
    QCOMPARE(window.Option1[0].Value(), !millimetres);
    // Whatever the steps, the title counts the cells of the settings as they are now.
    const double unit = runtime::pixelsPerUnit(window.Picture1.ScaleMode());
    // Works out the cells again from the interior of 813 by 602 pixels, and the cast drops the
    // broken part. In millimetres at 20, 602 / 3.78 / 20 is 7.96 and 813 / 3.78 / 20 is 10.75, so
    // the title must say 7 rows and 10 columns.
    QCOMPARE(window.Caption(),
             expectedTitle(static_cast<int>(602 / unit / window.HScroll1.Value()),
                           static_cast<int>(813 / unit / window.HScroll1.Value())));
    // The settings' reactions have no say in the colours, so both are as at the start in every
    // row.
    QCOMPARE(window.lineColor(), RGB(155, 155, 155));
    QCOMPARE(window.Picture1.BackColor(), RGB(255, 255, 255));
}

void TestForm1::palette_data()
{
    QTest::addColumn<QStringList>("presses"); // swatch index and button, or a key
    QTest::addColumn<quint32>("lineColor");
    QTest::addColumn<quint32>("background");
    QTest::addColumn<int>("redraws");

    const quint32 grey = RGB(155, 155, 155);
    const quint32 white = RGB(255, 255, 255);
    // clang-format off
    QTest::newRow("right on black: black lines") << QStringList{"12 right"} << RGB(0, 0, 0) << white << 1;
    QTest::newRow("left on navy: a navy canvas") << QStringList{"13 left"} << grey << RGB(0, 0, 128) << 1;
    QTest::newRow("middle: only a redraw") << QStringList{"7 middle"} << grey << white << 1;
    // The second press redraws too, although the grid can no longer be seen: the colours are not
    // compared before drawing.
    QTest::newRow("the lines' own colour as background: they vanish")
        << QStringList{"4 right", "4 left"} << RGB(192, 192, 192) << RGB(192, 192, 192) << 2;
    // The colours change at the press. A release without one before it, or the mouse passing over,
    // must leave them and the picture alone.
    QTest::newRow("releasing and moving do nothing") << QStringList{"7 release", "7 move"} << grey << white << 0;
    QTest::newRow("Space: as the left button") << QStringList{"7 space"} << grey << RGB(255, 128, 0) << 1;
    QTest::newRow("Return: as the left button") << QStringList{"5 return"} << grey << RGB(0, 0, 255) << 1;
    QTest::newRow("Shift+Return: as the right button") << QStringList{"17 shift+return"} << RGB(128, 0, 0) << white << 1;
    QTest::newRow("other keys do nothing") << QStringList{"17 a"} << grey << white << 0;
    // clang-format on
}

void TestForm1::palette()
{
    QFETCH(QStringList, presses);
    QFETCH(quint32, lineColor);
    QFETCH(quint32, background);
    QFETCH(int, redraws);

    Form1 window;
    window.Show();
    const int redrawsBefore = window.redrawsFinished();
    for (const QString& press : presses) {
        // A step is the swatch's index, a space and what is done to it, as in "17 shift+return".
        // The word must hold no space, since only the first two parts are used.
        const QStringList parts = press.split(' ');
        QWidget* swatch = widgetOf(window.Pic[parts[0].toInt()]);
        const QString& what = parts[1];
        const QPoint inside(8, 8);
        if (what == "left") {
            QTest::mousePress(swatch, Qt::LeftButton, {}, inside);
        } else if (what == "right") {
            QTest::mousePress(swatch, Qt::RightButton, {}, inside);
        } else if (what == "middle") {
            QTest::mousePress(swatch, Qt::MiddleButton, {}, inside);
        } else if (what == "release") {
            QTest::mouseRelease(swatch, Qt::LeftButton, {}, inside);
        } else if (what == "move") {
            QTest::mouseMove(swatch, inside);
        } else if (what == "space") {
            QTest::keyClick(swatch, Qt::Key_Space);
        } else if (what == "return") {
            QTest::keyClick(swatch, Qt::Key_Return);
        } else if (what == "shift+return") {
            QTest::keyClick(swatch, Qt::Key_Return, Qt::ShiftModifier);
        } else {
            // What is no known word is taken as a key by its first letter, as "a" in the last row.
            QTest::keyClick(swatch, what.at(0).toLatin1());
        }
    }
    QCOMPARE(window.redrawsFinished() - redrawsBefore, redraws);
    QCOMPARE(window.lineColor(), lineColor);
    QCOMPARE(window.Picture1.BackColor(), background);
    // The grid's lines at 0 and 20, the background between them.
    const QImage& image = testing::imageOf(window.Picture1);
    // Pixels are asked for in the picture's own measure, so places on the canvas are scaled first.
    // At a ratio of 2 the line at 20 is looked for at 40, and the middle of the first cell at 20.
    const qreal ratio = image.devicePixelRatio();
    QCOMPARE(testing::pixelAt(image, 0, qRound(20 * ratio)), lineColor);
    QCOMPARE(testing::pixelAt(image, qRound(10 * ratio), qRound(10 * ratio)), background);
}

void TestForm1::swatchColorIsReadAtThePress()
{
    Form1 window;
    window.Show();
    // A colour that no swatch starts with. The canvas can only end up with it if the press reads
    // the swatch's colour at that moment; a table filled at the start would give the old one.
    window.Pic[3].setBackColor(RGB(1, 2, 3));
    QTest::mousePress(widgetOf(window.Pic[3]), Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(window.Picture1.BackColor(), RGB(1, 2, 3));
}

void TestForm1::colorsInUseAreMarked_data()
{
    QTest::addColumn<QString>("press"); // a swatch's name and an action or a mouse button
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("canvas");

    // An empty name for the lines matches no swatch, so none may be marked for them. The canvas
    // then describes the colour by its three parts, for want of a name.
    QTest::newRow("at start: white behind lines of no swatch's colour")
        << ""
        << "White"
        << ""
        << "red 155, green 155, blue 155 lines on White";
    QTest::newRow("navy's background action") << "Navy background"
                                              << "Navy"
                                              << ""
                                              << "red 155, green 155, blue 155 lines on Navy";
    QTest::newRow("black's line colour action") << "Black line colour"
                                                << "White"
                                                << "Black"
                                                << "Black lines on White";
    QTest::newRow("a right click, as the user does") << "Orange right"
                                                     << "White"
                                                     << "Orange"
                                                     << "Orange lines on White";
    QTest::newRow("a key, as the user does") << "Green space"
                                             << "Green"
                                             << ""
                                             << "red 155, green 155, blue 155 lines on Green";
}

// Which swatches are marked, and what assistive technology is told, follow the colours in use
// however they were chosen.
void TestForm1::colorsInUseAreMarked()
{
    QFETCH(QString, press);
    QFETCH(QString, background);
    QFETCH(QString, lines);
    QFETCH(QString, canvas);

    Form1 window;
    window.Show();
    // Swatches are found by the colour name that assistive technology hears, not by index, so the
    // rows read as a user would say them. The function returns a reference and has none to give
    // for an unknown name, so qFatal ends the run there.
    const auto swatchNamed = [&](const QString& name) -> runtime::PictureBox& {
        for (runtime::PictureBox* swatch : window.Pic) {
            if (QString::fromStdString(swatch->accessibleName()) == name) {
                return *swatch;
            }
        }
        qFatal("no swatch %s", qPrintable(name));
    };
    if (!press.isEmpty()) {
        // The first word is the swatch and the rest is what is done, as in "Black" and "line
        // colour". Only colours of one word can be used in the rows: "Light blue" would be looked
        // up as "Light".
        const QString name = press.section(' ', 0, 0);
        const QString how = press.section(' ', 1);
        QWidget* swatch = widgetOf(swatchNamed(name));
        if (how == "right") {
            QTest::mousePress(swatch, Qt::RightButton, {}, QPoint(8, 8));
        } else if (how == "space") {
            QTest::keyClick(swatch, Qt::Key_Space);
        } else {
            // What is neither a right press nor Space is the name of an accessible action, the way
            // a screen reader would start it.
            accessible(swatch)->actionInterface()->doAction(how);
        }
    }
    // All swatches are gone through, not just the one pressed, since a mark left behind on the
    // former colour would be as wrong as a missing one.
    for (runtime::PictureBox* swatch : window.Pic) {
        const QString name = QString::fromStdString(swatch->accessibleName());
        const bool behind = name == background;
        const bool drawn = name == lines;
        // The marks are bits in opposite corners, so a swatch can carry both when lines and
        // background have the same colour.
        QCOMPARE(swatch->Marks(),
                 (behind ? runtime::TopLeftMark : 0) | (drawn ? runtime::BottomRightMark : 0));
        const QString description = accessible(widgetOf(*swatch))->text(QAccessible::Description);
        QCOMPARE(description.contains("In use for the background"), behind);
        QCOMPARE(description.contains("In use for the lines"), drawn);
    }
    const QString described = accessible(widgetOf(window.Picture1))->text(QAccessible::Description);
    // The comma and space bind the check to the whole phrase about the colours; the count of cells
    // follows them.
    QVERIFY2(described.startsWith(canvas + ", "), qPrintable(described));
}

void TestForm1::accessibleRolesAndNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");

    QTest::newRow("the window, by its title")
        << "Form1" << int(QAccessible::Window) << QString::fromStdString(expectedTitle(30, 40));
    QTest::newRow("the frame") << "Frame1" << int(QAccessible::Grouping) << "Controls";
    QTest::newRow("the canvas") << "Picture1" << int(QAccessible::Canvas) << "Grid";
    QTest::newRow("the scroll bar") << "HScroll1" << int(QAccessible::ScrollBar) << "Grid spacing";
    QTest::newRow("the field, by its caption")
        << "Text1" << int(QAccessible::EditableText) << "Grid Size";
    QTest::newRow("px") << "Option1(0)" << int(QAccessible::RadioButton)
                        << "px (spacing in pixels)";
    QTest::newRow("mm") << "Option1(1)" << int(QAccessible::RadioButton)
                        << "mm (spacing in millimetres)";
    QTest::newRow("the list") << "Combo1" << int(QAccessible::ComboBox) << "Line thickness";
    QTest::newRow("a swatch: a button of its colour")
        << "Pic(7)" << int(QAccessible::Button) << "Orange";
    QTest::newRow("another") << "Pic(12)" << int(QAccessible::Button) << "Black";
    QTest::newRow("Dashed") << "Option2(1)" << int(QAccessible::RadioButton) << "Dashed lines";
    QTest::newRow("Solid") << "Option2(0)" << int(QAccessible::RadioButton) << "Solid lines";
    QTest::newRow("E&xit") << "Com_Exit" << int(QAccessible::Button) << "Exit";
}

void TestForm1::accessibleRolesAndNames()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);

    Form1 window;
    window.Show();
    // findChild() searches below the window and does not find the window itself, hence the case
    // for "Form1".
    QWidget* widget =
        control == "Form1" ? widgetOf(window) : widgetOf(window)->findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    QAccessibleInterface* shown = accessible(widget);
    QCOMPARE(int(shown->role()), role);
    // A swatch has to be told by its colour's name and a button without the ampersand, so the
    // names here are not simply the captions.
    QCOMPARE(shown->text(QAccessible::Name), name);
}

// Every control the user meets is in the tree, and nothing else: not Update, which is never drawn.
void TestForm1::accessibleTreeHoldsTheShownControls()
{
    Form1 window;
    window.Show();
    QStringList reached;
    // A std::function, because a lambda held in auto could not call itself by name. A failing
    // comparison inside leaves only the current call, but the test is still recorded as failed.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            // Checks the way back as well: a child that names another parent would lead a screen
            // reader astray when it moves upwards.
            QCOMPARE(child->parent(), node);
            reached << child->object()->objectName();
            // The list's entries are the list's own.
            if (child->role() != QAccessible::ComboBox) {
                walk(child);
            }
        }
    };
    walk(accessible(widgetOf(window)));
    QStringList expected;
    // The expected names come from the widgets themselves. Left out are widgets without a name,
    // Qt's own parts, whose names start with qt_, and hidden ones such as Command1.
    for (QWidget* widget : widgetOf(window)->findChildren<QWidget*>()) {
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_") &&
            !widget->isHidden()) {
            expected << widget->objectName();
        }
    }
    reached.sort();
    expected.sort();
    QCOMPARE(reached, expected);
    QVERIFY(!reached.contains("Command1"));
    // 18 swatches, four options, the frame, canvas, scroll bar, field, list and Exit button, and
    // two labels. The fixed number catches a control missing from the widgets and the tree alike,
    // which comparing the two lists cannot.
    QCOMPARE(reached.size(), 30);
}

// A speech user says what they see: each name holds its control's caption.
void TestForm1::accessibleNamesContainTheCaptions()
{
    Form1 window;
    window.Show();
    for (QWidget* widget : widgetOf(window)->findChildren<QWidget*>()) {
        QString caption;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            caption = button->text().remove('&');
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            caption = label->text();
        }
        // Controls without a caption, such as the scroll bar, have nothing to compare, and a
        // hidden one is not met by the user.
        if (caption.isEmpty() || widget->isHidden()) {
            continue;
        }
        const QString name = accessible(widget)->text(QAccessible::Name);
        // Upper and lower case may differ, and the name may say more than the caption: "Solid
        // lines" for "Solid", "mm (spacing in millimetres)" for "mm".
        QVERIFY2(name.contains(caption, Qt::CaseInsensitive),
                 qPrintable(widget->objectName() + ": " + name));
    }
    // The keys are told where the palette is entered, at its first and last stops alone; a
    // swatch between says no hint, not even its tool tip.
    const QString keys = "Space or Return for the background, Shift+Return for the lines";
    QVERIFY(accessible(widgetOf(window.Pic[17]))->text(QAccessible::Description).startsWith(keys));
    QVERIFY(accessible(widgetOf(window.Pic[0]))->text(QAccessible::Description).startsWith(keys));
    QVERIFY(!accessible(widgetOf(window.Pic[7]))->text(QAccessible::Description).contains("click"));
}

void TestForm1::listAndFieldAreLabelled()
{
    Form1 window;
    window.Show();
    // Gives the labelling object only if there is exactly one. With none or several it returns a
    // null pointer, and the comparison fails.
    const auto labelOf = [](QWidget* labelled) {
        const auto labels = accessible(labelled)->relations(QAccessible::Label);
        return labels.size() == 1 ? labels.front().first->object() : nullptr;
    };
    QCOMPARE(labelOf(widgetOf(window.Combo1)), widgetOf(window.lblLineThickness));
    QCOMPARE(labelOf(widgetOf(window.Text1)), widgetOf(window.Label1));
    QAccessibleInterface* list = accessible(widgetOf(window.Combo1));
    QCOMPARE(list->text(QAccessible::Value), QStringLiteral("1"));
    // The field shows, and cannot be changed from outside.
    QAccessibleInterface* field = accessible(widgetOf(window.Text1));
    // A control without the editable interface offers assistive technology no way to change it,
    // while the text interface still lets it be read. The end -1 asks for the whole text.
    QVERIFY(field->editableTextInterface() == nullptr);
    QCOMPARE(field->textInterface()->text(0, -1), QStringLiteral("20 px"));
}

void TestForm1::fieldShowsItsWholeText_data()
{
    QTest::addColumn<int>("spacing");
    QTest::addColumn<bool>("millimetres");

    // Each spacing the scroll bar allows, in both units: 320 rows, each named by its text, such as
    // "160 mm".
    for (int spacing = 1; spacing <= 160; ++spacing) {
        for (bool millimetres : {false, true}) {
            QTest::addRow("%d %s", spacing, millimetres ? "mm" : "px") << spacing << millimetres;
        }
    }
}

// Whatever the spacing, the field shows all of its text inside its frame, focused or not: as
// many columns of ink as the text drawn alone, none of them on the frame.
void TestForm1::fieldShowsItsWholeText()
{
    QFETCH(int, spacing);
    QFETCH(bool, millimetres);

    Form1 window;
    window.Show();
    if (millimetres) {
        // The unit comes first and the spacing after it; changing the unit keeps the number, so
        // the text ends as the row says.
        window.Option1[1].setValue(true);
    }
    window.HScroll1.setValue(static_cast<std::int16_t>(spacing));
    const QString text = QString::number(spacing) + (millimetres ? " mm" : " px");
    QCOMPARE(QString::fromStdString(window.Text1.Text()), text);
    QWidget* field = widgetOf(window.Text1);
    // The size is fixed, so a long text such as "160 mm" has to be made to fit; the field does not
    // grow.
    QCOMPARE(field->size(), QSize(41, 19));
    const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    const QRect inside = field->rect().adjusted(frame, frame, -frame, -frame);
    // In the face given for the window's font, narrowed where the text is too wide for it.
    const QFont font = runtime::testing::textFontOf(window.Text1);
    // Family and size must be the field's own. The face may only be narrowed, not exchanged or
    // made smaller, to fit the text in.
    QCOMPARE(font.family(), field->font().family());
    QCOMPARE(font.pointSizeF(), field->font().pointSizeF());
    const QRect whole = inkOfText(text, font);
    // Unfocused first, then focused. The text is put back at the end of each pass, so the second
    // starts with the same field.
    for (bool focused : {false, true}) {
        if (focused) {
            QVERIFY(QTest::qWaitForWindowActive(widgetOf(window)));
            // Where a click at the end of a long text would scroll it.
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 3, 9));
            QVERIFY(field->hasFocus());
        }
        const QImage shown = field->grab().toImage();
        // The field is photographed empty in the same state of focus, so that its frame and
        // whatever focus adds around it cancel out and the letters remain.
        window.Text1.setText("");
        const QImage empty = field->grab().toImage();
        window.Text1.setText(text.toStdString());
        const QRect ink = differences(shown, empty);
        // The ink has to lie within the frame on all four sides. A field that drew nothing fails
        // here too, since Qt counts a null rectangle as contained in none.
        QVERIFY2(inside.contains(ink), qPrintable(QStringLiteral("ink %1..%2 outside %3..%4")
                                                      .arg(ink.left())
                                                      .arg(ink.right())
                                                      .arg(inside.left())
                                                      .arg(inside.right())));
        QVERIFY2(ink.width() >= whole.width(),
                 qPrintable(
                     QStringLiteral("%1 columns shown of %2").arg(ink.width()).arg(whole.width())));
    }
}

// The caption's letters and the field's digits stand on one line.
void TestForm1::gridSizeStandsOnTheFieldsBaseline()
{
    Form1 window;
    window.Show();
    // Digits alone: they stand on the baseline with nothing below it.
    window.Text1.setText("20");
    QWidget* label = widgetOf(window.Label1);
    QWidget* field = widgetOf(window.Text1);
    const QImage caption = label->grab().toImage();
    // A label has no frame, so anything that differs from its background colour is ink. The field
    // has one, which is why its digits are found by comparing two pictures instead.
    const QRect captionInk = inkOf(caption, label->palette().color(QPalette::Window).rgb());
    const QImage shown = field->grab().toImage();
    window.Text1.setText("");
    const QRect digits = differences(shown, field->grab().toImage());
    // The lowest ink row of each widget is moved into the coordinates they share by adding its
    // y(); this needs both to have the same parent. "Grid Size" has no letter that reaches below
    // the baseline, so its lowest row marks that line, as the digits' does.
    QCOMPARE(label->y() + captionInk.bottom(), field->y() + digits.bottom());
    // Within its own box, and whole.
    QVERIFY(QRect(QPoint(0, 0), label->size()).contains(captionInk));
    QCOMPARE(captionInk.height(), inkOfText("Grid Size", label->font()).height());
}

void TestForm1::thicknessKeepsClearOfTheList()
{
    Form1 window;
    window.Show();
    QWidget* label = widgetOf(window.lblLineThickness);
    const QImage caption = label->grab().toImage();
    const QRect ink = inkOf(caption, label->palette().color(QPalette::Window).rgb());
    // The letters are compared, not the label's box, which may reach further left than they do.
    // right() is the last column of the list, so the caption may begin in the very next one.
    QVERIFY2(label->x() + ink.left() > widgetOf(window.Combo1)->geometry().right(),
             qPrintable(QStringLiteral("caption from %1, list to %2")
                            .arg(label->x() + ink.left())
                            .arg(widgetOf(window.Combo1)->geometry().right())));
    QVERIFY(QRect(QPoint(0, 0), label->size()).contains(ink));
    QCOMPARE(ink.width(), inkOfText("Thickness", label->font()).width());
}

// The palette's rows, as laid out: White 1, Light grey 2, Grey 4 ...; Lavender 0, Light blue
// 3, Blue 5 ...; Black 12, Navy 13, Dark grey 14 ... Maroon 17.
void TestForm1::arrowsMoveThroughThePalette_data()
{
    // Start and target are indices of the Pic array, so a step along a row is not simply one up or
    // down: see the two upper rows.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");

    QTest::newRow("Right along a row") << 13 << int(Qt::Key_Right) << 14;
    QTest::newRow("Left along a row") << 13 << int(Qt::Key_Left) << 12;
    // Navy, 13, is second in the third row; above it in the second row stands 3, and above that in
    // the first row 2. Down from 2 therefore leads to 3 and not to a neighbour in the first row.
    QTest::newRow("Up to the row above") << 13 << int(Qt::Key_Up) << 3;
    QTest::newRow("Down to the row below, across the interleaved order")
        << 2 << int(Qt::Key_Down) << 3;
    // At the edges the keyboard stays where it is: it neither wraps to the other end nor moves on
    // to the next row.
    QTest::newRow("Left at a row's start stays") << 12 << int(Qt::Key_Left) << 12;
    QTest::newRow("Right at a row's end stays") << 10 << int(Qt::Key_Right) << 10;
    QTest::newRow("Down from the last row stays") << 13 << int(Qt::Key_Down) << 13;
    QTest::newRow("Up from the first row stays") << 2 << int(Qt::Key_Up) << 2;
}

void TestForm1::arrowsMoveThroughThePalette()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    Form1 window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(window)));
    // Kept to show that the arrows only move. Space or Return on the same swatch would change it.
    const runtime::ColorValue background = window.Picture1.BackColor();
    widgetOf(window.Pic[from])->setFocus();
    QTRY_VERIFY(widgetOf(window.Pic[from])->hasFocus());
    QTest::keyClick(widgetOf(window.Pic[from]), Qt::Key(key));
    QTRY_VERIFY(widgetOf(window.Pic[to])->hasFocus());
    // Moving chooses nothing.
    QCOMPARE(window.Picture1.BackColor(), background);
}

// The Menu key and Shift+F10 open a swatch's menu of its two uses, and the canvas's own menu.
void TestForm1::menuKeysOpenAMenu_data()
{
    QTest::addColumn<QString>("control"); // "Pic" for Navy's swatch, else the canvas
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("entries");

    // The colour's name is part of the text, so these entries fit swatch 13 alone, the one the
    // test opens.
    const QStringList swatch{"Makes Navy the canvas's background",
                             "Draws the grid's lines in Navy"};
    QTest::newRow("the Menu key on a swatch") << "Pic" << int(Qt::Key_Menu) << 0 << swatch;
    QTest::newRow("Shift+F10 on a swatch")
        << "Pic" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << swatch;
    QTest::newRow("the Menu key on the canvas")
        << "Picture1" << int(Qt::Key_Menu) << 0
        << QStringList{"&Copy", "&Save Image…", "&Print…", "&Keys and About…"};
}

void TestForm1::menuKeysOpenAMenu()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, entries);
    Form1 window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(window)));
    QWidget* target = control == "Pic" ? widgetOf(window.Pic[13]) : widgetOf(window.Picture1);
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QMenu* menu = nullptr;
    // The menu is looked for until it appears, and the assignment within the condition keeps it
    // for the lines below. It has to open without waiting for a choice: keyClick() must return
    // before anything here can run.
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
    QStringList shown;
    for (const QAction* action : menu->actions()) {
        shown << action->text();
    }
    QCOMPARE(shown, entries);
    if (control == "Pic") {
        // The second entry is the right button's use.
        menu->actions().at(1)->trigger();
        QTRY_COMPARE(window.lineColor(), runtime::RGB(0, 0, 128));
    }
    // Closed explicitly, as an open popup would go on taking the keys.
    menu->close();
}

// Tab and Shift+Tab stop at a group's chosen option alone; the arrows move and choose.
void TestForm1::optionGroupsStopAtTheirChoice_data()
{
    QTest::addColumn<QString>("keys");    // pressed from the Exit button, one letter each
    QTest::addColumn<QString>("focused"); // the option then with the keyboard

    // t: Tab, b: Shift+Tab, r/l/u/d: the arrows.
    QTest::newRow("Tab from Exit reaches the chosen px") << "t"
                                                         << "px";
    QTest::newRow("Tab past the unit reaches the chosen Solid") << "tt"
                                                                << "Solid";
    QTest::newRow("Right chooses mm") << "tr"
                                      << "mm";
    QTest::newRow("Down chooses mm, side by side as they are") << "td"
                                                               << "mm";
    // Tab to px, Right to mm, Tab on to Solid, Shift+Tab back: the stop in the unit's group has
    // moved along with the choice, from px to mm.
    QTest::newRow("once mm is chosen, Shift+Tab back lands on it") << "trtb"
                                                                   << "mm";
    // Two Tabs lead to Solid, and Up goes by where the options stand on the window, not by their
    // index: Dashed has index 1 but lies above Solid, index 0.
    QTest::newRow("Up chooses Dashed, above Solid") << "ttu"
                                                    << "Dashed";
    QTest::newRow("Up at the group's first option stays") << "tu"
                                                          << "px";
}

void TestForm1::optionGroupsStopAtTheirChoice()
{
    QFETCH(QString, keys);
    QFETCH(QString, focused);
    Form1 window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(window)));
    widgetOf(window.Com_Exit)->setFocus();
    QTRY_VERIFY(widgetOf(window.Com_Exit)->hasFocus());
    const QMap<QChar, std::pair<Qt::Key, Qt::KeyboardModifiers>> presses{
        {'t', {Qt::Key_Tab, Qt::NoModifier}},   {'b', {Qt::Key_Backtab, Qt::ShiftModifier}},
        {'r', {Qt::Key_Right, Qt::NoModifier}}, {'l', {Qt::Key_Left, Qt::NoModifier}},
        {'u', {Qt::Key_Up, Qt::NoModifier}},    {'d', {Qt::Key_Down, Qt::NoModifier}}};
    for (const QChar key : keys) {
        // The widget with the keyboard is asked for anew for each key, since the one before may
        // have moved it. A letter missing from the map would press a key of value 0, so the rows
        // may use these six letters only.
        QTest::keyClick(QApplication::focusWidget(), presses[key].first, presses[key].second);
    }
    auto* option = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    QVERIFY(option != nullptr);
    QCOMPARE(option->text(), focused);
    // Being reached is not enough: the option with the keyboard must also be the chosen one, in
    // the rows with Tab as in those with arrows.
    QVERIFY(option->isChecked());
}

// The keys go to the scroll bar first, and it shows so.
void TestForm1::focusIsShownAtStart()
{
    Form1 window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(window)));
    QWidget* bar = widgetOf(window.HScroll1);
    QVERIFY(bar->hasFocus());
    const QImage shown = bar->grab().toImage();
    const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
    // The middle of the top, left and bottom edges. Picking single points keeps the check apart
    // from how the corners are drawn.
    for (const QPoint edge : {QPoint(bar->width() / 2, 0), QPoint(0, bar->height() / 2),
                              QPoint(bar->width() / 2, bar->height() - 1)}) {
        QCOMPARE(QColor(shown.pixel(edge)), QColor(highlight));
    }
    // The highlight must fit into the bar as it is: showing it may not move or enlarge the
    // control.
    QCOMPARE(bar->geometry(), QRect(8, 16, 97, 9));
}

void TestForm1::canvasShowsTheKeyboardOnItsBorderAlone()
{
    Form1 window;
    window.Show();
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(window)));
    QWidget* canvas = widgetOf(window.Picture1);
    // Taken while the scroll bar has the keyboard, as the picture to compare the border and the
    // interior with.
    const QImage before = canvas->grab().toImage();
    // The canvas comes first in the keyboard's order, just before the spacing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), canvas);
    const QImage focused = canvas->grab().toImage();
    const QColor highlight = canvas->palette().color(QPalette::Highlight);
    // The rectangle without the outermost pixel on each side, which is the border that may change
    // colour.
    const QRect interior = canvas->rect().adjusted(1, 1, -1, -1);
    for (const QPoint edge :
         {QPoint(0, 0), QPoint(canvas->width() / 2, 0), QPoint(0, canvas->height() / 2),
          QPoint(canvas->width() - 1, canvas->height() - 1)}) {
        QCOMPARE(focused.pixelColor(edge), highlight);
        // Makes sure that the highlight came with the keyboard and was not the border's colour
        // before.
        QVERIFY(before.pixelColor(edge) != highlight);
    }
    // The picture's pixels, up to the border, are as they were.
    QCOMPARE(focused.copy(interior), before.copy(interior));
}

void TestForm1::exitsAccessKeyIsItsKeyBinding()
{
    Form1 window;
    QAccessibleActionInterface* exit = accessible(widgetOf(window.Com_Exit))->actionInterface();
    QVERIFY(exit != nullptr);
    // The access key, no menu path, the accelerator: in GTK's notation, as screen readers read it.
    QCOMPARE(exit->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             (QStringList{"<Alt>x", "", "<Alt>x"}));
    QCOMPARE(accessible(widgetOf(window.Com_Exit))->text(QAccessible::Name),
             QStringLiteral("Exit"));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Each element of a control array has its place in it, in the keyboard's order. From Qt 6.9
    // every widget of Qt's own has attributes too (its locale): only a place is one.
    const auto place = [](const runtime::Control& control) {
        // Qt has this interface from version 6.8, so the block is compiled from there on;
        // arrayElementsTellTheirPlace covers the older versions.
        QAccessibleAttributesInterface* attributes =
            accessible(widgetOf(control))->attributesInterface();
        if (attributes == nullptr) {
            return QString();
        }
        // Custom attributes come as a table of names and texts. posinset is the place, counted
        // from 1, and setsize the number of elements.
        const auto custom = attributes->attributeValue(QAccessible::Attribute::Custom)
                                .value<QHash<QString, QString>>();
        // The scroll bar has attributes too (its value's text, a locale from Qt 6.9), and no place.
        if (!custom.contains("posinset") && !custom.contains("setsize")) {
            return QString();
        }
        return custom.value("posinset") + " of " + custom.value("setsize");
    };
    // The swatches are passed from 17 down to 0, so the place is 18 less the index: 17 comes first
    // and 15 third. The options go upwards, so index 1 is the second of two.
    QCOMPARE(place(window.Pic[17]), QStringLiteral("1 of 18"));
    QCOMPARE(place(window.Pic[15]), QStringLiteral("3 of 18"));
    QCOMPARE(place(window.Option1[1]), QStringLiteral("2 of 2"));
    QCOMPARE(place(window.Option2[0]), QStringLiteral("1 of 2"));
    QCOMPARE(place(window.HScroll1), QString());
#endif
}

void TestForm1::arrayElementsTellTheirPlace_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("described"); // the description, as Qt 6.8 tells it
    // Each row carries the expected texts of both kinds of Qt version, and the test uses those
    // that fit the one it was built with.
    QTest::addColumn<QString>("told");      // and before 6.8, with the place at its end

    const QString keys =
        "Space or Return for the background, Shift+Return for the lines, the arrows to move.";
    QTest::newRow("the first swatch in the keyboard's order")
        << "Pic(17)"
        << "1 of 18" << keys << keys + " 1 of 18";
    // Index 1 is the last but one in the keyboard's order: 18 - 1 = 17. Being neither first nor
    // last, it gives no hint about the keys, only its use.
    QTest::newRow("a swatch in use") << "Pic(1)"
                                     << "17 of 18"
                                     << "In use for the background."
                                     << "In use for the background. 17 of 18";
    QTest::newRow("an option without a description") << "Option1(1)"
                                                     << "2 of 2"
                                                     << ""
                                                     << "2 of 2";
    QTest::newRow("another array's first") << "Option2(0)"
                                           << "1 of 2"
                                           << ""
                                           << "1 of 2";
    QTest::newRow("no array, no place") << "Combo1"
                                        << ""
                                        << "In pixels"
                                        << "In pixels";
}

// Where each element of a control array stands among its elements, in the keyboard's order:
// from Qt 6.8 in its attributes, before 6.8 at the end of its description, where Orca 43 reads
// it.
void TestForm1::arrayElementsTellTheirPlace()
{
    QFETCH(QString, control);
    QFETCH(QString, place);
    QFETCH(QString, described);
    QFETCH(QString, told);

    Form1 window;
    window.Show();
    QAccessibleInterface* shown = accessible(widgetOf(window)->findChild<QWidget*>(control));
    QVERIFY(shown != nullptr);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Both texts are fetched before the version is asked, so the one not needed has to be named
    // here to avoid a warning about an unused variable.
    Q_UNUSED(told);
    QCOMPARE(shown->text(QAccessible::Description), described);
    QAccessibleAttributesInterface* attributes = shown->attributesInterface();
    // A widget may have no attribute interface at all; it then counts as one without a place,
    // which is what the row for the list expects.
    const auto custom = attributes != nullptr
                            ? attributes->attributeValue(QAccessible::Attribute::Custom)
                                  .value<QHash<QString, QString>>()
                            : QHash<QString, QString>();
    QCOMPARE(custom.isEmpty() ? QString()
                              : custom.value("posinset") + " of " + custom.value("setsize"),
             place);
#else
    Q_UNUSED(described);
    Q_UNUSED(place);
    QCOMPARE(shown->text(QAccessible::Description), told);
#endif
}

// Makes the application object, runs the tests and returns the number of failures. The include
// after it brings in the code moc writes for TestForm1, needed here because a class with Q_OBJECT
// is defined in a source file and not in a header.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
