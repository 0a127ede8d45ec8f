// The one order of stored keys: the user locale's collation, with ties broken so that two
// keys compare equal only when they are the same text (apart from letter case, when
// comparing case-insensitively).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace store {

// Negative, zero or positive as a sorts before, equal to or after b. Keys are UTF-8.
int CompareKeys(std::string_view a, std::string_view b, bool caseSensitive);

// The locale whose collation orders keys: LC_ALL, LC_COLLATE or LANG without encoding and
// modifier; empty (the root collation) for "C" and "POSIX" or when none is set.
std::string CollationLocaleFromEnvironment();

// The key order of one locale's collation (CompareKeys uses the user locale's, made once).
class KeyCollation {
  public:
    // locale: a locale name with optional collation keywords; empty for the root collation.
    explicit KeyCollation(const std::string& locale);
    ~KeyCollation();
    KeyCollation(const KeyCollation&) = delete;
    KeyCollation& operator=(const KeyCollation&) = delete;

    // The order of CompareKeys; takes ByteOrder's verdict where it has one.
    int Compare(std::string_view a, std::string_view b, bool caseSensitive) const;
    // The same order, always asked of the collator.
    int CompareByCollator(std::string_view a, std::string_view b, bool caseSensitive) const;
    // The order of two keys where their bytes alone decide it, for both comparisons: keys made
    // only of characters that this collation weighs one by one (each its own single weight,
    // in no contraction or expansion), which differ in more than letter case. Nothing
    // otherwise.
    std::optional<int> ByteOrder(std::string_view a, std::string_view b) const;

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace store
