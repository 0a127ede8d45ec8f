/*
 * Checks the decoding of bytes of unknown origin: well-formed UTF-8 is kept and each stray byte is
 * read as Windows-1252, so no character is lost. A table fixes known cases, then random bytes are
 * compared with a count made by ICU. The conversion, the QString variant, the well-formedness test
 * and the character count have to agree with one another throughout.
 */
#include "common/text_decoding.h"

#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <random>

namespace common {
namespace {

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::string utf8;
};

// Each well-formed sequence stays as it is; each other byte is its Windows-1252 character.
TEST(TextDecodingTest, EveryByteStaysACharacter) {
    // A sequence that fails is taken apart byte by byte: the cut E2 82 becomes two characters,
    // U+00E2 and U+201A, and the A after it is untouched. 0x81 and 0x8D, which have no
    // Windows-1252 character, become the controls U+0081 and U+008D.
    const DecodeCase cases[] = {
        {"ASCII", "plain text\r\n", "plain text\r\n"},
        {"UTF-8", "caf\xC3\xA9 cr\xC3\xA8me", "caf\xC3\xA9 cr\xC3\xA8me"},
        {"Windows-1252", "caf\xE9 cr\xE8me", "caf\xC3\xA9 cr\xC3\xA8me"},
        {"mixed", "caf\xC3\xA9 \xE9t\xE9", "caf\xC3\xA9 \xC3\xA9t\xC3\xA9"},
        {"0x80 to 0x9F", "\x80\x81\x8D\x99\x9F",
         "\xE2\x82\xAC\xC2\x81\xC2\x8D\xE2\x84\xA2\xC5\xB8"},
        {"cut sequence",
         "\xE2\x82"
         "A",
         "\xC3\xA2\xE2\x80\x9A"
         "A"},
        {"overlong", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
        {"NBSP and U+2028",
         "a\xC2\xA0"
         "b\xE2\x80\xA8"
         "c",
         "a\xC2\xA0"
         "b\xE2\x80\xA8"
         "c"},
        {"NBSP in Windows-1252",
         "a\xA0"
         "b",
         "a\xC2\xA0"
         "b"},
        {"U+FFFD held by the source", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
        {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "a\xEF\xBB\xBF",
         "\xEF\xBB\xBF"
         "a\xEF\xBB\xBF"},
        {"NUL", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(Utf8FromBytes(c.bytes), c.utf8) << c.what;
        EXPECT_EQ(TextFromBytes(c.bytes).toStdString(), c.utf8) << c.what;
        // Bytes are well-formed exactly when decoding leaves them unchanged, so the expected value
        // needs no column of its own.
        EXPECT_EQ(IsWellFormedUtf8(c.bytes), c.bytes == c.utf8) << c.what;
    }
}

TEST(TextDecodingTest, CountsOneCharacterPerSequenceOrStrayByte) {
    EXPECT_EQ(CharacterCount(""), 0u);
    EXPECT_EQ(CharacterCount("caf\xC3\xA9"), 4u);
    EXPECT_EQ(CharacterCount("caf\xE9"), 4u);
    // E2 and 82 are stray and count one each; with the A that makes three.
    EXPECT_EQ(CharacterCount("\xE2\x82"
                             "A"),
              3u);
    EXPECT_EQ(CharacterCount("\xF0\x9F\x98\x80!"), 2u);
}

// Random bytes, as a file or another program may hold them: the rule agrees with ICU's
// reading of UTF-8 (which the key order uses) on which bytes are stray, its result is always
// well-formed, never holds a U+FFFD the bytes did not, and the text and its UTF-8 agree.
TEST(TextDecodingTest, RandomBytesAgreeWithIcuAndNeverGainReplacementCharacters) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(26);
    std::uniform_int_distribution<int> length(0, 40);
    // Bytes weighted towards those that start and continue sequences.
    const std::vector<uint8_t> pool = {'a',  ' ',  0x00, 0x7F, 0x80, 0x8F, 0x9F, 0xA0, 0xBF, 0xC0,
                                       0xC2, 0xDF, 0xE0, 0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        for (int i = length(random); i > 0; --i) bytes += static_cast<char>(pool[pick(random)]);
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
        const auto n = static_cast<int32_t>(bytes.size());
        std::size_t characters = 0;
        bool wellFormed = true;
        // No step in the loop header: U8_NEXT moves i past what it has read.
        for (int32_t i = 0; i < n;) {
            const int32_t start = i;
            UChar32 c = 0;
            U8_NEXT(p, i, n, c);
            if (c < 0) {
                wellFormed = false;
                // After an ill-formed sequence ICU may have passed several bytes at once. Going
                // back to one past the start counts them singly, as the decoder does: for E2 82 41
                // ICU first stops at 2, is set back to 1, and the count ends at 3.
                i = start + 1;
            }
            ++characters;
        }
        const std::string utf8 = Utf8FromBytes(bytes);
        ASSERT_EQ(IsWellFormedUtf8(bytes), wellFormed) << testing::PrintToString(bytes);
        ASSERT_EQ(CharacterCount(bytes), characters) << testing::PrintToString(bytes);
        // Decoding turns one stray byte into one character, so the count is the same before and
        // after.
        ASSERT_EQ(CharacterCount(utf8), characters) << testing::PrintToString(bytes);
        ASSERT_TRUE(IsWellFormedUtf8(utf8)) << testing::PrintToString(bytes);
        ASSERT_EQ(TextFromBytes(bytes).toStdString(), utf8) << testing::PrintToString(bytes);
        const bool sourceHeldReplacement = bytes.find("\xEF\xBF\xBD") != std::string::npos;
        ASSERT_TRUE(sourceHeldReplacement || utf8.find("\xEF\xBF\xBD") == std::string::npos)
            << testing::PrintToString(bytes);
        if (wellFormed) ASSERT_EQ(utf8, bytes);
    }
}

}  // namespace
}  // namespace common
