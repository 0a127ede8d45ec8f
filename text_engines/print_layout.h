// How a document goes onto paper: the page less two inches of width for the text, a header
// line on each page, one and a half line heights from line to line, and each page a print job
// of its own. A printer layer lays the text out for the printer, asks PageLayout where each
// display line goes and draws it.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace text_engines {

// Every print job carries this title.
inline QString PrintJobTitle() {
    return QStringLiteral("Corrim Vesk Organizer");
}

// The header line: the document's name (empty when none is selected) and who printed it.
QString PrintHeader(QStringView documentName);

// v rounded to the nearest integer, a half going to the even one.
int NearestEven(double v);

// What the printer reports, in its pixels.
struct PrinterMetrics {
    int printableWidth = 0;
    int printableHeight = 0;
    int dpiX = 0;
    int dpiY = 0;
};

// The width the text is laid out at: the printable width less two inches.
int TextWidth(const PrinterMetrics& metrics);

struct PrintedLine {
    int line = 0;  // display line of the printer's layout
    int x = 0;
    int y = 0;
    friend bool operator==(const PrintedLine&, const PrintedLine&) = default;
};

// One page, printed as one job.
struct PrintPage {
    int headerX = 0;
    int headerY = 0;
    std::vector<PrintedLine> lines;
};

// The pages for a layout of `lineCount` display lines of `lineHeight` pixels. The header font
// is "COURIER NEW" 12 points. No lines give no pages.
std::vector<PrintPage> PageLayout(int lineCount, int lineHeight, const PrinterMetrics& metrics);

inline constexpr const char* kPrintHeaderFont = "COURIER NEW";
inline constexpr int kPrintHeaderPointSize = 12;

// The paragraphs of a document's text (CR LF between them) as they print: style codes out.
std::vector<QString> PrintedParagraphs(QStringView text);

}  // namespace text_engines
