/*
 * Builds document keys from a category path and a name, and splits them again at the last
 * separator. CategoryKeyPrefix makes a key with an empty name, so the prefix passes through the
 * same CutKey as the keys it is matched against. KeyBelongsDirectlyTo combines that prefix with a
 * field count to leave out subcategories.
 */
#include "common/document_key.h"

#include "common/category_path.h"
#include "store/key_order.h"
#include "store/utf8.h"

namespace common {
namespace {

bool StartsWithIgnoringAsciiCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = s[i], b = prefix[i];
        // Only a to z are folded, so the bytes of accented UTF-8 letters must match exactly.
        if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
        if (a != b) return false;
    }
    return true;
}

}  // namespace

std::string CutKey(std::string_view key) {
    return store::CutUtf8(key, kMaxKeyBytes);
}

std::string MakeDocumentKey(std::string_view categoryPath, std::string_view name) {
    std::string key(categoryPath);
    key += kPathSeparator;
    key += name;
    return CutKey(key);
}

std::string CategoryKeyPrefix(std::string_view categoryPath) {
    return MakeDocumentKey(categoryPath, "");
}

bool SameDocumentKey(std::string_view a, std::string_view b) {
    return store::CompareKeys(a, b, /*caseSensitive=*/false) == 0;
}

std::string DocumentNameOfKey(std::string_view key) {
    auto sep = key.rfind(kPathSeparator);
    return std::string(sep == std::string_view::npos ? key : key.substr(sep + 1));
}

std::string CategoryPathOfKey(std::string_view key) {
    return std::string(CategoryPathInKey(key));
}

std::string_view CategoryPathInKey(std::string_view key) {
    auto sep = key.rfind(kPathSeparator);
    return sep == std::string_view::npos ? std::string_view() : key.substr(0, sep);
}

int KeyFieldCount(std::string_view key) {
    int count = 0;
    std::size_t start = 0;
    // The <= admits a start at the very end, reached after a trailing separator: for Work_ it
    // becomes 5, the size, and the empty field found there ends the count at 1.
    while (start <= key.size()) {
        std::size_t sep = key.find(kPathSeparator, start);
        std::size_t end = sep == std::string_view::npos ? key.size() : sep;
        if (end == start) break;  // an empty field ends the count
        ++count;
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    return count;
}

bool KeyBelongsDirectlyTo(std::string_view key, std::string_view categoryPath) {
    // For Work_Projects the prefix has 2 fields: Work_Projects_Note has 3 and passes,
    // Work_Projects_Old_Note has 4 and fails.
    std::string prefix = CategoryKeyPrefix(categoryPath);
    return StartsWithIgnoringAsciiCase(key, prefix) &&
           KeyFieldCount(key) == KeyFieldCount(prefix) + 1;
}

bool IsTemplateKey(std::string_view key) {
    return StartsWithIgnoringAsciiCase(key, "Templates_");
}

}  // namespace common
