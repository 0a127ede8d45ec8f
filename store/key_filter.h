// Key filters of a database: with a Filter text set, moving through the items and listing
// the keys pass over the keys that the chosen filter rejects. Two filters exist: a wildcard
// filter and a grep-style matcher, chosen by the database's UseGrepMatch switch.
#pragma once

#include <string_view>

namespace store {

// True when the key is accepted. caseSensitive is the database's key comparison; when it is
// false only the ASCII letters are folded. The filters never throw.
using KeyFilterFunction = bool (*)(std::string_view key, std::string_view filter,
                                   bool caseSensitive);

// The filter a database uses: GrepFilter when useGrepMatch, else WildcardFilter.
KeyFilterFunction ChooseKeyFilter(bool useGrepMatch);

// The wildcard filter's open-end markers.
inline constexpr char kWildcardOpenStart = '<';
inline constexpr char kWildcardOpenEnd = '>';

// The text alone: the key begins and ends with it; "<" text: ends with it; text ">": begins
// with it; "<" text ">": contains it. An empty text accepts every key.
bool WildcardFilter(std::string_view key, std::string_view filter, bool caseSensitive);

// GrepMatch with the filter as pattern.
bool GrepFilter(std::string_view key, std::string_view filter, bool caseSensitive);

// The grep-style pattern (see grep_pattern.h) against the key; an invalid pattern accepts
// every key.
bool GrepMatch(std::string_view key, std::string_view pattern, bool caseSensitive);

}  // namespace store
