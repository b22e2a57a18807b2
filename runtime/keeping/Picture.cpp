// SPDX-License-Identifier: MIT
#include "runtime/Picture.h"

#include "canvas/CanvasWidget.h"
#include "canvas/DrawingPainter.h"
#include "controls/Widgets.h"
#include "keeping/Document.h"
#include "keeping/WholeFile.h"
#include "runtime/Conversions.h"
#include "runtime/PictureBox.h"
#include "runtime/RuntimeError.h"
#include "runtime/Units.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include <limits>
#include <optional>
#include <string_view>

namespace runtime {

namespace {

enum class Format { Png, Svg, Pdf };

constexpr double PointsPerInch = 72.0;
// As Qt writes a page's size.
constexpr int QtDecimals = 6;

// By the name's own bytes, whatever their encoding: the letters after its last dot, in either
// case (in ASCII, whatever the locale).
std::optional<Format> formatOf(const std::string& path)
{
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    std::string suffix(name.substr(dot + 1));
    for (char& letter : suffix) {
        if (letter >= 'A' && letter <= 'Z') {
            letter = static_cast<char>(letter - 'A' + 'a');
        }
    }
    if (suffix == "png") {
        return Format::Png;
    }
    if (suffix == "svg") {
        return Format::Svg;
    }
    if (suffix == "pdf") {
        return Format::Pdf;
    }
    return std::nullopt;
}

CanvasWidget& canvasOf(PictureBox& box)
{
    return *static_cast<CanvasWidget*>(detail::widgetOf(box));
}

QString creator()
{
    return QCoreApplication::applicationName() + QLatin1Char(' ') +
           QCoreApplication::applicationVersion();
}

std::string cannotSave(const std::string& path, const std::string& reason)
{
    return "Cannot save \"" + printable(path) + "\": " + reason + ".";
}

[[noreturn]] void notMade(const std::string& path)
{
    throw RuntimeError(ErrorNumber::PathFileAccessError,
                       cannotSave(path, "the drawing could not be made"));
}

// "610", "609.75": as short as the value, which is a multiple of 1/4 point.
QByteArray pdfNumber(double value)
{
    return QByteArray::number(value, 'g', std::numeric_limits<double>::digits10);
}

// Qt lays PDF pages out in whole points, rounded up, and draws from the top of that page: 813
// pixels at 1/96 inch are 609.75 points, and the page was 610. The page's box is rewritten in
// place to the canvas's own size, from the top: its lower edge moves up. Written no longer than
// Qt's, padded with spaces, so that every offset in the file stays true. Left whole where Qt
// writes the box in a way not known here.
void cutPageTo(QByteArray& pdf, QSize whole, QSizeF exact)
{
    const QByteArray written =
        "/MediaBox [0 0 " +
        QByteArray::number(static_cast<double>(whole.width()), 'f', QtDecimals) + ' ' +
        QByteArray::number(static_cast<double>(whole.height()), 'f', QtDecimals) + ']';
    QByteArray cut = "/MediaBox [0 " + pdfNumber(whole.height() - exact.height()) + ' ' +
                     pdfNumber(exact.width()) + ' ' + pdfNumber(whole.height()) + ']';
    const qsizetype at = pdf.indexOf(written);
    if (at < 0 || cut.size() > written.size() || pdf.indexOf(written, at + 1) >= 0) {
        return;
    }
    cut.insert(cut.size() - 1, QByteArray(written.size() - cut.size(), ' '));
    pdf.replace(at, written.size(), cut);
}

QByteArray encode(CanvasWidget& canvas, Format format, const std::string& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QSize size = canvas.interiorSize();
    switch (format) {
    case Format::Png: {
        QImageWriter png(&buffer, "png");
        if (!png.write(canvas.image())) {
            throw RuntimeError(ErrorNumber::PathFileAccessError,
                               cannotSave(path, png.errorString().toStdString()));
        }
        break;
    }
    case Format::Svg: {
        detail::Document<QSvgGenerator> svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(PixelsPerInch);
        svg.setTitle(QStringLiteral("Grid"));
        svg.setDescription(creator());
        if (!svg.paint([&](QPainter& painter) {
                paintDrawing(painter, size, canvas.background(), canvas.lines());
            })) {
            notMade(path);
        }
        break;
    }
    case Format::Pdf: {
        detail::Document<QPdfWriter> pdf(&buffer);
        pdf.setResolution(PixelsPerInch);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(size) / PixelsPerInch, QPageSize::Inch),
                                      QPageLayout::Portrait, QMarginsF()));
        pdf.setTitle(QStringLiteral("Grid"));
        pdf.setCreator(creator());
        if (!pdf.paint([&](QPainter& painter) {
                // Qt sizes pages in whole points: the background fills what lies beyond the
                // canvas.
                painter.fillRect(pdf.pageLayout().fullRectPixels(pdf.resolution()),
                                 QColor::fromRgb(canvas.background()));
                paintDrawing(painter, size, canvas.background(), canvas.lines());
            })) {
            notMade(path);
        }
        cutPageTo(bytes, pdf.pageLayout().fullRectPoints().size(),
                  QSizeF(size) * PointsPerInch / PixelsPerInch);
        break;
    }
    }
    return bytes;
}

// Where dragged pictures are written as files, for as long as the program runs.
std::optional<QString> dragFolder()
{
    static QTemporaryDir folder(
        QDir::temp().filePath(QCoreApplication::applicationName() + QStringLiteral("-XXXXXX")));
    if (!folder.isValid()) {
        return std::nullopt;
    }
    return folder.path();
}

void dragPicture(CanvasWidget& canvas)
{
    // Presses and moves go on reaching the canvas while a drag runs its own loop: one drag at a
    // time.
    static bool dragging = false;
    // A copy of its own, as for the clipboard.
    const QImage picture = canvas.image().copy();
    if (dragging || picture.isNull()) {
        return;
    }
    auto* data = new QMimeData;
    data->setImageData(picture);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (QImageWriter(&buffer, "png").write(picture)) {
        data->setData(QStringLiteral("image/png"), png);
        // For programs that take only files; without a folder or room, the image alone.
        if (const std::optional<QString> folder = dragFolder()) {
            const QString file = QDir(*folder).filePath(QStringLiteral("grid.png"));
            if (!detail::writeWholeFile(
                    QFile::encodeName(file).toStdString(),
                    std::string_view(png.constData(), static_cast<std::size_t>(png.size())))) {
                data->setUrls({QUrl::fromLocalFile(file)});
            }
        }
    }
    auto* drag = new QDrag(&canvas);
    drag->setMimeData(data);
    constexpr int Thumbnail = 96;
    drag->setPixmap(
        QPixmap::fromImage(picture.scaled(QSize(Thumbnail, Thumbnail) * picture.devicePixelRatio(),
                                          Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    dragging = true;
    drag->exec(Qt::CopyAction);
    dragging = false;
}

} // namespace

void AllowPictureDrag(PictureBox& box)
{
    CanvasWidget& canvas = canvasOf(box);
    canvas.dragged = [&canvas] { dragPicture(canvas); };
}

void ClipboardSetPicture(PictureBox& canvas)
{
    // A copy of its own, so that the canvas's next drawing does not copy the whole picture.
    QGuiApplication::clipboard()->setImage(canvasOf(canvas).image().copy());
}

std::string pictureNameProblem(const std::string& path)
{
    return formatOf(path) ? std::string() : "the name must end in .png, .svg or .pdf";
}

void SavePicture(PictureBox& box, const std::string& path)
{
    const std::optional<Format> format = formatOf(path);
    if (!format) {
        throw RuntimeError(ErrorNumber::BadFileName, cannotSave(path, pictureNameProblem(path)));
    }
    CanvasWidget& canvas = canvasOf(box);
    if (canvas.interiorSize().isEmpty()) {
        throw RuntimeError(ErrorNumber::PathFileAccessError,
                           cannotSave(path, "the canvas has no room for a picture"));
    }
    // Made whole before the file is touched.
    const QByteArray bytes = encode(canvas, *format, path);
    if (const std::optional<std::string> reason = detail::writeWholeFile(
            path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        throw RuntimeError(ErrorNumber::PathFileAccessError, cannotSave(path, *reason));
    }
}

} // namespace runtime
