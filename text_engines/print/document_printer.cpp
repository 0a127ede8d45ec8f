/*
 * Draws a styled text on paper, one print job for each page. PrintDocument starts the first job
 * before it lays out anything, because page size and resolution come from that job's printer. It
 * then wraps the whole text into display lines, has PageLayout give each line a page and a
 * position, and draws page after page. JobRunner opens and closes the jobs: Start and End must
 * alternate, and failures leave as PrintError.
 */
#include "text_engines/print/document_printer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <cmath>
#include <vector>

#include "text_engines/print/print_error.h"
#include "text_engines/print_layout.h"
#include "text_engines/style_codes.h"

namespace text_engines {

namespace {

// The styles only switch attributes on, so a base font that is already bold stays bold in a run
// without the bold style. Highlight is not part of the font; LayOut sets it as colours.
QFont RunFont(const PrintFonts& fonts, const StyleSet& s) {
    QFont f = s.altFont ? fonts.altFont : fonts.font;
    if (s.bold) f.setBold(true);
    if (s.italic) f.setItalic(true);
    if (s.underline) f.setUnderline(true);
    return f;
}

// One paragraph laid out for the printer: its display lines wrap at `width`.
std::unique_ptr<QTextLayout> LayOut(QStringView paragraph, StyleSet& styles,
                                    const PrintFonts& fonts, QPaintDevice* device, int width) {
    QString plain;
    QList<QTextLayout::FormatRange> formats;
    // `styles` goes in by value as the starting set and is overwritten with the set after the
    // paragraph, so a style left open reaches the next call.
    for (const auto& run : StyledRuns(paragraph, styles, &styles)) {
        QTextLayout::FormatRange range;
        // Ranges count in the text without codes, so the start is taken before the run is
        // appended: "ab", a bold code and "cd" give the ranges 0 to 2 and 2 to 4 of "abcd".
        range.start = static_cast<int>(plain.size());
        range.length = static_cast<int>(run.text.size());
        range.format.setFont(RunFont(fonts, run.styles));
        range.format.setForeground(run.styles.highlight ? fonts.highlightText : fonts.textColor);
        if (run.styles.highlight) range.format.setBackground(fonts.highlightBack);
        formats.append(range);
        plain += run.text;
    }
    auto layout = std::make_unique<QTextLayout>(plain, fonts.font, device);
    layout->setFormats(formats);
    layout->beginLayout();
    double y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        // The width must be set before the height is read and the next line is created: it decides
        // how much text this line takes and so where the next one begins.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

// Points into a layout owned by PrintDocument's `layouts`. That vector may grow, since it moves
// only the owning pointers and the layouts stay where they are.
struct DisplayLine {
    const QTextLayout* layout;
    int index;
};

// Holds references to the caller's factory and finisher, so both must outlive it.
class JobRunner {
  public:
    JobRunner(const PrinterFactory& printers, const JobFinisher& finished, const QString& title)
        : printers_(printers), finished_(finished), title_(title) {}
    // When an exception cuts a job short, the painter is ended here while its printer still
    // exists, and the finisher is not called.
    ~JobRunner() {
        if (painter_.isActive()) painter_.end();
    }

    QPainter& Start() {
        // Earlier printers stay alive: the text was laid out for the first one.
        printers_used_.push_back(printers_(jobs_));
        printer_ = printers_used_.back().get();
        if (!printer_ || !printer_->isValid()) throw PrintError("The printer is not ready.");
        printer_->setDocName(title_);
        if (!painter_.begin(printer_)) {
            throw PrintError("The print job could not be started.");
        }
        // Raised only after the factory has used the old value as the job's index and the painter
        // has begun, so it counts the jobs that really started.
        ++jobs_;
        return painter_;
    }
    void End() {
        if (!painter_.end() || printer_->printerState() == QPrinter::Error) {
            throw PrintError("The printer reported an error.");
        }
        // Runs after the painter has ended, because only then is the output complete. An empty
        // finisher is skipped.
        if (finished_) finished_(*printer_);
    }
    QPrinter& Printer() { return *printer_; }
    int Jobs() const { return jobs_; }

  private:
    const PrinterFactory& printers_;
    const JobFinisher& finished_;
    QString title_;
    std::vector<std::unique_ptr<QPrinter>> printers_used_;
    QPrinter* printer_ = nullptr;
    QPainter painter_;
    int jobs_ = 0;
};

}  // namespace

bool HasPrinter() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

int PrintDocument(QStringView text, QStringView documentName, const PrintFonts& fonts,
                  const PrinterFactory& printers, const JobFinisher& finished) {
    if (text.isEmpty()) return 0;
    JobRunner jobs(printers, finished, PrintJobTitle());
    QPainter* painter = &jobs.Start();
    QPrinter& first = jobs.Printer();
    const PrinterMetrics metrics{first.width(), first.height(), first.logicalDpiX(),
                                 first.logicalDpiY()};

    // The whole text is laid out once for the first job's printer; every job gets the same
    // kind of printer, so the layout holds for all pages.
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    // These borrow from `layouts`. Both vectors are declared after `jobs` and so are destroyed
    // before it, while the first printer is still there.
    std::vector<DisplayLine> lines;
    StyleSet styles;
    double lineHeight = 0;
    for (const QString& paragraph : text.toString().split(QStringLiteral("\r\n"))) {
        layouts.push_back(LayOut(paragraph, styles, fonts, &first, TextWidth(metrics)));
        for (int i = 0; i < layouts.back()->lineCount(); ++i) {
            lines.push_back({layouts.back().get(), i});
            // The tallest line sets the spacing of all lines, so a larger alternate font cannot
            // make lines run into each other.
            lineHeight = std::max(lineHeight, layouts.back()->lineAt(i).height());
        }
    }

    // The height is rounded up before PageLayout takes one and a half of it: 18.2 becomes 19, and
    // the step of 28.5 becomes 28.
    const auto pages = PageLayout(static_cast<int>(lines.size()),
                                  static_cast<int>(std::ceil(lineHeight)), metrics);
    const QString header = PrintHeader(documentName);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // Page 0 uses the job that was started for the measurements; each later page closes the
        // job before it and opens its own.
        if (p > 0) {
            jobs.End();
            painter = &jobs.Start();
        }
        QFont headerFont(QString::fromLatin1(kPrintHeaderFont), kPrintHeaderPointSize);
        painter->setFont(headerFont);
        painter->setPen(fonts.textColor);
        const QFontMetrics headerMetrics(headerFont, painter->device());
        // drawText takes the baseline, so the ascent is added to put the top of the header at
        // headerY.
        painter->drawText(pages[p].headerX, pages[p].headerY + headerMetrics.ascent(), header);
        for (const auto& printed : pages[p].lines) {
            const DisplayLine& line = lines[static_cast<std::size_t>(printed.line)];
            const QTextLine textLine = line.layout->lineAt(line.index);
            // draw adds the line's own position in its layout to the point given, so that position
            // is subtracted first. A line at y 40 in its paragraph, due at 750 on the page, is
            // drawn with the offset 710.
            textLine.draw(painter, QPointF(printed.x - textLine.x(), printed.y - textLine.y()));
        }
    }
    // Closes the last page's job; the loop ends only the jobs that have a successor.
    jobs.End();
    return jobs.Jobs();
}

}  // namespace text_engines
