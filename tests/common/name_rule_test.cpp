/*
 * Pins down the rule for names of documents and categories from three sides: cleaning a whole
 * text, asking about one character, and judging a key press. The two kinds differ in the bar
 * alone, which a category may keep.
 */
#include "common/name_rule.h"

#include <gtest/gtest.h>

namespace common {
namespace {

// One text with the result expected for each kind; what labels a failing row.
struct NameCase {
    const char* what;
    std::string text;
    std::string document;
    std::string category;
};

// Both programs make names by this one rule: what would split a key, a shown path, a line
// or (for documents) an alarm entry becomes a blank; everything else stays.
TEST(NameRuleTest, CharactersThatBreakANameBecomeBlanks) {
    // Each forbidden character gives one blank, however many bytes it takes: CR LF becomes two
    // blanks, the three bytes of U+2028 one. Blanks are neither merged nor trimmed. Bytes that are
    // not UTF-8 are read as Windows-1252 first, so "\xE9_" ends as an accented letter and a blank.
    const NameCase cases[] = {
        {"underscore", "my_notes.txt", "my notes.txt", "my notes.txt"},
        {"backslash", "a\\b.txt", "a b.txt", "a b.txt"},
        {"bar", "a|b.txt", "a b.txt", "a|b.txt"},
        {"line ends and tab", "a\r\nb\tc", "a  b c", "a  b c"},
        {"other controls",
         std::string("a\x01\x1F\x7F"
                     "b\0c",
                     7),
         "a   b c", "a   b c"},
        {"C1 control",
         "a\xC2\x85"
         "b",
         "a b", "a b"},
        {"line separator",
         "a\xE2\x80\xA8"
         "b\xE2\x80\xA9"
         "c",
         "a b c", "a b c"},
        {"letters kept", "Caf\xC3\xA9 - \xE2\x82\xAC 5.txt", "Caf\xC3\xA9 - \xE2\x82\xAC 5.txt",
         "Caf\xC3\xA9 - \xE2\x82\xAC 5.txt"},
        {"NBSP kept",
         "a\xC2\xA0"
         "b",
         "a\xC2\xA0"
         "b",
         "a\xC2\xA0"
         "b"},
        {"leading dash and blanks kept", " -rf ", " -rf ", " -rf "},
        {"Windows-1252 file name", "caf\xE9_1.txt", "caf\xC3\xA9 1.txt", "caf\xC3\xA9 1.txt"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(CleanName(c.text, NameKind::kDocument), c.document) << c.what;
        EXPECT_EQ(CleanName(c.text, NameKind::kCategory), c.category) << c.what;
        // Cleaning a category name again as a document must equal cleaning the source directly:
        // "a|b.txt" keeps its bar in the first pass and loses it in the second. This also covers
        // the QString overload.
        const QString text = QString::fromStdString(CleanName(c.text, NameKind::kCategory));
        EXPECT_EQ(CleanName(text, NameKind::kDocument).toStdString(), c.document) << c.what;
    }
}

TEST(NameRuleTest, TellsWhichCharactersANameMayHold) {
    // U+009F is the last C1 control; U+00A0 right after it is allowed below.
    for (char32_t c : {U'_', U'\\', U'\t', U'\r', U'\n', U'\x7F', U'\x9F', U'\u2028'}) {
        EXPECT_FALSE(NameMayHold(c, NameKind::kDocument)) << static_cast<int>(c);
        EXPECT_FALSE(NameMayHold(c, NameKind::kCategory)) << static_cast<int>(c);
    }
    EXPECT_FALSE(NameMayHold(U'|', NameKind::kDocument));
    EXPECT_TRUE(NameMayHold(U'|', NameKind::kCategory));
    for (char32_t c : {U'a', U' ', U'-', U'.', U'\u00A0', U'\u00E9', U'\U0001F600'}) {
        EXPECT_TRUE(NameMayHold(c, NameKind::kDocument)) << static_cast<int>(c);
    }
}

// A typed "_" or "\" is refused; keys that edit (Backspace, Delete, Enter) are not.
TEST(NameRuleTest, TypedSeparatorsAreRefusedEditingKeysAreNot) {
    for (const char* typed : {"_", "\\", "|"}) {
        EXPECT_TRUE(RefusedWhenTyped(QString::fromLatin1(typed), NameKind::kDocument)) << typed;
    }
    EXPECT_FALSE(RefusedWhenTyped(QStringLiteral("|"), NameKind::kCategory));
    // Tab, CR and 0x7F may not stand in a name, yet as typed keys they must pass, or editing would
    // stop working. The empty text is a key that types nothing.
    for (const char* typed : {"a", "\b", "\x7F", "\r", "\t", "\x1B", "", "\xC3\xA9"}) {
        EXPECT_FALSE(RefusedWhenTyped(QString::fromUtf8(typed), NameKind::kDocument)) << typed;
    }
}

}  // namespace
}  // namespace common
