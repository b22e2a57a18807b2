// SPDX-License-Identifier: MIT
#include "runtime/Printer.h"

#include "private/CanvasWidget.h"
#include "private/DrawingPainter.h"
#include "runtime/Dialogs.h"
#include "runtime/PictureBox.h"
#include "runtime/RuntimeError.h"
#include "runtime/Units.h"

#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include <cmath>

namespace runtime {

namespace {

// The printable area in logical pixels: what the printer's painter reaches, in its dots.
QSizeF printableArea(const QPrinter& printer)
{
    // Dots divided by dots per inch are inches: 4800 dots at 600 per inch give 8 * PixelsPerInch.
    // QSizeF keeps the fraction.
    return QSizeF(printer.width(), printer.height()) * PixelsPerInch / printer.resolution();
}

} // namespace

Printer::Printer(const Form& owner)
    : m_owner(owner)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

Printer::~Printer() = default;

bool Printer::ShowDialog()
{
    return ShowPrintDialog(m_owner, *m_printer);
}

PictureBox& Printer::Page()
{
    // Built once, at the size the printer has on the first call; later calls return the same
    // picture box, whatever the printer is set to by then.
    if (!m_page) {
        // Whole pixels that cover the printable area; printing cuts off what lies beyond it.
        const QSizeF area = printableArea(*m_printer);
        // Width and height include the border, so it is added on both sides to leave the whole
        // interior for drawing: 100.2 becomes 101 pixels plus two borders.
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
    // Going through Page() creates the page if nothing has asked for it yet, so there is a canvas
    // to print even then.
    const auto& canvas = *static_cast<const CanvasWidget*>(Page().widget());
    QPainter painter;
    if (!painter.begin(m_printer.get())) {
        const QString target = m_printer->outputFileName().isEmpty() ? m_printer->printerName()
                                                                     : m_printer->outputFileName();
        throw RuntimeError(ErrorNumber::PathFileAccessError,
                           "Cannot print to \"" + target.toStdString() + "\".");
    }
    // The painter starts at the printable area's corner, in the printer's dots.
    const double dotsPerPixel = m_printer->resolution() / static_cast<double>(PixelsPerInch);
    // The canvas's lines are in logical pixels; this scale undoes the division in printableArea,
    // so they keep their size on paper at whatever resolution.
    painter.scale(dotsPerPixel, dotsPerPixel);
    // A printer that makes copies itself gets the page once. Otherwise the loop draws it for each
    // copy: three copies mean three drawings, with a new page before the second and third.
    const int sheets = m_printer->supportsMultipleCopies() ? 1 : m_printer->copyCount();
    for (int sheet = 0; sheet < sheets; ++sheet) {
        if (sheet > 0) {
            m_printer->newPage();
        }
        paintDrawing(painter, printableArea(*m_printer), canvas.background(), canvas.lines());
    }
    painter.end();
}

} // namespace runtime
