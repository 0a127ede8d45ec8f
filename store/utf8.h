// Byte-counted limits on UTF-8 text that never split a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace store {

// The length of the longest prefix of s of at most maxBytes bytes that ends on a character
// boundary.
inline std::size_t CutUtf8Length(std::string_view s, std::size_t maxBytes) {
    if (s.size() <= maxBytes) return s.size();
    std::size_t n = maxBytes;
    // Step back over continuation bytes (10xxxxxx) so the cut lands before a lead byte.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return n;
}

// The longest prefix of s of at most maxBytes bytes that ends on a character boundary.
inline std::string CutUtf8(std::string_view s, std::size_t maxBytes) {
    return std::string(s.substr(0, CutUtf8Length(s, maxBytes)));
}

}  // namespace store
