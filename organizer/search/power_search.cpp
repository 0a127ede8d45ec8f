/*
 * Decides which documents a power search lists and which categories its window offers.
 * CategoryTest looks at a document's key alone, WordTest at its name and text, DateTest at its two
 * dates; each is built once from the criteria and then asked through Passes. SearchCategoryList
 * works in two steps: AddKey gathers category paths as the keys go by, then Entries sorts them and
 * drops repeats.
 */
#include "organizer/search/power_search.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/ascii_case.h"
#include "common/category_path.h"
#include "common/document_key.h"
#include "common/text_decoding.h"

std::vector<std::string> SearchWords(std::string_view words) {
    std::vector<std::string> out;
    while (true) {
        const std::size_t blank = words.find(' ');
        const std::string_view word = words.substr(0, blank);
        // For "red  blue" the second round finds a blank at 0, so the word is empty and only "red"
        // is returned.
        if (word.empty()) break;
        out.emplace_back(word);
        // Going on after the last word would wrap npos + 1 to 0, remove nothing and loop forever.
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
    // The phrase keeps every blank of the input, so it can be longer than any single word;
    // longest_ must cover both for the head built in Passes.
    longest_ = std::max(longest_, phrase_.Size());
}

template <class Occurs>
bool WordTest::Decide(Occurs occurs) const {
    switch (mode_) {
        case SelectMode::kExactPhrase:
            return phrase_.Size() > 0 && occurs(phrase_);
        case SelectMode::kAnd:
            // With no words, this and kNot pass every text, while kOr passes none.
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
    // A name or a text that is not UTF-8 is searched as it is shown, read by the text rule.
    if (!common::IsWellFormedUtf8(text) || !common::IsWellFormedUtf8(name)) {
        // Both are converted even if only one is malformed, so that the joined head is in one
        // encoding.
        return Passes(common::Utf8FromBytes(name), common::Utf8FromBytes(text), true);
    }
    return Passes(name, text, true);
}

bool WordTest::Passes(std::string_view name, std::string_view text, bool withName) const {
    if (!withName) {
        return Decide([&](const WordFinder& word) { return word.OccursIn(text); });
    }
    // The text is searched where it lies. A word that begins in the name or at the blank
    // ends within the first bytes of the text, so it lies in this short head, which a name
    // of a key's length and ordinary words keep on the stack.
    const std::string_view textHead = text.substr(0, longest_ > 0 ? longest_ - 1 : 0);
    // With a longest word of 5, a match starting at the blank takes at most 4 bytes of text; a
    // name of 10 then gives 10 + 1 + 4 = 15.
    const std::size_t headSize = name.size() + 1 + textHead.size();
    std::array<char, 512> onStack;
    std::string onHeap;
    char* head = onStack.data();
    if (headSize > onStack.size()) {
        onHeap.resize(headSize);
        head = onHeap.data();
    }
    std::memcpy(head, name.data(), name.size());
    head[name.size()] = ' ';
    std::memcpy(head + name.size() + 1, textHead.data(), textHead.size());
    const std::string_view joined(head, headSize);
    // The joined head catches matches that begin in the name or at the blank, the text all others.
    return Decide(
        [&](const WordFinder& word) { return word.OccursIn(joined) || word.OccursIn(text); });
}

void SearchCategoryList::AddKey(std::string_view key) {
    const std::string_view path = common::CategoryPathInKey(key);
    if (path.empty()) return;
    // A category whose keys are apart in key order (a longer name of it sorting in between)
    // is kept more than once and made one by Entries.
    if (!categories_.empty() && common::SameIgnoringAsciiCase(categories_.back().path, path)) {
        return;
    }
    std::string order = common::AsciiLowered(std::string(path));
    // A blank sorts before "_", so without this "art deco" would come between "art" and "art_oil".
    std::replace(order.begin(), order.end(), common::kPathSeparator, '\x01');
    categories_.push_back({std::move(order), std::string(path)});
}

std::vector<std::string> SearchCategoryList::Entries() const {
    std::vector<const Category*> sorted;
    sorted.reserve(categories_.size());
    for (const Category& category : categories_) sorted.push_back(&category);
    // Stability keeps paths that differ only in case in key order, so the loop below shows the
    // first of them.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Category* a, const Category* b) { return a->order < b->order; });
    std::vector<std::string> entries;
    const Category* last = nullptr;
    for (const Category* category : sorted) {
        if (last != nullptr && last->order == category->order) continue;
        last = category;
        entries.push_back(common::CategoryPathForDisplay(category->path));
    }
    return entries;
}

std::string CategorySearchPrefix(std::string_view categoryText) {
    std::string prefix;
    for (char c : categoryText) {
        if (c == '\\') c = common::kPathSeparator;
        if (c == common::kPathSeparator && !prefix.empty() &&
            prefix.back() == common::kPathSeparator) {
            continue;
        }
        prefix += c;
    }
    // The closing separator keeps "Art" from also taking keys of "Art2"; "Art\Oil" becomes
    // "Art_Oil_".
    if (prefix.empty() || prefix.back() != common::kPathSeparator) prefix += common::kPathSeparator;
    return common::CutKey(prefix);
}

// prefixFields_ is computed from prefix_, so prefix_ must stay declared before it in the class.
CategoryTest::CategoryTest(std::string_view categoryText, bool includeSubs)
    : all_(!categoryText.empty() && categoryText.front() == '*'),
      includeSubs_(includeSubs),
      prefix_(CategorySearchPrefix(categoryText)),
      prefixFields_(common::KeyFieldCount(prefix_)) {}

bool CategoryTest::Passes(std::string_view key) const {
    if (all_) return true;
    // A key shorter than the prefix yields a shorter substr and fails here.
    if (key.substr(0, prefix_.size()) != prefix_) return false;
    return includeSubs_ || common::KeyFieldCount(key) == prefixFields_ + 1;
}

DateTest DateTest::Between(QDate a, QDate b) {
    return DateTest(Rule::kBetween, std::min(a, b), std::max(a, b));
}

DateTest DateTest::Since(QDate today, int days) {
    // hi_ stays a null date, as kSince never reads it.
    return DateTest(Rule::kSince, today.addDays(-days), {});
}

bool DateTest::Passes(QDate created, QDate modified) const {
    switch (rule_) {
        case Rule::kAny:
            return true;
        case Rule::kBetween:
            // One date inside is enough. From the 1st to the 8th, the 2nd to the 7th pass; two
            // equal bounds let nothing through.
            return (lo_ < modified && modified < hi_) || (lo_ < created && created < hi_);
        case Rule::kSince:
            return modified >= lo_ || created >= lo_;
    }
    return false;
}
