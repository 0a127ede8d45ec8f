// The link highlighter on a real text document: the look of each link class, the hot spots a
// click is looked up in, and the editor's own hot spots kept apart from links.
#include "desktop/url_highlighter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace desktop {
namespace {

// The editor's text; a highlighter attached to a document that already had text works at
// the next turn of the event loop.
void SetText(QPlainTextEdit& editor, const QString& text) {
    editor.setPlainText(text);
    QCoreApplication::processEvents();
}

// The formats the highlighter gave a paragraph, as Qt lays it out.
QList<QTextLayout::FormatRange> FormatsOf(const QTextBlock& block) {
    return block.layout()->formats();
}

TEST(URLHighlighter, LinksGetTheirClassStyleAndAreHotSpots) {
    QPlainTextEdit editor;
    QTextDocument& document = *editor.document();
    TURLHighlighter highlighter(&document);
    SetText(editor, "see http://example.org, or\nmail bob@example.org\ntelnet://host");

    const QTextBlock first = document.firstBlock();
    const auto formats = FormatsOf(first);
    ASSERT_EQ(formats.size(), 1);
    EXPECT_EQ(formats[0].start, 4);
    EXPECT_EQ(formats[0].length, 19);
    EXPECT_TRUE(formats[0].format.fontUnderline());
    EXPECT_EQ(formats[0].format.foreground().color(), QColor(0, 0, 255));
    EXPECT_FALSE(formats[0].format.hasProperty(QTextFormat::BackgroundBrush));

    EXPECT_FALSE(HotSpotAt(first, 3).has_value());
    const auto spot = HotSpotAt(first, 22);  // the comma
    ASSERT_TRUE(spot.has_value());
    EXPECT_EQ(spot->context, 1000);
    EXPECT_EQ(spot->cursor, Qt::PointingHandCursor);
    EXPECT_FALSE(HotSpotAt(first, 23).has_value());

    const QTextBlock second = first.next();
    ASSERT_TRUE(HotSpotAt(second, 5).has_value());
    EXPECT_EQ(HotSpotAt(second, 5)->context, 1003);
    EXPECT_EQ(FormatsOf(second).at(0).format.foreground().color(), QColor(0, 0x80, 0));

    // The other links are drawn in italics over the tool-tip background.
    const auto other = FormatsOf(second.next());
    ASSERT_EQ(other.size(), 1);
    EXPECT_TRUE(other[0].format.fontItalic());
    EXPECT_FALSE(other[0].format.fontUnderline());
    EXPECT_EQ(other[0].format.background().color(),
              QGuiApplication::palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(other[0].format.foreground().color(), QColor(0xC0, 0xC0, 0xC0));
}

TEST(URLHighlighter, ANewStyleShowsAfterHighlightingAgain) {
    QPlainTextEdit editor;
    QTextDocument& document = *editor.document();
    TURLHighlighter highlighter(&document);
    SetText(editor, "www.example.org");
    THighlightInfo bold{false, fsBold | fsStrikeOut, 0x00FFFF, 0x0000FF};
    for (TLinkClass c : {TLinkClass::WebURL, TLinkClass::EmailURL, TLinkClass::NNTP_URL,
                         TLinkClass::FileURL, TLinkClass::OtherURL}) {
        highlighter.SetInfo(c, bold);
    }
    EXPECT_EQ(highlighter.WebURL(), bold);
    EXPECT_TRUE(FormatsOf(document.firstBlock()).at(0).format.fontUnderline());
    highlighter.rehighlight();
    const QTextCharFormat format = FormatsOf(document.firstBlock()).at(0).format;
    EXPECT_EQ(format.fontWeight(), QFont::Bold);
    EXPECT_TRUE(format.fontStrikeOut());
    EXPECT_FALSE(format.fontUnderline());
    EXPECT_EQ(format.foreground().color(), QColor(0xFF, 0, 0));
    EXPECT_EQ(format.background().color(), QColor(0xFF, 0xFF, 0));
}

TEST(URLHighlighter, TheEditorsOwnHotSpotsComeFirst) {
    QPlainTextEdit editor;
    QTextDocument& document = *editor.document();
    TURLHighlighter highlighter;
    QTextCharFormat field;
    field.setForeground(QColor(1, 2, 3));
    // Template fields from "[" to "]", as the editor marks them.
    highlighter.SetStartStopKeys([&](const QString& paragraph) {
        std::vector<HotSpot> spots;
        for (qsizetype open = paragraph.indexOf('['); open >= 0;
             open = paragraph.indexOf('[', open + 1)) {
            qsizetype close = paragraph.indexOf(']', open);
            const int end =
                close < 0 ? static_cast<int>(paragraph.size()) : static_cast<int>(close) + 1;
            spots.push_back({{static_cast<int>(open), end - static_cast<int>(open)},
                             7000,
                             Qt::IBeamCursor,
                             field});
            open = end - 1;
        }
        return spots;
    });
    highlighter.setDocument(&document);
    SetText(editor, "[http://x.y] me@a.b [Name]");
    const QTextBlock block = document.firstBlock();
    const std::vector<HotSpot>* spots = HotSpotsOf(block);
    ASSERT_NE(spots, nullptr);
    ASSERT_EQ(spots->size(), 3u);
    EXPECT_EQ((*spots)[0].context, 7000);
    EXPECT_EQ((*spots)[0].span, (TextSpan{0, 12}));
    EXPECT_EQ((*spots)[1].context, 1003);
    EXPECT_EQ((*spots)[1].span, (TextSpan{13, 6}));
    EXPECT_EQ((*spots)[2].context, 7000);
    EXPECT_EQ(HotSpotAt(block, 5)->context, 7000);
    EXPECT_EQ(FormatsOf(block).at(0).format.foreground().color(), QColor(1, 2, 3));

    // Editing a paragraph finds its links anew.
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(" www.new.org");
    EXPECT_EQ(HotSpotsOf(document.firstBlock())->size(), 4u);
    EXPECT_EQ(HotSpotAt(document.firstBlock(), 30)->context, 1001);
}

}  // namespace
}  // namespace desktop
