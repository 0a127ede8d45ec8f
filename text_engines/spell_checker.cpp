/*
 * Checks words against a Hunspell dictionary, the user's own words and a list of ignored words.
 * Text is held as QString, while Hunspell works on bytes in its dictionary's encoding, so words
 * pass through Encode on the way in and suggestions through Decode on the way out. The constructor
 * settles that encoding before any word is converted.
 */
#include "text_engines/spell_checker.h"

#include <fstream>
#include <hunspell/hunspell.hxx>

#include "text_engines/spelling_error.h"
#include "text_engines/spelling_words.h"

namespace text_engines {

namespace {

// Hunspell reads its files itself and takes a missing one for an empty dictionary; a check
// first turns that into a message.
void MustBeReadable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char c;
    // Reading one byte also catches an empty file, which opens without an error.
    if (!in || !in.get(c)) throw SpellingError("Cannot read the dictionary " + path + ".");
}

}  // namespace

SpellChecker::SpellChecker(fileio::FileEnv& env, const DictionaryFiles& dictionary,
                           const std::string& customPath)
    : custom_(env, customPath) {
    MustBeReadable(dictionary.affix);
    MustBeReadable(dictionary.words);
    hunspell_ = std::make_unique<Hunspell>(dictionary.affix.c_str(), dictionary.words.c_str());
    const std::string encoding = hunspell_->get_dict_encoding();
    if (encoding == "UTF-8" || encoding == "utf-8") {
        utf8_ = true;
    } else if (encoding == "ISO8859-1" || encoding == "ISO-8859-1") {
        utf8_ = false;
    } else {
        throw SpellingError("The dictionary " + dictionary.words + " is written in " + encoding +
                            ", which is not supported.");
    }
    // The user's words are kept as UTF-8 and converted again for Hunspell; one that the
    // dictionary's encoding cannot hold is left out here, and IsCorrect accepts it anyway.
    for (const auto& word : custom_.Words()) {
        if (auto encoded = Encode(QString::fromStdString(word))) hunspell_->add(*encoded);
    }
}

// Defined here because the header only declares Hunspell, and unique_ptr needs the full type to
// delete it.
SpellChecker::~SpellChecker() = default;

std::optional<std::string> SpellChecker::Encode(QStringView word) const {
    if (utf8_) return word.toUtf8().toStdString();
    for (QChar c : word) {
        // toLatin1 would put a substitute for such a character and a different word would be
        // checked. "café" passes, as é is 0xE9; "œuvre" gives nothing, as œ is 0x153.
        if (c.unicode() > 0xFF) return std::nullopt;
    }
    return word.toLatin1().toStdString();
}

QString SpellChecker::Decode(const std::string& word) const {
    return utf8_ ? QString::fromStdString(word) : QString::fromLatin1(word);
}

bool SpellChecker::IsCorrect(QStringView word) const {
    // The comparison is exact, so ignoring "Foo" does not cover "foo".
    if (ignored_.count(word.toString()) != 0) return true;
    const auto encoded = Encode(word);
    // A word the dictionary cannot even spell is none of its business.
    return !encoded || hunspell_->spell(*encoded);
}

std::vector<QString> SpellChecker::Suggestions(QStringView word) const {
    std::vector<QString> out;
    const auto encoded = Encode(word);
    if (!encoded) return out;
    for (const auto& s : hunspell_->suggest(*encoded)) {
        if (out.size() == kMaxSuggestions) break;
        out.push_back(Decode(s));
    }
    return out;
}

std::optional<TextRange> SpellChecker::NextMisspelled(QStringView text, int from) const {
    for (const auto& word : SpellingWords(text)) {
        // A word counts by its start: with `from` at 3, "hello world" is checked from "world" on,
        // as "hello" began before it.
        if (word.start < from) continue;
        if (!IsCorrect(text.mid(word.start, word.length))) return word;
    }
    return std::nullopt;
}

void SpellChecker::AddToCustom(QStringView word) {
    const auto encoded = Encode(word);
    // The file comes first: should Add throw, Hunspell has not learned a word that was not saved.
    custom_.Add(word.toUtf8().toStdString());
    if (encoded) hunspell_->add(*encoded);
}

void SpellChecker::IgnoreAll(QStringView word) {
    ignored_.insert(word.toString());
}

}  // namespace text_engines
