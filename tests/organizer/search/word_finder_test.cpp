// The in-place word finder against the plain definition: both sides folded (letters A to Z
// only, unless case counts), then a substring search.
#include "organizer/search/word_finder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/ascii_case.h"

namespace {

bool Reference(const std::string& word, const std::string& text, bool matchCase) {
    if (matchCase) return text.find(word) != std::string::npos;
    return common::AsciiLowered(text).find(common::AsciiLowered(word)) != std::string::npos;
}

TEST(WordFinderTest, AgreesWithFoldingOnChosenCases) {
    struct Case {
        std::string word;
        std::string text;
    };
    const std::string longText(100, 'x');
    const Case cases[] = {
        {"", ""},
        {"", "abc"},
        {"a", ""},
        {"abc", "ab"},                  // the word longer than the text
        {"Zebra", "zEBRA"},             // the whole text
        {"zebra", longText + "ZEBRA"},  // at the very end, past several blocks
        {"zebra", "ZEBRa" + longText},  // at the very start
        {"zebra", std::string(13, 'x') + "zeBra" + longText},  // across a 16-byte boundary
        {"zebra", std::string(30, 'x') + "zebrA" + longText},  // across a 32-byte boundary
        {"zebra", longText + "zebr"},                          // cut off by the end
        {"zebra", longText + "zebxa" + longText},  // first and last bytes alone are no match
        {"@[`{", "`{@[ `[@{"},                     // the bytes beside the letters do not fold
        {"@", "`"},
        {"[", "{"},
        {"caf\xc3\xa9", "CAF\xc3\xa9!"},  // UTF-8 bytes compare exactly
        {"caf\xc3\xa9", "CAF\xc3\x89!"},  // an accented capital is another letter
        {"\xc3\xa9", "\xc3\x89\xc3\xa9"},
        {"abcdefghijklmnopqrstu", longText + "ABCDEFGHIJKLMNOPQRSTU"},  // longer than 8 and 16
        {"abcdefghijklmnopqrstu", longText + "ABCDEFGHIJKLMNOPQRSTV"},
        {std::string(40, 'a'), std::string(39, 'A') + "b" + std::string(40, 'A')},
    };
    for (const Case& c : cases) {
        for (bool matchCase : {false, true}) {
            EXPECT_EQ(WordFinder(c.word, matchCase).OccursIn(c.text),
                      Reference(c.word, c.text, matchCase))
                << "\"" << c.word << "\" in \"" << c.text << "\" matchCase " << matchCase;
        }
    }
}

// Random texts over a small alphabet of letters in both cases, their neighbours in the code
// table and non-ASCII bytes, with the word often planted at a random place in random case.
TEST(WordFinderTest, AgreesWithFoldingOnRandomTexts) {
    const std::string alphabet = "aAbBzZ@[`{ \xc3\x80\xe1\xff\x01";
    std::mt19937 random(20261217);
    auto pick = [&](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += alphabet[random() % alphabet.size()];
        return s;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string word = pick(random() % 24);
        std::string text = pick(random() % 200);
        if (random() % 2 == 0) {
            std::string planted = word;
            for (char& c : planted) c = random() % 2 ? common::AsciiUpper(c) : c;
            text.insert(random() % (text.size() + 1), planted);
        }
        for (bool matchCase : {false, true}) {
            ASSERT_EQ(WordFinder(word, matchCase).OccursIn(text), Reference(word, text, matchCase))
                << "round " << round << " matchCase " << matchCase;
        }
    }
}

}  // namespace
