// Finds one word in many texts where they lie, with or without regard to the case of the
// letters A to Z (every other byte, UTF-8 included, must match exactly). A search of every
// document runs this over the whole database, so nothing is copied or folded per text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class WordFinder {
  public:
    WordFinder(std::string_view word, bool matchCase);

    // True when the word is a substring of text (always for an empty word). Safe to call
    // from several threads at once.
    bool OccursIn(std::string_view text) const;
    std::size_t Size() const { return word_.size(); }

  private:
    // The word's bytes between its first and its last match those at `at`.
    bool InnerMatches(const char* at) const;

    std::string word_;  // folded unless case counts
    bool matchCase_;
    // Bytes compare as (byte | mask) == folded: the mask is 0x20 for a letter when case does
    // not count, which joins exactly the two cases of that letter, and 0 otherwise.
    unsigned char first_ = 0;
    unsigned char firstMask_ = 0;
    unsigned char last_ = 0;
    unsigned char lastMask_ = 0;
};
