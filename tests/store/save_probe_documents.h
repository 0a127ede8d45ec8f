// The documents that the save probe writes round after round, and how a test tells which
// round a document's text belongs to.
#pragma once

#include <cstdio>
#include <string>

namespace store::testing {

inline constexpr int kProbeDocuments = 150;

inline std::string ProbeKey(int i) {
    char key[32];
    std::snprintf(key, sizeof key, "Probe_doc %03d", i);
    return key;
}

// Document i as round r writes it: a first line naming both, then bytes of that round alone,
// of a length that grows for four rounds and falls back on the fifth, so that rounds move
// documents to the end of the data section, overwrite them in place and leave dead bytes for
// the close to drop.
inline std::string ProbeText(int i, int round) {
    std::string text = "document " + std::to_string(i) + " round " + std::to_string(round) + "\r\n";
    const std::size_t length =
        4000 + static_cast<std::size_t>(round % 5) * 2500 + static_cast<std::size_t>(i) * 13;
    for (std::size_t n = 0; text.size() < length; ++n) {
        text += static_cast<char>('a' + (n * 7 + static_cast<std::size_t>(round * 3 + i)) % 26);
    }
    return text;
}

// The round a text names in its first line, or -1.
inline int ProbeRoundOf(const std::string& text) {
    const auto at = text.find(" round ");
    if (at == std::string::npos) return -1;
    return std::atoi(text.c_str() + at + 7);
}

}  // namespace store::testing
