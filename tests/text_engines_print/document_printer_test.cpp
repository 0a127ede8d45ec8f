/*
 * Prints through PrintDocument into PDF files and reads them back with poppler's tools, so the
 * checks are made on what reached the page. The printer factory gets the job's number and names
 * the file after it, which lets a test find each job's output and notice one too many.
 */
#include "text_engines/print/document_printer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pdf_jobs.h"
#include "text_engines/print/print_error.h"

namespace text_engines {
namespace {

using pdf_jobs::PageCount;
using pdf_jobs::PdfPrinters;
using pdf_jobs::Poppler;

PrintFonts Fonts() {
    PrintFonts fonts;
    fonts.font = QFont(QStringLiteral("DejaVu Sans"), 10);
    fonts.altFont = QFont(QStringLiteral("DejaVu Sans Mono"), 8);
    return fonts;
}

// A hundred short lines give a job per page, each page headed by the document's name, and
// every line printed once, without the style codes.
TEST(DocumentPrinterTest, OneJobPerPageEachWithTheHeader) {
    TempDir dir;
    // PdfPrinters keeps a reference to the folder, and its factory a pointer to PdfPrinters, so
    // both must outlive the printing.
    PdfPrinters printers(dir);
    QString text;
    for (int i = 1; i <= 100; ++i) {
        if (i > 1) text += QStringLiteral("\r\n");
        text += QStringLiteral("line \x02%1\x02 end").arg(i);
    }
    const int jobs = PrintDocument(text, u"Shopping", Fonts(), printers.Factory());
    ASSERT_GE(jobs, 3);
    QString all;
    for (int job = 0; job < jobs; ++job) {
        ASSERT_TRUE(std::filesystem::exists(printers.File(job).toStdString())) << job;
        EXPECT_EQ(PageCount(printers.File(job)), 1) << job;
        const QString page = Poppler("pdftotext", {"-layout", printers.File(job), "-"});
        EXPECT_TRUE(
            page.trimmed().startsWith(QStringLiteral("Shopping Output by Corrim Vesk Organizer")))
            << page.left(80).toStdString();
        EXPECT_FALSE(page.contains(QChar(0x02)));
        all += page;
    }
    // Jobs count from 0, so a file numbered `jobs` would mean that more was printed than reported.
    EXPECT_FALSE(std::filesystem::exists(printers.File(jobs).toStdString()));
    for (int i = 1; i <= 100; ++i) {
        EXPECT_EQ(all.count(QStringLiteral("line %1 end").arg(i)), 1) << i;
    }
}

TEST(DocumentPrinterTest, EmptyTextPrintsNothing) {
    TempDir dir;
    PdfPrinters printers(dir);
    EXPECT_EQ(PrintDocument(u"", u"x", Fonts(), printers.Factory()), 0);
    EXPECT_FALSE(std::filesystem::exists(printers.File(0).toStdString()));
}

TEST(DocumentPrinterTest, PrinterThatCannotStartIsReported) {
    TempDir dir;
    // The folders in this path are not there, so the PDF file cannot be opened for writing.
    const PrinterFactory unwritable = [&](int) {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(dir.File("no/such/folder/x.pdf")));
        return printer;
    };
    EXPECT_THROW(PrintDocument(u"text", u"x", Fonts(), unwritable), PrintError);
}

}  // namespace
}  // namespace text_engines
