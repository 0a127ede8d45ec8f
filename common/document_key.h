// Document keys: category path + "_" + document name, at most 255 bytes. Every writer and
// reader cuts a key the same way, so a longer key still finds its record; keys compare
// without regard to letter case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// The key type of the database holds at most this many bytes.
inline constexpr std::size_t kMaxKeyBytes = 255;

// Cut to kMaxKeyBytes on a character boundary.
std::string CutKey(std::string_view key);
std::string MakeDocumentKey(std::string_view categoryPath, std::string_view name);
// The prefix shared by the keys in a category and its subcategories: path + "_", cut.
std::string CategoryKeyPrefix(std::string_view categoryPath);

// True when both keys name one document (same text apart from letter case).
bool SameDocumentKey(std::string_view a, std::string_view b);

// The document name: the text after the last "_" (the whole key when there is none).
std::string DocumentNameOfKey(std::string_view key);
// The category path: the text before the last "_" (empty when there is none).
std::string CategoryPathOfKey(std::string_view key);
// The same as the part of the key that holds it, for a pass over many keys that copies none.
std::string_view CategoryPathInKey(std::string_view key);
// The number of "_"-separated fields counted from the start up to the first empty one:
// Work_Projects_Note has 3, the prefix Work_Projects_ has 2, and a leading "_" gives 0.
int KeyFieldCount(std::string_view key);
// True when the key begins with the category's prefix (ASCII letters without regard to case)
// and has exactly one field more than the path: a document directly in that category.
bool KeyBelongsDirectlyTo(std::string_view key, std::string_view categoryPath);
// Templates are the documents whose keys begin with "Templates_".
bool IsTemplateKey(std::string_view key);

}  // namespace common
