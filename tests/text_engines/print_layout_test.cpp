#include "text_engines/print_layout.h"

#include <gtest/gtest.h>

#include "text_engines/style_codes.h"

namespace text_engines {
namespace {

TEST(PrintLayoutTest, NearestRoundsHalvesToEven) {
    EXPECT_EQ(NearestEven(0.5), 0);
    EXPECT_EQ(NearestEven(1.5), 2);
    EXPECT_EQ(NearestEven(2.5), 2);
    EXPECT_EQ(NearestEven(2.4999), 2);
    EXPECT_EQ(NearestEven(2.5001), 3);
    EXPECT_EQ(NearestEven(112.5), 112);
}

// A page that holds 40 lines: 100 lines make three pages, each a job with its header on top.
TEST(PrintLayoutTest, HundredLinesOnFortyLinePagesMakeThreePages) {
    // dpi 100: header at y 50, lines from y 125, 15 pixels apart, bottom at height - 50.
    // 40 lines fit when the 40th line's next y (125 + 40 * 15 = 725) is the first beyond.
    const PrinterMetrics metrics{850, 774, 100, 100};
    const auto pages = PageLayout(100, 10, metrics);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].lines.size(), 40u);
    EXPECT_EQ(pages[1].lines.size(), 40u);
    EXPECT_EQ(pages[2].lines.size(), 20u);
    for (const auto& page : pages) {
        EXPECT_EQ(page.headerX, 125);
        EXPECT_EQ(page.headerY, 50);
        EXPECT_EQ(page.lines.front().y, 125);
        EXPECT_EQ(page.lines.front().x, 125);
    }
    EXPECT_EQ(pages[0].lines[1].y, 140);
    EXPECT_EQ(pages[1].lines.front().line, 40);
    EXPECT_EQ(pages[2].lines.back().line, 99);
    EXPECT_EQ(TextWidth(metrics), 650);
}

// When the last line fills a page exactly no empty page (no further job) follows.
TEST(PrintLayoutTest, FullLastPageStartsNoFurtherPage) {
    const PrinterMetrics metrics{850, 774, 100, 100};
    EXPECT_EQ(PageLayout(40, 10, metrics).size(), 1u);
    EXPECT_EQ(PageLayout(41, 10, metrics).size(), 2u);
    EXPECT_TRUE(PageLayout(0, 10, metrics).empty());
}

// A line taller than the page still prints, one to a page, and the layout ends.
TEST(PrintLayoutTest, LinesTallerThanAPageGoOneToAPage) {
    const auto pages = PageLayout(3, 1000, PrinterMetrics{850, 774, 100, 100});
    ASSERT_EQ(pages.size(), 3u);
    for (const auto& page : pages) EXPECT_EQ(page.lines.size(), 1u);
}

TEST(PrintLayoutTest, HeaderAndPrintedText) {
    EXPECT_EQ(PrintHeader(u"Shopping"), QStringLiteral("Shopping Output by Corrim Vesk Organizer"));
    EXPECT_EQ(PrintHeader(u""), QStringLiteral(" Output by Corrim Vesk Organizer"));
    EXPECT_EQ(PrintedParagraphs(QString::fromUtf16(u"a \u0002b\u0002\r\n\u0015u\u0015\r\n")),
              (std::vector<QString>{"a b", "u", ""}));
}

TEST(StyleCodesTest, RunsFollowTheCodes) {
    StyleSet after;
    const auto runs =
        StyledRuns(QString::fromUtf16(u"a\u0002b\u0001c\u0001\u0002d\u0003e"), {}, &after);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0], (StyledRun{"a", {}}));
    EXPECT_EQ(runs[1], (StyledRun{"b", {.bold = true}}));
    EXPECT_EQ(runs[2], (StyledRun{"c", {.bold = true, .italic = true}}));
    EXPECT_EQ(runs[3], (StyledRun{"d", {}}));
    EXPECT_EQ(runs[4], (StyledRun{"e", {.highlight = true}}));
    EXPECT_EQ(after, (StyleSet{.highlight = true}));
    // A second pair inside a run switches the style off for what it encloses.
    const auto inner = StyledRuns(QString::fromUtf16(u"\u0004x\u0004y\u0004z\u0004"));
    ASSERT_EQ(inner.size(), 3u);
    EXPECT_TRUE(inner[0].styles.altFont);
    EXPECT_FALSE(inner[1].styles.altFont);
    EXPECT_TRUE(inner[2].styles.altFont);
}

}  // namespace
}  // namespace text_engines
