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
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <optional>
#include <string_view>

namespace runtime {

namespace {

enum class Format { Png, Svg, Pdf };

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
        break;
    }
    }
    return bytes;
}

} // namespace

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
