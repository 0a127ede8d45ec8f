// The one order of stored keys: the user locale's collation, with ties broken so that two
// keys compare equal only when they are the same text (apart from letter case, when
// comparing case-insensitively).
#pragma once

#include <string>
#include <string_view>

namespace store {

// Negative, zero or positive as a sorts before, equal to or after b. Keys are UTF-8.
int CompareKeys(std::string_view a, std::string_view b, bool caseSensitive);

// The locale whose collation orders keys: LC_ALL, LC_COLLATE or LANG without encoding and
// modifier; empty (the root collation) for "C" and "POSIX" or when none is set.
std::string CollationLocaleFromEnvironment();

}  // namespace store
