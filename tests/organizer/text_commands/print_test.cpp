// Printing the open document from the main window, each job to a PDF file of its own.
#include <QToolButton>
#include <filesystem>

#include "../../text_engines_print/pdf_jobs.h"
#include "editing_fixture.h"
#include "text_engines/print/document_printer.h"

namespace organizer_testing {
namespace {

class PrintTest : public EditingTest {
  protected:
    PrintTest() { printers_ = pdfs_.Factory(); }

    TempDir jobsDir_;
    pdf_jobs::PdfPrinters pdfs_{jobsDir_};
};

// A hundred short styled lines give a job per page, each page headed by the document's name,
// every line printed once and no style code on paper; the caret and selection are kept.
TEST_F(PrintTest, EveryPageIsAJobWithTheHeader) {
    QString text;
    for (int i = 1; i <= 100; ++i) {
        if (i > 1) text += QStringLiteral("\r\n");
        text += QStringLiteral("row \x02%1\x02 done").arg(i);
    }
    StartWithText(text);
    Select({30, 12});
    Find<QToolButton>("PrintBtn")->click();

    int jobs = 0;
    while (std::filesystem::exists(pdfs_.File(jobs).toStdString())) ++jobs;
    ASSERT_GE(jobs, 3);
    QString all;
    for (int job = 0; job < jobs; ++job) {
        EXPECT_EQ(pdf_jobs::PageCount(pdfs_.File(job)), 1) << job;
        const QString page = pdf_jobs::PageText(pdfs_.File(job));
        EXPECT_TRUE(page.trimmed().startsWith("Notes Output by Corrim Vesk Organizer"))
            << page.left(80).toStdString();
        EXPECT_FALSE(page.contains(QChar(0x02))) << job;
        all += page;
    }
    for (int i = 1; i <= 100; ++i) {
        EXPECT_EQ(all.count(QStringLiteral("row %1 done").arg(i)), 1) << i;
    }
    EXPECT_EQ(Selected(), (text_engines::Selection{30, 12}));
    EXPECT_EQ(StoredText(), text);
}

// A job that cannot start reaches the error box; the caret and selection are kept.
TEST_F(PrintTest, PrinterThatIsNotReadyIsReported) {
    printers_ = [this](int) {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(jobsDir_.File("none/x.pdf")));
        return printer;
    };
    StartWithText("some text\r\nmore");
    Select({2, 13});
    messages_.ExpectError("The print job could not be started.");
    Trigger("Print1");
    EXPECT_EQ(Selected(), (text_engines::Selection{2, 13}));
}

// Without a printer, printing says so.
TEST_F(PrintTest, NoPrinterIsSaid) {
    if (text_engines::HasPrinter()) GTEST_SKIP() << "this machine has a printer";
    printers_ = nullptr;
    StartWithText("text");
    messages_.ExpectShow("No printer is installed.");
    Trigger("Print1");
}

}  // namespace
}  // namespace organizer_testing
