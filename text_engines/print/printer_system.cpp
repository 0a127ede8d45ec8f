/*
 * Sends drawn print jobs to CUPS by way of PDF files. The factory makes a printer that writes one
 * PDF per job, and once that is drawn the finisher submits the file and deletes it. The file name
 * travels from one to the other inside the QPrinter.
 */
#include "text_engines/print/printer_system.h"

#include <cups/cups.h>

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include "text_engines/print/print_error.h"

namespace text_engines {

void SubmitPrintFile(const std::string& printer, const std::string& pdfFile,
                     const std::string& title) {
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.c_str(), pdfFile.c_str(),
                                   title.c_str(), 0, nullptr);
    // CUPS numbers its jobs from 1 and returns 0 on failure; the reason has to be asked for
    // separately.
    if (job == 0) {
        throw PrintError("The printer \"" + printer +
                         "\" did not take the print job: " + cupsLastErrorString());
    }
}

DefaultPrinterJobs::DefaultPrinterJobs(std::string folder) : folder_(std::move(folder)) {
    printer_ = QPrinterInfo::defaultPrinterName();
    if (printer_.isEmpty()) {
        const QStringList names = QPrinterInfo::availablePrinterNames();
        if (!names.isEmpty()) printer_ = names.first();
    }
}

PrinterFactory DefaultPrinterJobs::Factory() {
    // The function captures `this`, so the DefaultPrinterJobs object must outlive it; the same
    // holds for Finisher.
    return [this](int job) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printer_);
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        // The page of the printer, where it says which.
        if (info.defaultPageSize().isValid()) printer->setPageSize(info.defaultPageSize());
        // The folder is joined without a separator and so must end in one: "out/" and job 0 give
        // "out/print-job-0.pdf".
        printer->setOutputFileName(
            QString::fromStdString(folder_ + "print-job-" + std::to_string(job) + ".pdf"));
        return printer;
    };
}

JobFinisher DefaultPrinterJobs::Finisher() {
    return [this](QPrinter& printer) {
        const QString file = printer.outputFileName();
        // The guard is set up before the submission, so the file is removed whether
        // SubmitPrintFile returns or throws.
        struct Remove {
            QString file;
            ~Remove() { QFile::remove(file); }
        } remove{file};
        SubmitPrintFile(printer_.toStdString(), file.toStdString(),
                        printer.docName().toStdString());
    };
}

}  // namespace text_engines
