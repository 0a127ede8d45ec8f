#include "organizer/search/power_search.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "common/ascii_case.h"
#include "common/document_key.h"

namespace {

// Letters A to Z folded to a to z, eight bytes at a time; every other byte (UTF-8 sequences
// included) stays as it is.
uint64_t FoldedWord(uint64_t x) {
    constexpr uint64_t kOnes = 0x0101010101010101;
    const uint64_t low7 = x & (0x7F * kOnes);
    const uint64_t aboveZ = low7 + (0x7F - 'Z') * kOnes;  // high bit set above 'Z'
    const uint64_t fromA = low7 + (0x80 - 'A') * kOnes;   // high bit set from 'A' on
    const uint64_t upper = (fromA ^ aboveZ) & ~x & (0x80 * kOnes);
    return x | (upper >> 2);  // 0x80 >> 2 is 'a' - 'A'
}

char* FoldTo(std::string_view from, char* out) {
    std::size_t i = 0;
    for (; i + 8 <= from.size(); i += 8, out += 8) {
        uint64_t word;
        std::memcpy(&word, from.data() + i, 8);
        word = FoldedWord(word);
        std::memcpy(out, &word, 8);
    }
    for (; i < from.size(); ++i) *out++ = common::AsciiLower(from[i]);
    return out;
}

std::string FoldedCopy(std::string_view text) {
    std::string out(text.size(), '\0');
    FoldTo(text, out.data());
    return out;
}

bool Occurs(const std::string& word, std::string_view text) {
    return text.find(word) != std::string_view::npos;
}

}  // namespace

std::vector<std::string> SearchWords(std::string_view words) {
    std::vector<std::string> out;
    while (true) {
        const std::size_t blank = words.find(' ');
        const std::string_view word = words.substr(0, blank);
        if (word.empty()) break;
        out.emplace_back(word);
        if (blank == std::string_view::npos) break;
        words.remove_prefix(blank + 1);
    }
    return out;
}

bool FindWords(std::string_view words, std::string_view text, bool all) {
    return WordTest(words, all ? SelectMode::kAnd : SelectMode::kOr, true).Passes(text);
}

bool SearchDocument(std::string_view words, std::string_view text, SelectMode mode,
                    bool matchCase) {
    return WordTest(words, mode, matchCase).Passes(text);
}

WordTest::WordTest(std::string_view words, SelectMode mode, bool matchCase)
    : mode_(mode),
      matchCase_(matchCase),
      phrase_(matchCase ? std::string(words) : FoldedCopy(words)) {
    words_ = SearchWords(phrase_);
    for (const std::string& word : words_) longest_ = std::max(longest_, word.size());
    longest_ = std::max(longest_, phrase_.size());
}

template <class Occurs>
bool WordTest::Decide(Occurs occurs) const {
    switch (mode_) {
        case SelectMode::kExactPhrase:
            return !phrase_.empty() && occurs(phrase_);
        case SelectMode::kAnd:
            return std::all_of(words_.begin(), words_.end(), occurs);
        case SelectMode::kOr:
            return std::any_of(words_.begin(), words_.end(), occurs);
        case SelectMode::kNot:
            return std::none_of(words_.begin(), words_.end(), occurs);
    }
    return false;
}

bool WordTest::Passes(std::string_view text) const {
    return Passes({}, text, false);
}

bool WordTest::Passes(std::string_view name, std::string_view text) const {
    return Passes(name, text, true);
}

bool WordTest::Passes(std::string_view name, std::string_view text, bool withName) const {
    if (!matchCase_) {
        // Folded once into the buffer that every document reuses; the words were folded
        // when the test was made.
        buffer_.resize(withName ? name.size() + 1 + text.size() : text.size());
        char* out = buffer_.data();
        if (withName) {
            out = FoldTo(name, out);
            *out++ = ' ';
        }
        FoldTo(text, out);
        const std::string_view folded = buffer_;
        return Decide([&](const std::string& word) { return Occurs(word, folded); });
    }
    if (!withName) return Decide([&](const std::string& word) { return Occurs(word, text); });
    // Case counts: the text is searched where it lies. A word that begins in the name or at
    // the blank ends within the first bytes of the text, so it lies in this short head.
    buffer_.assign(name).append(" ").append(text.substr(0, longest_ > 0 ? longest_ - 1 : 0));
    return Decide(
        [&](const std::string& word) { return Occurs(word, buffer_) || Occurs(word, text); });
}

std::size_t CharacterCount(std::string_view text) {
    // Counted as the editor takes the text in: a byte that is not well-formed UTF-8 shows as
    // one character.
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    std::size_t count = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (!shown.at(i).isLowSurrogate()) ++count;
    }
    return count;
}

std::string CategorySearchPrefix(std::string_view categoryText) {
    std::string prefix;
    for (char c : categoryText) {
        if (c == '\\') c = '_';
        if (c == '_' && !prefix.empty() && prefix.back() == '_') continue;
        prefix += c;
    }
    if (prefix.empty() || prefix.back() != '_') prefix += '_';
    return common::CutKey(prefix);
}

CategoryTest::CategoryTest(std::string_view categoryText, bool includeSubs)
    : all_(!categoryText.empty() && categoryText.front() == '*'),
      includeSubs_(includeSubs),
      prefix_(CategorySearchPrefix(categoryText)),
      prefixFields_(common::KeyFieldCount(prefix_)) {}

bool CategoryTest::Passes(std::string_view key) const {
    if (all_) return true;
    if (key.substr(0, prefix_.size()) != prefix_) return false;
    return includeSubs_ || common::KeyFieldCount(key) == prefixFields_ + 1;
}

DateTest DateTest::Between(QDate a, QDate b) {
    return DateTest(Rule::kBetween, std::min(a, b), std::max(a, b));
}

DateTest DateTest::Since(QDate today, int days) {
    return DateTest(Rule::kSince, today.addDays(-days), {});
}

bool DateTest::Passes(QDate created, QDate modified) const {
    switch (rule_) {
        case Rule::kAny:
            return true;
        case Rule::kBetween:
            return (lo_ < modified && modified < hi_) || (lo_ < created && created < hi_);
        case Rule::kSince:
            return modified >= lo_ || created >= lo_;
    }
    return false;
}
