#include "common/text_decoding.h"

#include <cstdint>
#include <cstring>

namespace common {
namespace {

// 0x80 to 0x9F in Windows-1252; the five bytes the encoding leaves free keep their own code
// points. From 0xA0 on, each byte is the code point of its value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Windows1252(uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : static_cast<char16_t>(byte);
}

bool Continuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence that starts at p[i] (the table of the Unicode
// standard: no overlong forms, no surrogates, nothing above U+10FFFF), 0 when there is none.
// It agrees with ICU's U8_NEXT, by which the key order tells well-formed keys from others.
std::size_t SequenceLength(const uint8_t* p, std::size_t i, std::size_t n) {
    const uint8_t lead = p[i];
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (n - i < length) return 0;
    if (p[i + 1] < low || p[i + 1] > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (!Continuation(p[i + k])) return 0;
    }
    return length;
}

// Calls span(at, length) for each longest run of well-formed UTF-8 and stray(byte) for each
// byte that is not part of a well-formed sequence, in order.
template <typename Span, typename Stray>
void Walk(std::string_view bytes, Span span, Stray stray) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t spanStart = 0;
    std::size_t i = 0;
    while (i < n) {
        // Most text is plain ASCII: eight bytes at a time up to the first that is not.
        for (uint64_t word = 0; i + 8 <= n; i += 8) {
            std::memcpy(&word, p + i, sizeof word);
            if ((word & 0x8080808080808080ULL) != 0) break;
        }
        if (i >= n) break;
        const std::size_t length = SequenceLength(p, i, n);
        if (length != 0) {
            i += length;
            continue;
        }
        if (i > spanStart) span(spanStart, i - spanStart);
        stray(p[i]);
        spanStart = ++i;
    }
    if (n > spanStart) span(spanStart, n - spanStart);
}

}  // namespace

std::size_t Utf8SequenceLengthAt(std::string_view bytes, std::size_t at) {
    if (at >= bytes.size()) return 0;
    return SequenceLength(reinterpret_cast<const uint8_t*>(bytes.data()), at, bytes.size());
}

bool IsWellFormedUtf8(std::string_view bytes) {
    bool wellFormed = true;
    Walk(
        bytes, [](std::size_t, std::size_t) {}, [&wellFormed](uint8_t) { wellFormed = false; });
    return wellFormed;
}

QString TextFromBytes(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    // Decoded here rather than by QString::fromUtf8, which drops a byte-order mark at the
    // start of a run: a U+FEFF in the text is a character like any other.
    Walk(
        bytes,
        [&](std::size_t at, std::size_t length) {
            for (std::size_t i = at; i < at + length;) {
                const uint8_t lead = p[i];
                if (lead < 0x80) {
                    *out++ = lead;
                    ++i;
                    continue;
                }
                const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
                char32_t c = lead & (0x7F >> n);
                for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (p[i + k] & 0x3F);
                i += n;
                if (c >= 0x10000) {
                    *out++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                    *out++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
                } else {
                    *out++ = static_cast<char16_t>(c);
                }
            }
        },
        [&](uint8_t byte) { *out++ = Windows1252(byte); });
    // Never more code units than bytes: each byte gives at most one.
    text.truncate(out - reinterpret_cast<char16_t*>(text.data()));
    return text;
}

std::string Utf8FromBytes(std::string_view bytes) {
    if (IsWellFormedUtf8(bytes)) return std::string(bytes);
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 4);
    Walk(
        bytes, [&](std::size_t at, std::size_t length) { text.append(bytes.substr(at, length)); },
        [&](uint8_t byte) {
            const char16_t c = Windows1252(byte);
            if (c < 0x800) {
                text += static_cast<char>(0xC0 | (c >> 6));
            } else {
                text += static_cast<char>(0xE0 | (c >> 12));
                text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            }
            text += static_cast<char>(0x80 | (c & 0x3F));
        });
    return text;
}

std::size_t CharacterCount(std::string_view bytes) {
    std::size_t count = 0;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    Walk(
        bytes,
        [&](std::size_t at, std::size_t length) {
            // In well-formed UTF-8 each character has exactly one byte that does not continue
            // another.
            for (std::size_t k = at; k < at + length; ++k) count += !Continuation(p[k]);
        },
        [&](uint8_t) { ++count; });
    return count;
}

}  // namespace common
