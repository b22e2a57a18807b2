// SPDX-License-Identifier: MIT
// Writes the icon's committed images from the hand-drawn XPM sources beside them: the two
// hicolor PNGs and the Windows .ico, which keeps every image at its own colour depth (Qt's own
// .ico writer keeps one image only, in true colour).
//
//   makeicons SOURCE_FOLDER OUTPUT_FOLDER

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

// The two-colour and the standard sixteen-colour palettes, in the order Windows lists them.
constexpr std::array<QRgb, 2> TwoColors{0xFF000000, 0xFFFFFFFF};
constexpr std::array<QRgb, 16> SixteenColors{
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

struct IconImage {
    const char* source;
    std::span<const QRgb> palette;
    int bitsPerPixel;
    const char* png; // nullptr: only in the .ico
};

// The .ico's order: the colour images first, largest first.
const std::array<IconImage, 3> Images{{
    {"icon-32x32-16colours.xpm", SixteenColors, 4, "icon-32x32.png"},
    {"icon-16x16-16colours.xpm", SixteenColors, 4, "icon-16x16.png"},
    {"icon-32x32-2colours.xpm", TwoColors, 1, nullptr},
}};

constexpr quint32 BitmapHeaderSize = 40;
constexpr int IconDirectorySize = 6;
constexpr int IconEntrySize = 16;
constexpr quint16 IconType = 1;

// Rows of a device-independent bitmap are padded to whole 32-bit words.
int rowBytes(int width, int bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "makeicons: %s\n", qPrintable(message));
    std::exit(1);
}

// The image as an .ico entry: a bitmap header of twice the height, the palette, the colour
// rows and the transparency mask, both bottom-up.
QByteArray iconBitmap(const QImage& image, const IconImage& entry)
{
    const int width = image.width();
    const int height = image.height();
    std::vector<int> indices(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            int index = 0; // under the mask the colour is black, so that the screen shows through
            if (qAlpha(pixel) != 0) {
                const auto found = std::find(entry.palette.begin(), entry.palette.end(), pixel);
                if (found == entry.palette.end()) {
                    fail(QStringLiteral("%1: pixel %2,%3 (#%4) is not in its %5-colour palette")
                             .arg(QString::fromLatin1(entry.source))
                             .arg(x)
                             .arg(y)
                             .arg(pixel & RGB_MASK, 6, 16, QLatin1Char('0'))
                             .arg(entry.palette.size()));
                }
                index = static_cast<int>(found - entry.palette.begin());
            }
            indices[static_cast<std::size_t>(y * width + x)] = index;
        }
    }
    const int colorRow = rowBytes(width, entry.bitsPerPixel);
    const int maskRow = rowBytes(width, 1);
    const int pixelsPerByte = 8 / entry.bitsPerPixel;
    QByteArray colors(colorRow * height, '\0');
    QByteArray mask(maskRow * height, '\0');
    for (int y = 0; y < height; ++y) {
        const int row = height - 1 - y;
        for (int x = 0; x < width; ++x) {
            const int shift = 8 - entry.bitsPerPixel * (x % pixelsPerByte + 1);
            colors[row * colorRow + x / pixelsPerByte] =
                static_cast<char>(colors[row * colorRow + x / pixelsPerByte] |
                                  indices[static_cast<std::size_t>(y * width + x)] << shift);
            if (qAlpha(image.pixel(x, y)) == 0) {
                mask[row * maskRow + x / 8] =
                    static_cast<char>(mask[row * maskRow + x / 8] | 0x80 >> x % 8);
            }
        }
    }

    QByteArray bitmap;
    QDataStream out(&bitmap, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << BitmapHeaderSize << qint32(width) << qint32(2 * height) << quint16(1)
        << quint16(entry.bitsPerPixel) << quint32(0) << quint32(colors.size() + mask.size())
        << qint32(0) << qint32(0) << quint32(entry.palette.size()) << quint32(0);
    for (const QRgb color : entry.palette) {
        out << quint8(qBlue(color)) << quint8(qGreen(color)) << quint8(qRed(color)) << quint8(0);
    }
    out.writeRawData(colors.constData(), static_cast<int>(colors.size()));
    out.writeRawData(mask.constData(), static_cast<int>(mask.size()));
    return bitmap;
}

void write(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) {
        fail(path + QStringLiteral(": ") + file.errorString());
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeicons SOURCE_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir sources(QString::fromLocal8Bit(argv[1]));
    const QDir output(QString::fromLocal8Bit(argv[2]));

    std::vector<QImage> images;
    for (const IconImage& entry : Images) {
        const QString path = sources.filePath(QString::fromLatin1(entry.source));
        QImage image(path, "XPM");
        if (image.isNull()) {
            fail(path + QStringLiteral(": not a readable XPM image"));
        }
        image = image.convertToFormat(QImage::Format_ARGB32);
        if (entry.png != nullptr && !image.save(output.filePath(QString::fromLatin1(entry.png)))) {
            fail(output.filePath(QString::fromLatin1(entry.png)) + QStringLiteral(": not written"));
        }
        images.push_back(image);
    }

    QByteArray icon;
    QDataStream out(&icon, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << IconType << quint16(Images.size());
    std::vector<QByteArray> bitmaps;
    quint32 offset = IconDirectorySize + IconEntrySize * Images.size();
    for (std::size_t i = 0; i < Images.size(); ++i) {
        const QImage& image = images[i];
        bitmaps.push_back(iconBitmap(image, Images[i]));
        // A 256-pixel side and a palette of 256 or more are written as 0; none here is.
        out << quint8(image.width()) << quint8(image.height()) << quint8(Images[i].palette.size())
            << quint8(0) << quint16(1) << quint16(Images[i].bitsPerPixel)
            << quint32(bitmaps.back().size()) << offset;
        offset += bitmaps.back().size();
    }
    for (const QByteArray& bitmap : bitmaps) {
        out.writeRawData(bitmap.constData(), static_cast<int>(bitmap.size()));
    }
    write(output.filePath(QStringLiteral("zorvanti.ico")), icon);
    return 0;
}
