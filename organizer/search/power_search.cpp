#include "organizer/search/power_search.h"

#include <algorithm>

#include "common/document_key.h"

namespace {

void FoldInto(std::string_view text, std::string& out) {
    out.assign(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
}

bool AllOccur(const std::vector<std::string>& words, std::string_view text) {
    return std::all_of(words.begin(), words.end(),
                       [&](const std::string& w) { return text.find(w) != std::string::npos; });
}

bool AnyOccurs(const std::vector<std::string>& words, std::string_view text) {
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return text.find(w) != std::string::npos; });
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
    const std::vector<std::string> list = SearchWords(words);
    return all ? AllOccur(list, text) : AnyOccurs(list, text);
}

bool SearchDocument(std::string_view words, std::string_view text, SelectMode mode,
                    bool matchCase) {
    return WordTest(words, mode, matchCase).Passes(text);
}

WordTest::WordTest(std::string_view words, SelectMode mode, bool matchCase)
    : mode_(mode), matchCase_(matchCase) {
    if (matchCase) {
        phrase_.assign(words);
    } else {
        FoldInto(words, phrase_);
    }
    words_ = SearchWords(phrase_);
}

bool WordTest::Passes(std::string_view text) const {
    if (!matchCase_) {
        FoldInto(text, folded_);
        text = folded_;
    }
    switch (mode_) {
        case SelectMode::kExactPhrase:
            return !phrase_.empty() && text.find(phrase_) != std::string_view::npos;
        case SelectMode::kAnd:
            return AllOccur(words_, text);
        case SelectMode::kOr:
            return AnyOccurs(words_, text);
        case SelectMode::kNot:
            return !AnyOccurs(words_, text);
    }
    return false;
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
