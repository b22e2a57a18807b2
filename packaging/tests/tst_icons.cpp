// SPDX-License-Identifier: MIT
// The committed icon images against their hand-drawn XPM sources: the hicolor PNGs and every
// image of the Windows .ico show the same pixels, each at its own colour depth, and the
// generator still writes exactly the committed .ico.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

const QDir Icons(QStringLiteral(ZORVANTI_ICON_DIR));
constexpr int IconDirectorySize = 6;
constexpr int IconEntrySize = 16;

QImage load(const QString& name)
{
    return QImage(Icons.filePath(name)).convertToFormat(QImage::Format_ARGB32);
}

// Empty when both show the same picture; a transparent pixel's colour does not count.
QString difference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size()) {
        return QStringLiteral("%1x%2 instead of %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb want = expected.pixel(x, y);
            const QRgb got = actual.pixel(x, y);
            if (qAlpha(want) != qAlpha(got) || (qAlpha(want) != 0 && want != got)) {
                return QStringLiteral("pixel %1,%2 is %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(got, 8, 16, QLatin1Char('0'))
                    .arg(want, 8, 16, QLatin1Char('0'));
            }
        }
    }
    return {};
}

quint16 word(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

} // namespace

class TestIcons : public QObject {
    Q_OBJECT

private slots:
    void sourceKeepsToItsColors_data() { images(); }
    void sourceKeepsToItsColors();
    void pngShowsTheSource_data();
    void pngShowsTheSource();
    void icoHoldsTheSource_data() { images(); }
    void icoHoldsTheSource();
    void generatorWritesTheCommittedIco();

private:
    static void images();
};

// The three images, in the .ico's order.
void TestIcons::images()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("colors");
    QTest::addColumn<int>("icoIndex");

    QTest::newRow("32x32, 16 colours") << "icon-32x32-16colours.xpm" << QSize(32, 32) << 16 << 0;
    QTest::newRow("16x16, 16 colours") << "icon-16x16-16colours.xpm" << QSize(16, 16) << 16 << 1;
    QTest::newRow("32x32, 2 colours") << "icon-32x32-2colours.xpm" << QSize(32, 32) << 2 << 2;
}

void TestIcons::sourceKeepsToItsColors()
{
    QFETCH(QString, source);
    QFETCH(QSize, size);
    QFETCH(int, colors);
    const QImage image = load(source);
    QCOMPARE(image.size(), size);
    QSet<QRgb> used;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            QVERIFY2(qAlpha(pixel) == 0 || qAlpha(pixel) == 255, "only opaque or transparent");
            if (qAlpha(pixel) == 255) {
                used.insert(pixel);
            }
        }
    }
    QVERIFY2(used.size() <= colors, qPrintable(QString::number(used.size())));
    // A picture, not a blank: the grid's lines against its background at the least.
    QVERIFY(used.size() >= 2);
}

void TestIcons::pngShowsTheSource_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("png");
    QTest::newRow("32x32") << "icon-32x32-16colours.xpm"
                           << "icon-32x32.png";
    QTest::newRow("16x16") << "icon-16x16-16colours.xpm"
                           << "icon-16x16.png";
}

void TestIcons::pngShowsTheSource()
{
    QFETCH(QString, source);
    QFETCH(QString, png);
    const QString wrong = difference(load(png), load(source));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestIcons::icoHoldsTheSource()
{
    QFETCH(QString, source);
    QFETCH(QSize, size);
    QFETCH(int, colors);
    QFETCH(int, icoIndex);

    QFile file(Icons.filePath(QStringLiteral("zorvanti.ico")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    QVERIFY(ico.size() >= IconDirectorySize + 3 * IconEntrySize);
    QCOMPARE(word(ico, 2), quint16(1)); // an icon, not a cursor
    QCOMPARE(word(ico, 4), quint16(3));
    // The entry states the depth: the image's palette is that many colours, not true colour.
    const int entry = IconDirectorySize + icoIndex * IconEntrySize;
    QCOMPARE(quint8(ico[entry]), quint8(size.width()));
    QCOMPARE(quint8(ico[entry + 1]), quint8(size.height()));
    QCOMPARE(quint8(ico[entry + 2]), quint8(colors));
    QCOMPARE(int(word(ico, entry + 6)), colors == 2 ? 1 : 4);

    // Qt's own reader decodes it.
    QImageReader reader(file.fileName(), "ico");
    QCOMPARE(reader.imageCount(), 3);
    QVERIFY(reader.jumpToImage(icoIndex));
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    const QString wrong = difference(image, load(source));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestIcons::generatorWritesTheCommittedIco()
{
    QTemporaryDir output;
    QVERIFY(output.isValid());
    QProcess generator;
    generator.start(QStringLiteral(ZORVANTI_MAKEICONS), {Icons.path(), output.path()});
    QVERIFY(generator.waitForFinished());
    QVERIFY2(generator.exitCode() == 0, generator.readAllStandardError().constData());
    QFile written(QDir(output.path()).filePath(QStringLiteral("zorvanti.ico")));
    QFile committed(Icons.filePath(QStringLiteral("zorvanti.ico")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(committed.open(QIODevice::ReadOnly));
    QVERIFY2(written.readAll() == committed.readAll(),
             "the committed .ico is out of date: cmake --build --preset debug --target icons");
    // The PNGs' bytes may differ with the PNG library's version; their pixels may not.
    for (const QString& png :
         {QStringLiteral("icon-16x16.png"), QStringLiteral("icon-32x32.png")}) {
        const QImage fresh = QImage(QDir(output.path()).filePath(png));
        const QString wrong = difference(fresh.convertToFormat(QImage::Format_ARGB32), load(png));
        QVERIFY2(wrong.isEmpty(), qPrintable(png + ": " + wrong));
    }
}

QTEST_GUILESS_MAIN(TestIcons)

#include "tst_icons.moc"
