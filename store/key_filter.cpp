#include "store/key_filter.h"

#include <string>

#include "store/grep_pattern.h"

namespace store {
namespace {

void ToUpperAscii(std::string& s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

}  // namespace

KeyFilterFunction ChooseKeyFilter(bool useGrepMatch) {
    return useGrepMatch ? &GrepFilter : &WildcardFilter;
}

bool WildcardFilter(std::string_view keyText, std::string_view filterText, bool caseSensitive) {
    std::string key(keyText);
    std::string text(filterText);
    if (!caseSensitive) {
        ToUpperAscii(key);
        ToUpperAscii(text);
    }
    // A marker anywhere opens its side, but only a leading "<" and a trailing ">" are taken
    // out; any other marker is an ordinary character of the text.
    const bool leftOpen = text.find(kWildcardOpenStart) != std::string::npos;
    if (!text.empty() && text.front() == kWildcardOpenStart) text.erase(0, 1);
    const std::size_t firstEnd = text.find(kWildcardOpenEnd);
    const bool rightOpen = firstEnd != std::string::npos;
    if (rightOpen && firstEnd == text.size() - 1) text.pop_back();
    if (text.empty()) return true;

    const std::size_t first = key.find(text);
    if (first == std::string::npos) return false;
    // The last occurrence, overlapping ones included.
    const std::size_t last = key.rfind(text);
    return (leftOpen || first == 0) && (rightOpen || last == key.size() - text.size());
}

bool GrepFilter(std::string_view key, std::string_view filter, bool caseSensitive) {
    return GrepMatch(key, filter, caseSensitive);
}

bool GrepMatch(std::string_view key, std::string_view pattern, bool caseSensitive) {
    const GrepProgram program = CompilePattern(pattern, caseSensitive);
    return !program.valid || MatchPattern(program, key);
}

}  // namespace store
