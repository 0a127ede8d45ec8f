/*
 * Checks the spell checker against a five-word dictionary written by the fixture, and once against
 * the installed US English one. The tests cover single words, the walk through a styled text,
 * words that are added or ignored, failed writes, and the search for dictionary files by language.
 * Where a word must outlive its checker, a second one on the same custom file shows what was
 * really stored.
 */
#include "text_engines/spell_checker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/temp_dir.h"
#include "fileio/fault_injection_env.h"
#include "fileio/replace_file.h"
#include "text_engines/spelling_error.h"

namespace text_engines {
namespace {

// A file that cannot be read gives an empty string, the same as an empty file, so tests that need
// to know whether a file is there ask std::filesystem::exists.
std::string ReadFile(const std::string& path) {
    return fileio::ReadWholeFile(fileio::FileEnv::Default(), path, 1 << 20).value_or("");
}

// Uses the default environment and not a test's FaultInjectionEnv, so injected faults do not hit
// the preparation of files.
void WriteFile(const std::string& path, const std::string& bytes) {
    fileio::ReplaceFile(fileio::FileEnv::Default(), path, bytes);
}

// A dictionary of a few words, written by the test, so that what is known and what is
// suggested does not depend on the machine.
class TinyDictionaryTest : public testing::Test {
  protected:
    TinyDictionaryTest() {
        // SET names the encoding, which käse needs; TRY lists the letters to try when suggestions
        // are built.
        WriteFile(dictionary_.affix, "SET UTF-8\nTRY esianrtolcdugmfphbyvkw\n");
        // The first line is the number of words, then comes one word to a line.
        WriteFile(dictionary_.words, "5\nhello\nworld\nhouse\nmouse\nkäse\n");
    }
    std::string CustomPath() const { return dir_.File("CUSTOM.DIC"); }

    // Must stay declared before dictionary_, whose initializer calls it: members are initialized
    // in the order of their declaration.
    TempDir dir_;
    DictionaryFiles dictionary_{dir_.File("tiny.aff"), dir_.File("tiny.dic")};
};

TEST_F(TinyDictionaryTest, KnownWordsAndSuggestions) {
    SpellChecker checker(fileio::FileEnv::Default(), dictionary_, CustomPath());
    EXPECT_TRUE(checker.IsCorrect(u"hello"));
    EXPECT_TRUE(checker.IsCorrect(u"Hello"));
    EXPECT_TRUE(checker.IsCorrect(u"käse"));
    EXPECT_FALSE(checker.IsCorrect(u"hullo"));
    const auto suggestions = checker.Suggestions(u"hous");
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions.front(), QStringLiteral("house"));
    EXPECT_LE(checker.Suggestions(u"mose").size(), kMaxSuggestions);
}

TEST_F(TinyDictionaryTest, WalksTheMisspelledWordsOfAStyledText) {
    SpellChecker checker(fileio::FileEnv::Default(), dictionary_, CustomPath());
    // The walk must take wrld without the style codes around it, pass over hellp inside the web
    // address, and go on across the line break to hause.
    const QString text = QString::fromUtf16(u"hello \u0002wrld\u0002 www.hellp.com\r\nmouse hause");
    std::vector<QString> found;
    int from = 0;
    while (auto word = checker.NextMisspelled(text, from)) {
        found.push_back(text.mid(word->start, word->length));
        // Going on from the word's end is what lets the loop finish; from its start the same word
        // would be found again.
        from = word->end();
    }
    EXPECT_EQ(found, (std::vector<QString>{"wrld", "hause"}));
}

TEST_F(TinyDictionaryTest, AddedWordIsKnownAndWrittenToTheCustomDictionary) {
    {
        SpellChecker checker(fileio::FileEnv::Default(), dictionary_, CustomPath());
        EXPECT_FALSE(checker.IsCorrect(u"corrim"));
        checker.AddToCustom(u"corrim");
        checker.AddToCustom(u"grüße");
        // A word that is already there must not get a second line in the file.
        checker.AddToCustom(u"corrim");
        EXPECT_TRUE(checker.IsCorrect(u"corrim"));
    }
    EXPECT_EQ(ReadFile(CustomPath()), "corrim\ngrüße\n");
    // A later check knows them from the file.
    SpellChecker again(fileio::FileEnv::Default(), dictionary_, CustomPath());
    EXPECT_TRUE(again.IsCorrect(u"corrim"));
    EXPECT_TRUE(again.IsCorrect(u"grüße"));
}

TEST_F(TinyDictionaryTest, CustomDictionaryWithWindowsLineEndsIsRead) {
    // The carriage return must not become part of a word, and the empty line must not stop the
    // reading before beta.
    WriteFile(CustomPath(), "alpha\r\n\r\nbeta\r\n");
    SpellChecker checker(fileio::FileEnv::Default(), dictionary_, CustomPath());
    EXPECT_TRUE(checker.IsCorrect(u"alpha"));
    EXPECT_TRUE(checker.IsCorrect(u"beta"));
}

TEST_F(TinyDictionaryTest, FailedWriteKeepsTheCustomDictionary) {
    WriteFile(CustomPath(), "alpha\n");
    fileio::FaultInjectionEnv env;
    SpellChecker checker(env, dictionary_, CustomPath());
    // The write breaks off after two bytes, so a checker that wrote over the file in place would
    // leave it cut short.
    env.FailWriteAfterBytes(2);
    EXPECT_THROW(checker.AddToCustom(u"gamma"), SpellingError);
    EXPECT_EQ(ReadFile(CustomPath()), "alpha\n");
    env.Reset();
    // gamma, whose write failed, must not slip into the file with the next word that is written.
    checker.AddToCustom(u"delta");
    EXPECT_EQ(ReadFile(CustomPath()), "alpha\ndelta\n");
}

TEST_F(TinyDictionaryTest, WordsThatCannotBeALineAreRefused) {
    SpellChecker checker(fileio::FileEnv::Default(), dictionary_, CustomPath());
    // The file holds one word to a line, so a line break would store two words and an empty word a
    // blank line.
    EXPECT_THROW(checker.AddToCustom(u"two\nlines"), SpellingError);
    EXPECT_THROW(checker.AddToCustom(u""), SpellingError);
    EXPECT_FALSE(std::filesystem::exists(CustomPath()));
}

TEST_F(TinyDictionaryTest, IgnoredWordIsSkipped) {
    SpellChecker checker(fileio::FileEnv::Default(), dictionary_, CustomPath());
    checker.IgnoreAll(u"zorp");
    // Both zorps and the known hello are passed over, so the first hit is blip, at 16 and 4 long.
    EXPECT_EQ(checker.NextMisspelled(QStringLiteral("zorp hello zorp blip"), 0),
              (TextRange{16, 4}));
    // Ignoring a word, unlike adding it, must not write the custom dictionary.
    EXPECT_FALSE(std::filesystem::exists(CustomPath()));
}

TEST_F(TinyDictionaryTest, MissingDictionaryIsReported) {
    // The affix file stays, so one missing file of the pair is enough for the error.
    std::filesystem::remove(dictionary_.words);
    EXPECT_THROW(SpellChecker(fileio::FileEnv::Default(), dictionary_, CustomPath()),
                 SpellingError);
}

TEST_F(TinyDictionaryTest, FindsTheLanguagesDictionaryInTheFolders) {
    TempDir other;
    WriteFile(other.File("de_DE.aff"), "SET UTF-8\n");
    WriteFile(other.File("de_DE.dic"), "0\n");
    WriteFile(other.File("en_GB.aff"), "SET UTF-8\n");
    WriteFile(other.File("en_GB.dic"), "0\n");
    WriteFile(other.File("fr_FR.aff"), "SET UTF-8\n");  // no .dic: not a dictionary
    // The first folder has none of these languages, so the search must go on to the second.
    const std::vector<std::string> folders{dir_.path(), other.path()};
    EXPECT_EQ(FindDictionary("en_GB", folders).words, other.File("en_GB.dic"));
    // There is no dictionary for en-AU, so another one of the same language is taken.
    EXPECT_EQ(FindDictionary("en-AU", folders).words, other.File("en_GB.dic"));
    EXPECT_EQ(FindDictionary("de", folders).affix, other.File("de_DE.aff"));
    EXPECT_THROW(FindDictionary("fr_FR", folders), SpellingError);
    EXPECT_THROW(FindDictionary("", folders), SpellingError);
}

// The dictionary the system installs for US English.
TEST(InstalledDictionaryTest, EnglishTextChecked) {
    TempDir dir;
    // Needs an en_US dictionary in one of the system's folders; without one FindDictionary throws
    // and the test fails.
    const DictionaryFiles files = FindDictionary("en_US", SystemDictionaryFolders());
    SpellChecker checker(fileio::FileEnv::Default(), files, dir.File("CUSTOM.DIC"));
    const QString text = QStringLiteral("The quick brown fox jumpd over the \x02lazy\x02 dog.");
    const auto word = checker.NextMisspelled(text, 0);
    ASSERT_TRUE(word.has_value());
    EXPECT_EQ(text.mid(word->start, word->length), QStringLiteral("jumpd"));
    const auto suggestions = checker.Suggestions(u"jumpd");
    // Looked for anywhere in the list, since the order of the suggestions depends on the installed
    // dictionary.
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), QStringLiteral("jumped")),
              suggestions.end());
    // Nothing more is found after jumpd, so lazy is read as a correct word despite the style codes
    // around it.
    EXPECT_FALSE(checker.NextMisspelled(text, word->end()).has_value());
}

}  // namespace
}  // namespace text_engines
