// SPDX-License-Identifier: MIT
#include "runtime/Printer.h"

#include "canvas/CanvasWidget.h"
#include "canvas/DrawingPainter.h"
#include "controls/Widgets.h"
#include "keeping/Document.h"
#include "keeping/WholeFile.h"
#include "runtime/Conversions.h"
#include "runtime/Dialogs.h"
#include "runtime/PictureBox.h"
#include "runtime/RuntimeError.h"
#include "runtime/Units.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QWidget>

#include <cmath>
#include <string_view>

namespace runtime {

namespace {

// The printable area in logical pixels: what the painter reaches, in its dots.
QSizeF printableArea(const QPaintDevice& device, int resolution)
{
    return QSizeF(device.width(), device.height()) * PixelsPerInch / resolution;
}

QSizeF printableArea(const QPrinter& printer)
{
    return printableArea(printer, printer.resolution());
}

RuntimeError cannotPrint(const QString& target, const std::string& reason)
{
    return RuntimeError(ErrorNumber::PathFileAccessError,
                        "Cannot print to \"" + printable(QFile::encodeName(target).toStdString()) +
                            "\": " + reason + ".");
}

// The page's drawing on `sheets` sheets, with a painter begun on `device`: it starts at the
// printable area's corner, in the device's dots.
void paintSheets(QPainter& painter, QPagedPaintDevice& device, int resolution, int sheets,
                 QRgb background, const std::vector<CanvasLine>& lines)
{
    const double dotsPerPixel = resolution / static_cast<double>(PixelsPerInch);
    painter.scale(dotsPerPixel, dotsPerPixel);
    for (int sheet = 0; sheet < sheets; ++sheet) {
        if (sheet > 0) {
            device.newPage();
        }
        paintDrawing(painter, printableArea(device, resolution), background, lines);
    }
}

// In grey, as the printer itself would print it when asked to.
QRgb inGrey(QRgb pixel)
{
    const int grey = qGray(pixel);
    return qRgb(grey, grey, grey);
}

// The printer's file is made here, not by the printer, which would write straight into it: the
// document is made whole in memory with the printer's pages and written as a saved picture is.
void printToFile(const QPrinter& printer, QRgb background, const std::vector<CanvasLine>& lines)
{
    const QString file = printer.outputFileName();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        detail::Document<QPdfWriter> pdf(&buffer);
        pdf.setResolution(printer.resolution());
        pdf.setPageLayout(printer.pageLayout());
        pdf.setPdfVersion(printer.pdfVersion());
        pdf.setTitle(printer.docName());
        pdf.setCreator(printer.creator().isEmpty()
                           ? QCoreApplication::applicationName() + QLatin1Char(' ') +
                                 QCoreApplication::applicationVersion()
                           : printer.creator());
        if (!pdf.paint([&](QPainter& painter) {
                paintSheets(painter, pdf, pdf.resolution(), printer.copyCount(), background, lines);
            })) {
            throw cannotPrint(file, "the document could not be made");
        }
    }
    if (const std::optional<std::string> reason = detail::writeWholeFile(
            QFile::encodeName(file).toStdString(),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        throw cannotPrint(file, *reason);
    }
}

} // namespace

Printer::Printer(const Form& owner)
    : m_owner(owner)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // The print queue's name of the job, and the title of a document printed to a file.
    m_printer->setDocName(QStringLiteral("Grid paper"));
}

Printer::~Printer() = default;

bool Printer::ShowDialog()
{
    return ShowPrintDialog(m_owner, *m_printer);
}

PictureBox& Printer::Page()
{
    if (!m_page) {
        // Whole pixels that cover the printable area; printing cuts off what lies beyond it.
        const QSizeF area = printableArea(*m_printer);
        const auto twips = [](double interior) {
            return (static_cast<int>(std::ceil(interior)) + 2 * CanvasWidget::BorderWidth) *
                   TwipsPerPixel;
        };
        m_pageHolder = std::make_unique<QWidget>();
        m_page = std::make_unique<PictureBox>(m_owner,
                                              ControlDescription{.kind = ControlKind::PictureBox,
                                                                 .name = "Page",
                                                                 .width = twips(area.width()),
                                                                 .height = twips(area.height())},
                                              m_pageHolder.get(), nullptr);
    }
    return *m_page;
}

void Printer::Print()
{
    const auto& canvas = *static_cast<const CanvasWidget*>(detail::widgetOf(Page()));
    QRgb background = canvas.background();
    std::vector<CanvasLine> lines = canvas.lines();
    if (m_printer->colorMode() == QPrinter::GrayScale) {
        background = inGrey(background);
        for (CanvasLine& line : lines) {
            line.pen.pixel = inGrey(line.pen.pixel);
        }
    }
    if (!m_printer->outputFileName().isEmpty()) {
        printToFile(*m_printer, background, lines);
        return;
    }
    QPainter painter;
    if (!painter.begin(m_printer.get())) {
        throw cannotPrint(m_printer->printerName(), "the printer cannot be used");
    }
    paintSheets(painter, *m_printer, m_printer->resolution(),
                m_printer->supportsMultipleCopies() ? 1 : m_printer->copyCount(), background,
                lines);
    if (!painter.end()) {
        throw cannotPrint(m_printer->printerName(), "the printer did not take the job");
    }
}

} // namespace runtime
