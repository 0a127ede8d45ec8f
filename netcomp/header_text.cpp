#include "netcomp/header_text.h"

#include <algorithm>

namespace netcomp {
namespace {

// Lines should stay within 78 characters; longer ones are folded where the value allows.
constexpr std::size_t kFoldAt = 78;
// No line of a message may be longer, CR LF not counted.
constexpr std::size_t kLongestLine = 998;
// UTF-8 bytes per encoded word: 39 bytes are 52 base64 characters, so that a word with its
// "=?utf-8?B?" and "?=" and the header's name still fits on a line.
constexpr std::size_t kWordBytes = 39;

bool IsPlainAscii(std::string_view value) {
    const bool printable = std::all_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x7F;
    });
    // A value that looks like an encoded word would be decoded by the reader: encode it.
    return printable && value.find("=?") == std::string_view::npos;
}

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            group <<= 8;
            if (k < n) group |= static_cast<unsigned char>(bytes[i + k]);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            out += k <= n ? kDigits[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return out;
}

// The length of the longest prefix of at most `limit` bytes that ends between characters.
std::size_t WholeCharacters(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    // A broken sequence longer than a word is cut anyway, so that the loop moves on.
    return n > 0 ? n : limit;
}

std::string EncodedWords(std::string_view value) {
    std::string out;
    while (!value.empty()) {
        const std::size_t n = WholeCharacters(value, kWordBytes);
        if (!out.empty()) out += "\r\n ";
        out += "=?utf-8?B?" + Base64(value.substr(0, n)) + "?=";
        value.remove_prefix(n);
    }
    return out;
}

// Folds before blanks (or after the separator) so that lines stay short where they can.
std::string Fold(std::string_view line, char separator, bool breakAfter) {
    std::string out;
    std::size_t lineStart = 0;
    std::size_t lastBreak = std::string::npos;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == separator && i > 0) lastBreak = breakAfter ? i + 1 : i;
        if (i - lineStart >= kFoldAt && lastBreak != std::string::npos && lastBreak > lineStart) {
            out.append(line.substr(lineStart, lastBreak - lineStart));
            out += breakAfter ? "\r\n " : "\r\n";
            lineStart = lastBreak;
            lastBreak = std::string::npos;
        }
    }
    out.append(line.substr(lineStart));
    return out;
}

std::size_t LongestLine(std::string_view text) {
    std::size_t longest = 0;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find("\r\n", start), text.size());
        longest = std::max(longest, end - start);
        start = end + 2;
    }
    return longest;
}

}  // namespace

std::string HeaderLine(std::string_view name, std::string_view value) {
    const std::string head = std::string(name) + ": ";
    if (IsPlainAscii(value)) {
        std::string folded = Fold(head + std::string(value), ' ', false);
        // A word too long for any line of the standard goes into encoded words instead.
        if (LongestLine(folded) <= kLongestLine) return folded;
    }
    return head + EncodedWords(value);
}

std::string AddressHeaderLine(std::string_view name, std::string_view addresses) {
    return Fold(std::string(name) + ": " + std::string(addresses), ',', true);
}

}  // namespace netcomp
