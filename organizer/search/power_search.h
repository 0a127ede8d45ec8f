// The tests that the power search puts every document through: its category (by its key),
// its words (name and text) and its dates. Kept apart from the window so that a search of
// many documents builds them once.
#pragma once

#include <QDate>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "organizer/search/word_finder.h"

enum class SelectMode { kExactPhrase = 0, kAnd = 1, kOr = 2, kNot = 3 };

// The blank-separated words up to the first empty one: two blanks in a row end the list and
// a leading blank leaves none.
std::vector<std::string> SearchWords(std::string_view words);
// all: true unless some word is missing from the text (true for no words); otherwise true
// once some word occurs (false for no words).
bool FindWords(std::string_view words, std::string_view text, bool all);
// Case-insensitive (letters A to Z) unless matchCase. An empty phrase matches nothing.
bool SearchDocument(std::string_view words, std::string_view text, SelectMode mode, bool matchCase);

// The words test with the words prepared once for many texts, each text searched where it
// lies. Passes is safe to call from several threads at once.
class WordTest {
  public:
    WordTest(std::string_view words, SelectMode mode, bool matchCase);
    bool Passes(std::string_view text) const;
    // The text a document is searched by: its name, a blank and its text, taken as one text
    // without joining them first; bytes that are not UTF-8 are read by the text rule.
    bool Passes(std::string_view name, std::string_view text) const;

  private:
    bool Passes(std::string_view name, std::string_view text, bool withName) const;
    template <class Occurs>
    bool Decide(Occurs occurs) const;

    SelectMode mode_;
    WordFinder phrase_;
    std::vector<WordFinder> words_;
    std::size_t longest_ = 0;
};

// The window's category list, gathered from the keys in key order, where a category's
// documents lie side by side: one entry is kept where the category changes from the key
// before, so what is sorted is the categories, never the keys.
class SearchCategoryList {
  public:
    void AddKey(std::string_view key);
    // The entries after "*ALL*": each category path that documents are directly in, once
    // apart from letter case (the first in key order shown), "\"-joined, a subcategory right
    // after its parent and before a longer name of the parent.
    std::vector<std::string> Entries() const;

  private:
    struct Category {
        std::string order;  // folded, the separator sorting before every other character
        std::string path;
    };
    std::vector<Category> categories_;
};

// The key prefix of a category as the search window shows it: "\" becomes "_", a "_" is
// appended and runs of "_" become one.
std::string CategorySearchPrefix(std::string_view categoryText);

// A category text beginning with "*" takes every key; otherwise a key must begin with the
// prefix exactly and, without subcategories, have just one field more.
class CategoryTest {
  public:
    CategoryTest(std::string_view categoryText, bool includeSubs);
    bool Passes(std::string_view key) const;

  private:
    bool all_;
    bool includeSubs_;
    std::string prefix_;
    int prefixFields_;
};

// The date options: any date, strictly between two dates, or on or after a first day.
class DateTest {
  public:
    static DateTest AnyDate() { return DateTest(Rule::kAny, {}, {}); }
    // lo and hi in either order.
    static DateTest Between(QDate a, QDate b);
    // Days back from today (months count as 30 days).
    static DateTest Since(QDate today, int days);

    bool NeedsDates() const { return rule_ != Rule::kAny; }
    bool Passes(QDate created, QDate modified) const;

  private:
    enum class Rule { kAny, kBetween, kSince };
    DateTest(Rule rule, QDate lo, QDate hi) : rule_(rule), lo_(lo), hi_(hi) {}
    Rule rule_;
    QDate lo_;
    QDate hi_;
};
