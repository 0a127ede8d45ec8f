// Prints a document's text as the print layout places it: each page a print job of its own
// with the header line on top, the text in the editor's fonts and styles, the style codes not
// printed.
#pragma once

#include <QColor>
#include <QFont>
#include <QPrinter>
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>

namespace text_engines {

// The editor's look, which the printed text takes.
struct PrintFonts {
    QFont font;
    QFont altFont;
    QColor textColor = Qt::black;
    QColor highlightText = Qt::blue;
    QColor highlightBack = Qt::yellow;
};

// Gives the printer for the next job (counted from 0): the default printer, or in tests and
// for printing to files a PDF file per job. The title is set by PrintDocument.
using PrinterFactory = std::function<std::unique_ptr<QPrinter>(int job)>;

// What becomes of a job once it is drawn: nothing where the printer printed it as it was
// drawn (a file), or handing it to the printer system. Throws PrintError when that fails.
using JobFinisher = std::function<void(QPrinter& printer)>;

// Whether the system knows any printer.
bool HasPrinter();

// Prints `text` (paragraphs parted by CR LF, with style codes) and returns the number of jobs
// (pages). An empty text prints nothing. Throws PrintError when a job cannot be started, the
// printer reports an error, or a finished job is refused.
int PrintDocument(QStringView text, QStringView documentName, const PrintFonts& fonts,
                  const PrinterFactory& printers, const JobFinisher& finished = {});

}  // namespace text_engines
