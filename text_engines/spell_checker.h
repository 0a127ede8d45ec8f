// The spelling checker of the editor: the system's Hunspell dictionary for the language and
// the user's CUSTOM.DIC. The spelling dialog walks the document with NextMisspelled and offers
// the suggestions, Add (to CUSTOM.DIC) and Ignore All.
#pragma once

#include <QString>
#include <QStringView>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fileio/file_env.h"
#include "text_engines/custom_dictionary.h"
#include "text_engines/dictionary_files.h"
#include "text_engines/text_search.h"

class Hunspell;

namespace text_engines {

// At most this many suggestions are offered for a word.
inline constexpr std::size_t kMaxSuggestions = 10;

// The message when the check has gone through the whole text.
inline QString SpellCheckCompleteMessage() {
    return QStringLiteral("The spelling check is complete.");
}

class SpellChecker {
  public:
    // Loads the main dictionary and the user's dictionary at customPath (which need not exist
    // yet). Throws SpellingError when a dictionary cannot be read.
    SpellChecker(fileio::FileEnv& env, const DictionaryFiles& dictionary,
                 const std::string& customPath);
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    bool IsCorrect(QStringView word) const;
    std::vector<QString> Suggestions(QStringView word) const;

    // The first word from `from` on that is neither known nor ignored.
    std::optional<TextRange> NextMisspelled(QStringView text, int from) const;

    // Adds the word to CUSTOM.DIC (written at once) and so to the known words.
    void AddToCustom(QStringView word);
    // Skips the word for the rest of this checker's life.
    void IgnoreAll(QStringView word);

  private:
    // The word in the dictionary's encoding; nothing when it cannot be written in it.
    std::optional<std::string> Encode(QStringView word) const;
    QString Decode(const std::string& word) const;

    std::unique_ptr<Hunspell> hunspell_;
    bool utf8_ = true;
    CustomDictionary custom_;
    std::set<QString> ignored_;
};

}  // namespace text_engines
