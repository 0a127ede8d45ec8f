// Printing to PDF files in tests: each job goes to a file of its own, numbered by the job,
// read back with poppler's tools (pdfinfo, pdftotext).
#pragma once

#include <gtest/gtest.h>

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "../common/temp_dir.h"
#include "text_engines/print/document_printer.h"

namespace pdf_jobs {

// Runs one of poppler's tools on a PDF file and gives its output.
inline QString Poppler(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << tool.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << tool.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int PageCount(const QString& pdf) {
    const QString info = Poppler("pdfinfo", {pdf});
    for (const auto& line : info.split(u'\n')) {
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// The text of a PDF file as laid out on its page.
inline QString PageText(const QString& pdf) {
    return Poppler("pdftotext", {"-layout", pdf, "-"});
}

class PdfPrinters {
  public:
    explicit PdfPrinters(const TempDir& dir) : dir_(dir) {}
    text_engines::PrinterFactory Factory() const {
        return [this](int job) {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                               QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
            printer->setOutputFileName(File(job));
            return printer;
        };
    }
    QString File(int job) const {
        return QString::fromStdString(dir_.File("job" + std::to_string(job) + ".pdf"));
    }

  private:
    const TempDir& dir_;
};

}  // namespace pdf_jobs
