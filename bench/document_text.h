// The text of the benchmarks' generated documents: document-like lines of about 5 KB, with
// one document in a hundred holding the rarer of the two search words ("Zebra").
#pragma once

#include <cstddef>
#include <string>

namespace bench {

inline constexpr std::size_t kDocumentTextSize = 5 * 1024;

inline std::string DocumentText(int i) {
    std::string text;
    for (int line = 0; text.size() < kDocumentTextSize; ++line) {
        text += "Entry " + std::to_string((i * 31 + line * 7919) % 100000) +
                ": Remember to call about the order, line " + std::to_string(line) + "\r\n";
    }
    if (i % 100 == 0) text.replace(kDocumentTextSize / 2, 6, " Zebra");
    text.resize(kDocumentTextSize);
    return text;
}

}  // namespace bench
