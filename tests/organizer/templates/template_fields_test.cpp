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

// A change of `length` characters at `from` of a text whose paragraphs end with LF.
bool Keeps(const char16_t* text, int from, int length) {
    const QStringView all(text);
    const int paragraphStart = static_cast<int>(all.left(from).lastIndexOf(u'\n')) + 1;
    const int end = from + length;
    const bool toParagraphEnd = end == all.size() || all[end] == u'\n';
    return ChangeKeepsTemplateFields(all.mid(paragraphStart, from - paragraphStart),
                                     all.mid(from, length), toParagraphEnd);
}

TEST(TemplateFieldChangeTest, NothingIsPutIntoAFieldNorCutOutOfIt) {
    struct Case {
        const char16_t* text;
        int from;
        int length;  // 0: an insertion
        bool keeps;
    };
    // In "Name: [Name] rest" the field takes positions 6 to 11.
    const char16_t* name = u"Name: [Name] rest";
    const Case cases[] = {
        {name, 6, 0, true},            // before "[": a new word, or a new field
        {name, 7, 0, false},           // right after "["
        {name, 9, 0, false},           // inside
        {name, 11, 0, false},          // before "]"
        {name, 12, 0, true},           // right after "]": the field's value
        {name, 6, 1, false},           // "[" alone (Delete before the field)
        {name, 11, 1, false},          // "]" alone (Backspace after the field)
        {name, 9, 8, false},           // from inside to the paragraph's end (Ctrl+K)
        {name, 10, 3, false},          // "e] " (Ctrl+Backspace after "] ")
        {name, 6, 6, true},            // the whole field
        {name, 4, 10, true},           // the whole field and text round it
        {name, 6, 11, true},           // the field and the rest of the paragraph
        {name, 12, 5, true},           // the text after it
        {name, 0, 7, false},           // up to inside the field
        {u"a [open", 7, 0, false},     // a field left open goes to the paragraph's end
        {u"a [open", 2, 5, true},      // all of the open field
        {u"a [open\nb", 7, 1, false},  // joining the next paragraph onto an open field
        {u"ab\n[x] c", 2, 1, true},    // joining paragraphs round a whole field
        {u"ab\n[x] c", 1, 3, false},   // up to inside the next paragraph's field
        {u"ab\n[x] c", 1, 5, true},    // through that field's "]"
        {u"x]\ny", 2, 1, true},        // a lone "]" is plain text
        {u"[a [b] c] d", 7, 0, true},  // a "[" in a field starts none: "] d" is outside
        {u"[a][b]", 3, 0, true},       // between two fields that touch
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Keeps(c.text, c.from, c.length), c.keeps)
            << QString::fromUtf16(c.text).toStdString() << " at " << c.from << " length "
            << c.length;
    }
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
