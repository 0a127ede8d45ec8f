#include "text_engines/text_replace.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace text_engines {
namespace {

constexpr SearchOptions kDown{true, false, false};
constexpr SearchOptions kUp{false, false, false};
constexpr SearchOptions kDownWord{true, false, true};

// Applying the edits one after the other gives the text the result reports, so the editor
// that applies them ends with that text.
QString ApplyEdits(QString text, const std::vector<TextEdit>& edits) {
    for (const auto& e : edits) text.replace(e.range.start, e.range.length, e.text);
    return text;
}

struct ReplaceCase {
    const char* name;
    const char16_t* text;
    Selection selection;
    const char16_t* what;
    const char16_t* with;
    SearchOptions options;
    const char16_t* expectedText;
    Selection expectedSelection;
    bool notFound;
};

// clang-format off
const ReplaceCase kReplaceOnceCases[] = {
    // A selection that is an occurrence is replaced and the next occurrence selected.
    {"selected occurrence replaced, next selected",
        u"cat cat cat", {0, 3}, u"cat", u"dog", kDown, u"dog cat cat", {4, 7}, false},
    // Without a matching selection Replace only finds, so the user sees what would change.
    {"no matching selection only finds",
        u"a cat", {0, 0}, u"cat", u"dog", kDown, u"a cat", {2, 5}, false},
    {"selection of another text only finds",
        u"cat cow cat", {4, 7}, u"cat", u"dog", kDown, u"cat cow cat", {8, 11}, false},
    {"last occurrence replaced then not found",
        u"x cat", {2, 5}, u"cat", u"dog", kDown, u"x dog", {5, 5}, true},
    {"nothing at all found",
        u"x y", {0, 0}, u"cat", u"dog", kDown, u"x y", {0, 0}, true},
    {"up replaces and selects the one before",
        u"cat cat", {7, 4}, u"cat", u"dog", kUp, u"cat dog", {3, 0}, false},
    {"inserted text not searched again",
        u"cat", {0, 3}, u"cat", u"concat", kDown, u"concat", {6, 6}, true},
    {"whole word selection must be a word",
        u"cats cat", {0, 3}, u"cat", u"dog", kDownWord, u"cats cat", {5, 8}, false},
    {"style codes of the occurrence kept",
        u"\u0002ca\u0002t x", {1, 5}, u"cat", u"dog", kDown, u"\u0002dog\u0002 x", {5, 5}, true},
    {"empty search text changes nothing",
        u"abc", {0, 1}, u"", u"x", kDown, u"abc", {0, 1}, false},
};
// clang-format on

// Runs one case and checks the text, the edits that lead to it and the selection.
ReplaceResult RunCase(const ReplaceCase& c, decltype(&ReplaceOnce) replace) {
    const QString text = QString::fromUtf16(c.text);
    ReplaceResult r = replace(text, c.selection, QString::fromUtf16(c.what),
                              QString::fromUtf16(c.with), c.options);
    EXPECT_EQ(r.text, QString::fromUtf16(c.expectedText));
    EXPECT_EQ(ApplyEdits(text, r.edits), r.text);
    EXPECT_EQ(r.selection, c.expectedSelection);
    return r;
}

class ReplaceOnceTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceOnceTest, ReplacesAndSelects) {
    const ReplaceCase& c = GetParam();
    const ReplaceResult r = RunCase(c, &ReplaceOnce);
    if (c.notFound) {
        EXPECT_EQ(r.message, u'"' + QString::fromUtf16(c.what) + QStringLiteral("\" Not Found."));
    } else {
        EXPECT_EQ(r.message, std::nullopt);
    }
}

std::string CaseName(const testing::TestParamInfo<ReplaceCase>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceOnceTest, testing::ValuesIn(kReplaceOnceCases), CaseName);

// clang-format off
const ReplaceCase kReplaceAllCases[] = {
    {"down from the start",
        u"cat cat\r\ncat", {0, 0}, u"cat", u"dog", kDown, u"dog dog\r\ndog", {12, 12}, false},
    {"down from the caret leaves earlier ones",
        u"cat cat cat", {4, 4}, u"cat", u"dog", kDown, u"cat dog dog", {11, 11}, false},
    {"matching selection included",
        u"cat cat", {0, 3}, u"cat", u"dog", kDown, u"dog dog", {7, 7}, false},
    {"up from the end",
        u"cat cat cat", {11, 11}, u"CAT", u"dog", kUp, u"dog dog dog", {0, 0}, false},
    // Each occurrence that was there before is replaced once, and the loop stops.
    {"up with the search text in the replacement",
        u"aa aa", {5, 5}, u"aa", u"aaa", kUp, u"aaa aaa", {0, 0}, false},
    {"down with the search text in the replacement",
        u"a a", {0, 0}, u"a", u"aa", kDown, u"aa aa", {5, 5}, false},
    {"overlapping candidates up",
        u"aaa", {3, 3}, u"aa", u"aa", kUp, u"aaa", {1, 1}, false},
    {"down deleting",
        u"xaxa", {0, 0}, u"x", u"", kDown, u"aa", {1, 1}, false},
    {"whole words only",
        u"cat concat cat", {0, 0}, u"cat", u"dog", kDownWord, u"dog concat dog", {14, 14}, false},
    {"nothing found no message",
        u"abc", {0, 0}, u"x", u"y", kDown, u"abc", {0, 0}, false},
    {"empty search text never runs",
        u"abc", {0, 0}, u"", u"y", kDown, u"abc", {0, 0}, false},
};
// clang-format on

class ReplaceAllTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTest, ReplacesEveryOccurrenceOnce) {
    EXPECT_EQ(RunCase(GetParam(), &ReplaceAll).message, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAllTest, testing::ValuesIn(kReplaceAllCases), CaseName);

// Many occurrences whose replacement holds the search text twice: the count of edits is the
// count of occurrences that were there before, in both directions.
TEST(ReplaceAllTest, GrowingReplacementEndsAfterTheOriginalOccurrences) {
    QString text;
    for (int i = 0; i < 200; ++i) text += QStringLiteral("ab ");
    for (const SearchOptions& options : {kDown, kUp}) {
        const Selection from =
            options.down ? Selection{0, 0}
                         : Selection{static_cast<int>(text.size()), static_cast<int>(text.size())};
        const ReplaceResult r = ReplaceAll(text, from, u"ab", u"abab", options);
        EXPECT_EQ(r.edits.size(), 200u);
        EXPECT_EQ(r.text.count(QStringLiteral("abab")), 200);
    }
}

}  // namespace
}  // namespace text_engines
