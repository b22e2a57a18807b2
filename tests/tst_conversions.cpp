// SPDX-License-Identifier: MIT
// Units, colours and text conversions of the forms layer: pure values, no widgets.

#include "runtime/ColorValue.h"
#include "runtime/Conversions.h"
#include "runtime/RuntimeError.h"
#include "runtime/Units.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace runtime;

Q_DECLARE_METATYPE(runtime::ScaleUnit)
Q_DECLARE_METATYPE(runtime::ErrorNumber)

class TestConversions : public QObject {
    Q_OBJECT

private slots:
    void unitsToPixels_data();
    void unitsToPixels();
    void twipsToWholePixels_data();
    void twipsToWholePixels();
    void rgbLayout_data();
    void rgbLayout();
    void textToInteger_data();
    void textToInteger();
    void textToNumberErrors_data();
    void textToNumberErrors();
    void textToDouble_data();
    void textToDouble();
    void integerToText_data();
    void integerToText();
    void singleToText_data();
    void singleToText();
    void errorReport();
};

void TestConversions::unitsToPixels_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<ScaleUnit>("unit");
    QTest::addColumn<double>("pixels");

    QTest::newRow("15 twips are one pixel") << 15.0 << ScaleUnit::Twips << 1.0;
    QTest::newRow("an inch of twips is 96 pixels") << 1440.0 << ScaleUnit::Twips << 96.0;
    QTest::newRow("pixels stay pixels") << 813.0 << ScaleUnit::Pixels << 813.0;
    QTest::newRow("an inch of millimetres is 96 pixels") << 25.4 << ScaleUnit::Millimetres << 96.0;
    QTest::newRow("20 mm") << 20.0 << ScaleUnit::Millimetres << 75.590551181;
    QTest::newRow("the stored window width in twips") << 14025.0 << ScaleUnit::Twips << 935.0;
}

void TestConversions::unitsToPixels()
{
    QFETCH(double, value);
    QFETCH(ScaleUnit, unit);
    QFETCH(double, pixels);
    QVERIFY(std::abs(toPixels(value, unit) - pixels) < 1e-6);
    QVERIFY(std::abs(fromPixels(pixels, unit) - value) < 1e-6);
}

void TestConversions::twipsToWholePixels_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");

    QTest::newRow("a whole number of pixels") << 12135 << 809;
    QTest::newRow("just under half a pixel more rounds down") << 1807 << 120;
    QTest::newRow("half a pixel more rounds up") << 1808 << 121;
    QTest::newRow("negative positions round the same way") << -1808 << -121;
    QTest::newRow("zero") << 0 << 0;
}

void TestConversions::twipsToWholePixels()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(twipsToPixels(twips), pixels);
}

void TestConversions::rgbLayout_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<quint32>("pixel");

    QTest::newRow("white") << 255 << 255 << 255 << 0xFFFFFFu << 0xFFFFFFFFu;
    QTest::newRow("grey of the grid") << 155 << 155 << 155 << 0x9B9B9Bu << 0xFF9B9B9Bu;
    QTest::newRow("red sits in the low byte") << 255 << 0 << 0 << 0x0000FFu << 0xFFFF0000u;
    QTest::newRow("orange") << 255 << 128 << 0 << 0x0080FFu << 0xFFFF8000u;
    QTest::newRow("navy sits in the third byte") << 0 << 0 << 128 << 0x800000u << 0xFF000080u;
    QTest::newRow("components above 255 count as 255") << 300 << 0 << 0 << 0x0000FFu << 0xFFFF0000u;
    QTest::newRow("components below 0 count as 0") << -5 << 10 << 0 << 0x000A00u << 0xFF000A00u;
}

void TestConversions::rgbLayout()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(quint32, value);
    QFETCH(quint32, pixel);
    QCOMPARE(RGB(red, green, blue), value);
    QCOMPARE(toPixel(value), pixel);
    QCOMPARE(fromPixel(pixel), value);
}

void TestConversions::textToInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("a list entry") << "3" << 3;
    QTest::newRow("blanks around") << "  7 " << 7;
    QTest::newRow("a sign") << "-12" << -12;
    QTest::newRow("halves round to even, down") << "2.5" << 2;
    QTest::newRow("halves round to even, up") << "3.5" << 4;
    QTest::newRow("an exponent") << "1e2" << 100;
    QTest::newRow("the largest") << "32767" << 32767;
    QTest::newRow("the smallest") << "-32768" << -32768;
}

void TestConversions::textToInteger()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(int(toInteger(text.toStdString())), value);
}

void TestConversions::textToNumberErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ErrorNumber>("error");

    QTest::newRow("nothing") << "" << ErrorNumber::TypeMismatch;
    QTest::newRow("only blanks") << "   " << ErrorNumber::TypeMismatch;
    QTest::newRow("a word") << "thick" << ErrorNumber::TypeMismatch;
    QTest::newRow("a number followed by text") << "3px" << ErrorNumber::TypeMismatch;
    QTest::newRow("two points") << "1.2.3" << ErrorNumber::TypeMismatch;
    QTest::newRow("a bare exponent") << "1e" << ErrorNumber::TypeMismatch;
    QTest::newRow("infinity is no decimal number") << "inf" << ErrorNumber::TypeMismatch;
    QTest::newRow("above the 16-bit range") << "32768" << ErrorNumber::Overflow;
    QTest::newRow("below the 16-bit range") << "-32769" << ErrorNumber::Overflow;
}

void TestConversions::textToNumberErrors()
{
    QFETCH(QString, text);
    QFETCH(ErrorNumber, error);
    try {
        toInteger(text.toStdString());
        QFAIL("no error raised");
    } catch (const RuntimeError& raised) {
        QCOMPARE(raised.number(), error);
    }
}

void TestConversions::textToDouble_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("a whole number") << "1" << 1.0;
    QTest::newRow("a fraction") << "2.75" << 2.75;
    QTest::newRow("a leading point") << ".5" << 0.5;
    QTest::newRow("beyond the 16-bit range") << "40000" << 40000.0;
}

void TestConversions::textToDouble()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(toDouble(text.toStdString()), value);
}

void TestConversions::integerToText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("no leading blank for positives") << 160 << "160";
    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("negative") << -5 << "-5";
    QTest::newRow("the largest") << 32767 << "32767";
    QTest::newRow("the smallest") << -32768 << "-32768";
}

// Whatever the text shows reads back as the same number, to the ends of the 16-bit range.
void TestConversions::integerToText()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    const std::string written = toText(static_cast<std::int16_t>(value));
    QCOMPARE(QString::fromStdString(written), text);
    QCOMPARE(int(toInteger(written)), value);
}

void TestConversions::singleToText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("a whole number has no decimals") << 30.0F << "30";
    QTest::newRow("zero") << 0.0F << "0";
    QTest::newRow("negative zero prints as zero") << -0.0F << "0";
    QTest::newRow("a fraction") << 159.5F << "159.5";
    QTest::newRow("seven significant digits") << 159.2833F << "159.2833";
    QTest::newRow("a large whole number") << 1234567.0F << "1234567";
    QTest::newRow("beyond seven digits an exponent") << 12345678.0F << "1.234568E+07";
    QTest::newRow("a small fraction") << 0.25F << "0.25";
}

void TestConversions::singleToText()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(toText(value)), text);
}

void TestConversions::errorReport()
{
    const RuntimeError error(ErrorNumber::InvalidPropertyValue);
    QCOMPARE(QString::fromStdString(error.report()),
             QStringLiteral("Run-time error '380':\n\nInvalid property value"));
}

QTEST_APPLESS_MAIN(TestConversions)
#include "tst_conversions.moc"
