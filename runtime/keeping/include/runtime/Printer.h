// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

class QPrinter;
class QWidget;

namespace runtime {

class Form;
class PictureBox;

// A print job: the print dialog, then a page drawn as a canvas is. The page is a canvas as
// large as the printable area of the paper chosen, measured as the window's canvas is: a pixel
// is 1/96 inch and a millimetre a millimetre on the paper.
class Printer {
public:
    explicit Printer(const Form& owner);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The print dialog: false if the user cancelled it.
    bool ShowDialog();

    // The page, for the paper chosen in the dialog; drawn on as a canvas.
    PictureBox& Page();

    // Prints what the page holds on a sheet of its own for each copy asked for that the
    // printer does not make itself, and ends the job. Printed to a file, the document is
    // written whole as SavePicture writes a picture, with the same guarantees. Raises
    // PathFileAccessError if the printer cannot be used or the file cannot be written; the
    // message names the printer or the file, and the reason.
    void Print();

private:
    const Form& m_owner;
    std::unique_ptr<QPrinter> m_printer;
    // Holds the page's canvas, never shown; it outlives the page's handle.
    std::unique_ptr<QWidget> m_pageHolder;
    std::unique_ptr<PictureBox> m_page;
};

} // namespace runtime
