/*
 * Checks how a paragraph is cut into spans: template fields in square brackets, phone numbers that
 * begin with #:, runs of styled text, and links together with the first two. Positions count
 * UTF-16 units from the start of the paragraph. The caller hands the open styles on from one
 * paragraph to the next.
 */
#include "text_engines/paragraph_spans.h"

#include <gtest/gtest.h>

namespace text_engines {
namespace {

struct KeyCase {
    const char* name;
    std::u16string paragraph;
    // Start, length and context of each span. The blank that ends a phone number belongs to it: in
    // "Tel #:555 1212" the span starts at 4 and is 6 long, five characters for #:555 and one for
    // the blank.
    std::vector<HotSpan> spans;
};

class KeySpansTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeySpansTest, FindsTemplateFieldsAndPhoneNumbers) {
    EXPECT_EQ(FindKeySpans(QStringView(GetParam().paragraph), EditorHotKeys()), GetParam().spans);
}

constexpr int T = kTemplateFieldContext;
constexpr int P = kPhoneNumberContext;

INSTANTIATE_TEST_SUITE_P(
    Cases, KeySpansTest,
    ::testing::Values(KeyCase{"PhoneAtParagraphStart", u"#:555-1212", {{0, 10, P}}},
                      KeyCase{"PhoneInsideAWordIsNone", u"x#:555-1212", {}},
                      KeyCase{"PhoneAfterParenthesis", u"(#:555-1212)", {{1, 11, P}}},
                      KeyCase{"PhoneEndsWithTheFirstBlank", u"Tel #:555 1212", {{4, 6, P}}},
                      KeyCase{"FieldAnywhere", u"Name:[Name] x", {{5, 6, T}}},
                      KeyCase{"FieldInsideAWord", u"a[b]c", {{1, 3, T}}},
                      KeyCase{"OpenFieldRunsToTheEnd", u"x [open", {{2, 5, T}}},
                      KeyCase{"TouchingFields", u"[a][b]", {{0, 3, T}, {3, 3, T}}},
                      KeyCase{"PhoneThenField", u"#:1 [A]", {{0, 4, P}, {4, 3, T}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Styles left open at a paragraph's end go on in the next; the codes themselves are in no run.
TEST(StyleSpansTest, RunsLeaveOutCodesAndCarryOpenStyles) {
    StyleSet end;
    std::vector<int> codes;
    // The literal is split because b and c are hex digits and would be read as part of the escape.
    // Code 2 switches bold and code 1 italic, so b at 2 is bold, c at 4 is both, and the last code
    // leaves italic open.
    const auto spans = StyleSpansOf(
        u"a\x02"
        u"b\x01"
        u"c\x02",
        {}, &end, &codes);
    const StyleSet bold{true};
    StyleSet boldItalic = bold;
    boldItalic.italic = true;
    StyleSet italic;
    italic.italic = true;
    EXPECT_EQ(spans, (std::vector<StyleSpan>{{2, 1, bold}, {4, 1, boldItalic}}));
    EXPECT_EQ(codes, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(end, italic);
    EXPECT_EQ(StyleSpansOf(u"d", end, nullptr), (std::vector<StyleSpan>{{0, 1, italic}}));
    EXPECT_EQ(StyleFromBits(StyleBits(boldItalic)), boldItalic);
}

// No link is looked for inside a template field; links and keys come out in text order.
TEST(ParagraphSpansTest, LinksOutsideKeySpansOnly) {
    const ParagraphSpans spans =
        SpansOfParagraph(u"[www.a.com] www.b.com #:5", {}, EditorHotKeys());
    ASSERT_EQ(spans.hotSpots.size(), 3u);
    EXPECT_EQ(spans.hotSpots[0], (HotSpan{0, 11, T}));
    EXPECT_EQ(spans.hotSpots[1].start, 12);
    EXPECT_EQ(spans.hotSpots[1].context, 1001);
    EXPECT_EQ(spans.hotSpots[2], (HotSpan{22, 3, P}));
}

}  // namespace
}  // namespace text_engines
