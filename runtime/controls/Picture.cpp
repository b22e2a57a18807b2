// SPDX-License-Identifier: MIT
#include "runtime/Picture.h"

#include "private/CanvasWidget.h"
#include "private/DrawingPainter.h"
#include "runtime/PictureBox.h"
#include "runtime/RuntimeError.h"
#include "runtime/Units.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <optional>

namespace runtime {

namespace {

// Copies a picture box's image to the clipboard, or saves it as PNG, SVG or PDF by the ending of
// the file name. SavePicture first refuses a bad name or an empty canvas, then has encode build
// the complete file in memory, and only then writes it through a QSaveFile, which replaces the
// target on commit. A failure is thrown as a RuntimeError worded by cannotSave.
enum class Format { Png, Svg, Pdf };

// Only what follows the last dot counts, in either case: "a.b.PNG" gives Png, while "picture" or
// "a.bmp" gives nullopt.
std::optional<Format> formatOf(const std::string& path)
{
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (suffix == QLatin1String("png")) {
        return Format::Png;
    }
    if (suffix == QLatin1String("svg")) {
        return Format::Svg;
    }
    if (suffix == QLatin1String("pdf")) {
        return Format::Pdf;
    }
    return std::nullopt;
}

// The cast holds because PictureBox's constructor makes its widget a CanvasWidget.
CanvasWidget& canvasOf(PictureBox& box)
{
    return *static_cast<CanvasWidget*>(box.widget());
}

QString creator()
{
    return QCoreApplication::applicationName() + QLatin1Char(' ') +
           QCoreApplication::applicationVersion();
}

// The full stop is added here, so a reason is passed without one.
std::string cannotSave(const std::string& path, const std::string& reason)
{
    return "Cannot save \"" + path + "\": " + reason + ".";
}

// PNG takes the canvas's pixels as they are; SVG and PDF are painted anew from its background and
// lines.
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
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(PixelsPerInch);
        svg.setTitle(QStringLiteral("Grid"));
        svg.setDescription(creator());
        // Declared after the generator, so it is destroyed first and ends the document before the
        // bytes are returned.
        QPainter painter(&svg);
        paintDrawing(painter, size, canvas.background(), canvas.lines());
        break;
    }
    case Format::Pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(PixelsPerInch);
        // The page is the canvas size in inches at the resolution set above, so one canvas pixel
        // is one unit on the page. Without margins the drawing starts at the page's corner.
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(size) / PixelsPerInch, QPageSize::Inch),
                                      QPageLayout::Portrait, QMarginsF()));
        pdf.setTitle(QStringLiteral("Grid"));
        pdf.setCreator(creator());
        QPainter painter(&pdf);
        // Qt sizes pages in whole points: the background fills what lies beyond the canvas.
        painter.fillRect(pdf.pageLayout().fullRectPixels(pdf.resolution()),
                         QColor::fromRgb(canvas.background()));
        paintDrawing(painter, size, canvas.background(), canvas.lines());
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

// An empty answer means the name will do. The text is worded to follow the colon in cannotSave.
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
    // Unbuffered, so that a write the disk takes only in part shows at once: QSaveFile's own
    // buffer can lose such a failure and put a cut-off file in place. The rest is asked for
    // again, which tells why.
    QSaveFile file(QString::fromStdString(path));
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // If 60 of 100 bytes are taken, the next turn offers the remaining 40. A result of 0 or -1
    // ends the loop as a failure, and the max keeps -1 out of the count.
    for (qint64 done = 0; written && done < bytes.size();) {
        const qint64 more = file.write(bytes.constData() + done, bytes.size() - done);
        written = more > 0;
        done += std::max<qint64>(more, 0);
    }
    const QString reason = file.errorString();
    // A failed write skips the commit, so the old file stays. Its reason was read above; a failed
    // commit sets its own, read afterwards.
    if (!written || !file.commit()) {
        throw RuntimeError(ErrorNumber::PathFileAccessError,
                           cannotSave(path, (written ? file.errorString() : reason).toStdString()));
    }
}

} // namespace runtime
