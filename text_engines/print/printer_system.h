// The printer system (CUPS) behind the default printer: each print job is drawn into a PDF
// file of the printer's page and handed over from there, so that a job the printer system
// refuses is reported with its reason instead of vanishing.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "text_engines/print/document_printer.h"

class QPrinter;

namespace text_engines {

// Hands `pdfFile` to the printer system's printer `printer` as one job titled `title`.
// Throws PrintError, with the printer system's reason, when the job is refused or cannot be
// handed over.
void SubmitPrintFile(const std::string& printer, const std::string& pdfFile,
                     const std::string& title);

// The jobs of the system's default printer: each job is drawn into a file in `folder`, which
// is handed to the printer system once the job is drawn and removed then.
class DefaultPrinterJobs {
  public:
    explicit DefaultPrinterJobs(std::string folder);

    // Whether the system knows a default printer (or any printer, the first standing in).
    bool Available() const { return !printer_.isEmpty(); }

    PrinterFactory Factory();
    JobFinisher Finisher();

  private:
    std::string folder_;
    QString printer_;
};

}  // namespace text_engines
