#include "organizer/search/power_search.h"

#include <QString>
#include <algorithm>

#include "common/document_key.h"

namespace {

constexpr std::array<unsigned char, 256> kFolded = [] {
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + ('a' - 'A') : i);
    }
    return table;
}();

unsigned char Folded(char c) {
    return kFolded[static_cast<unsigned char>(c)];
}

std::string FoldedCopy(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(Folded(c));
    return out;
}

}  // namespace

SearchNeedle::SearchNeedle(std::string_view word, bool matchCase)
    : word_(matchCase ? std::string(word) : FoldedCopy(word)), fold_(!matchCase) {
    skip_.fill(word_.size());
    for (std::size_t i = 0; i + 1 < word_.size(); ++i) {
        skip_[static_cast<unsigned char>(word_[i])] = word_.size() - 1 - i;
    }
}

bool SearchNeedle::In(std::string_view text) const {
    const std::size_t m = word_.size();
    if (m == 0) return true;
    if (!fold_) return text.find(word_) != std::string_view::npos;
    for (std::size_t at = 0; at + m <= text.size();) {
        std::size_t i = m;
        while (i > 0 && Folded(text[at + i - 1]) == static_cast<unsigned char>(word_[i - 1])) --i;
        if (i == 0) return true;
        at += skip_[Folded(text[at + m - 1])];
    }
    return false;
}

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
    : mode_(mode), phrase_(words, matchCase) {
    for (const std::string& word : SearchWords(words)) {
        words_.emplace_back(word, matchCase);
        longest_ = std::max(longest_, word.size());
    }
    longest_ = std::max(longest_, phrase_.size());
}

template <class Occurs>
bool WordTest::Decide(Occurs occurs) const {
    auto all = [&] { return std::all_of(words_.begin(), words_.end(), occurs); };
    auto any = [&] { return std::any_of(words_.begin(), words_.end(), occurs); };
    switch (mode_) {
        case SelectMode::kExactPhrase:
            return !phrase_.empty() && occurs(phrase_);
        case SelectMode::kAnd:
            return all();
        case SelectMode::kOr:
            return any();
        case SelectMode::kNot:
            return !any();
    }
    return false;
}

bool WordTest::Passes(std::string_view text) const {
    return Decide([&](const SearchNeedle& needle) { return needle.In(text); });
}

bool WordTest::Passes(std::string_view name, std::string_view text) const {
    // A word that begins in the name or at the blank ends within the first bytes of the
    // text, so it lies in this short head; every other one lies in the text itself.
    head_.assign(name).append(" ").append(text.substr(0, longest_ > 0 ? longest_ - 1 : 0));
    return Decide([&](const SearchNeedle& needle) { return needle.In(head_) || needle.In(text); });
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
