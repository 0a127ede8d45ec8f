/*
 * Checks where SpellingWords finds words, and which stretches it passes over. Words turns the
 * ranges it returns back into strings, so most tests compare plain word lists, while the last one
 * compares an offset directly.
 */
#include "text_engines/spelling_words.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace text_engines {
namespace {

QStringList Words(const QString& text) {
    QStringList out;
    for (const auto& w : SpellingWords(text)) out << text.mid(w.start, w.length);
    return out;
}

TEST(SpellingWordsTest, SplitsAtSeparatorsAndParagraphEnds) {
    EXPECT_EQ(Words(QStringLiteral("Hello, world.\r\nnext-line (here)")),
              (QStringList{"Hello", "world", "next", "line", "here"}));
}

// A styled run's codes stand where the user sees nothing; they part words all the same.
TEST(SpellingWordsTest, StyleCodesPartWords) {
    EXPECT_EQ(Words(QString::fromUtf16(u"\u0002bold\u0002 and \u0001it\u0001alic")),
              (QStringList{"bold", "and", "it", "alic"}));
}

TEST(SpellingWordsTest, ApostropheOnlyInsideAWord) {
    EXPECT_EQ(Words(QStringLiteral("don't 'quoted' it’s")),
              (QStringList{"don't", "quoted", "it’s"}));
}

TEST(SpellingWordsTest, LinksAndWordsWithDigitsSkipped) {
    // The link and the mail address give no words, not even their parts, and "2nd" is dropped
    // whole rather than cut to "nd".
    EXPECT_EQ(Words(QStringLiteral("see www.exmple.com or mail jo@exmple.org, 2nd tyme")),
              (QStringList{"see", "or", "mail", "tyme"}));
}

TEST(SpellingWordsTest, PositionsAreThoseOfTheWholeText) {
    const QString text = QStringLiteral("ab\r\n\r\ncd");
    const auto words = SpellingWords(text);
    ASSERT_EQ(words.size(), 2u);
    // "ab" takes 0 and 1 and the two CR LF pairs take 2 to 5, so "cd" starts at 6.
    EXPECT_EQ(words[1], (TextRange{6, 2}));
}

}  // namespace
}  // namespace text_engines
