// Template fields found in paragraphs, and where Tab and Shift+Tab put the caret.
#include "organizer/templates/template_fields.h"

#include <gtest/gtest.h>

namespace {

TEST(TemplateFieldSpansTest, FromOpenToCloseOrToTheParagraphsEnd) {
    using Spans = std::vector<TemplateFieldSpan>;
    EXPECT_EQ(TemplateFieldSpans(u"Name: [Name] "), (Spans{{6, 6}}));
    EXPECT_EQ(TemplateFieldSpans(u"[a][b]"), (Spans{{0, 3}, {3, 3}}));
    EXPECT_EQ(TemplateFieldSpans(u"x [open"), (Spans{{2, 5}}));
    // A "[" inside a field does not start another; a lone "]" is plain text.
    EXPECT_EQ(TemplateFieldSpans(u"[a [b] c] d"), (Spans{{0, 6}}));
    EXPECT_EQ(TemplateFieldSpans(u"a] b"), Spans{});
}

TEST(TemplateFieldTextTest, APositionIsInAFieldWhenTheCharacterBeforeItIs) {
    const TemplateFieldText text(QStringLiteral("[a]\r\nb [c"));
    const bool expected[] = {false, true, true, true, false, false, false, false, true, true};
    ASSERT_EQ(text.Count() + 1, static_cast<int>(std::size(expected)));
    for (int p = 0; p <= text.Count(); ++p) EXPECT_EQ(text.IsTemplateFieldAt(p), expected[p]) << p;
    EXPECT_FALSE(text.IsTemplateFieldAt(-1));
    EXPECT_FALSE(text.IsTemplateFieldAt(text.Count() + 1));
}

TEST(TemplateFieldTextTest, AFieldOnlyInTheLastCharacterDoesNotCount) {
    EXPECT_TRUE(TemplateFieldText(QStringLiteral("ab[x")).HasTemplateField());
    EXPECT_FALSE(TemplateFieldText(QStringLiteral("ab[")).HasTemplateField());
    EXPECT_FALSE(TemplateFieldText(QStringLiteral("no fields\r\nhere")).HasTemplateField());
    EXPECT_FALSE(TemplateFieldText(QString()).HasTemplateField());
}

struct TabCase {
    const char16_t* text;  // paragraphs joined by CR LF, as offsets count them
    int from;
    bool backwards;
    int to;
};

TEST(TemplateFieldTextTest, TabWalk) {
    const TabCase cases[] = {
        // Two fields: each Tab lands after the next field's "]", and wraps round.
        {u"[a] [b]", 0, false, 3},
        {u"[a] [b]", 3, false, 7},
        {u"[a] [b]", 7, false, 3},
        {u"[a] [b]", 7, true, 3},
        {u"[a] [b]", 3, true, 7},
        {u"[a] [b]", 1, false, 7},  // from inside a field: out of it first
        // Touching fields are one field for Tab: the second is never reached.
        {u"[a][b]", 0, false, 3},
        {u"[a][b]", 3, false, 3},
        {u"[a][b]", 6, false, 3},
        // A field left open at a paragraph end: the caret goes to that paragraph's end (on
        // the paragraph end's second character, which the editor shows as that end).
        {u"x [open\r\nnext", 0, false, 8},
        {u"x [open\r\nnext", 8, false, 8},
        {u"x [open\r\nnext", 13, true, 8},
        {u"x [open\r\nnext", 10, true, 8},
        // Open at the text's end: the text's end, both ways.
        {u"ab [x", 0, false, 5},
        {u"ab [x", 1, true, 5},
        // Fields in several paragraphs.
        {u"[a]\r\n\r\nz [b] y", 3, false, 12},
        {u"[a]\r\n\r\nz [b] y", 12, true, 4},  // on the paragraph end, right after "]"
        // No field: the caret stays.
        {u"plain\r\ntext", 4, false, 4},
    };
    for (const TabCase& c : cases) {
        const TemplateFieldText text(QString::fromUtf16(c.text));
        EXPECT_EQ(text.TabStop(c.from, c.backwards), c.to)
            << QString::fromUtf16(c.text).toStdString() << " from " << c.from
            << (c.backwards ? " backwards" : "");
    }
}

}  // namespace
