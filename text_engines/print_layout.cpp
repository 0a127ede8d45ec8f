/*
 * Computes where the header and each display line go on paper, in printer pixels and without
 * drawing. Distances given in inches are multiplied by the resolution and rounded with
 * NearestEven.
 */
#include "text_engines/print_layout.h"

#include <QStringList>
#include <cmath>

#include "text_engines/style_codes.h"

namespace text_engines {

QString PrintHeader(QStringView documentName) {
    return documentName.toString() + QStringLiteral(" Output by ") + PrintJobTitle();
}

// Examples: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
int NearestEven(double v) {
    const double down = std::floor(v);
    const double fraction = v - down;
    if (fraction < 0.5) return static_cast<int>(down);
    if (fraction > 0.5) return static_cast<int>(down) + 1;
    return std::fmod(down, 2.0) == 0.0 ? static_cast<int>(down) : static_cast<int>(down) + 1;
}

int TextWidth(const PrinterMetrics& metrics) {
    return metrics.printableWidth - 2 * metrics.dpiX;
}

std::vector<PrintPage> PageLayout(int lineCount, int lineHeight, const PrinterMetrics& m) {
    std::vector<PrintPage> pages;
    const int x = NearestEven(1.25 * m.dpiX);
    const int step = NearestEven(1.5 * lineHeight);
    const int bottom = m.printableHeight - NearestEven(0.5 * m.dpiY);
    // A y of 0 means that no page is open, so the next line starts one; a page is therefore never
    // created without a line for it.
    int y = 0;
    for (int i = 0; i < lineCount; ++i) {
        if (y == 0) {
            pages.push_back({x, NearestEven(0.5 * m.dpiY), {}});
            y = NearestEven(1.25 * m.dpiY);
        }
        pages.back().lines.push_back({i, x, y});
        y += step;
        // `bottom` limits the top edge of a line. With 600 dpi, a height of 1500 and lines of 100,
        // the step is 150 and the bottom 1200: lines go to 750, 900, 1050 and 1200, and the fifth
        // opens a new page.
        if (y > bottom) y = 0;
    }
    return pages;
}

std::vector<QString> PrintedParagraphs(QStringView text) {
    std::vector<QString> paragraphs;
    for (const auto& p : text.toString().split(QStringLiteral("\r\n"))) {
        paragraphs.push_back(WithoutStyleCodes(p));
    }
    return paragraphs;
}

}  // namespace text_engines
