#include "organizer/search/word_finder.h"

#include <cstdint>
#include <cstring>

#include "common/ascii_case.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Letters A to Z folded to a to z, eight bytes at a time; every other byte stays as it is.
uint64_t FoldedEight(uint64_t x) {
    constexpr uint64_t kOnes = 0x0101010101010101;
    const uint64_t low7 = x & (0x7F * kOnes);
    const uint64_t aboveZ = low7 + (0x7F - 'Z') * kOnes;  // high bit set above 'Z'
    const uint64_t fromA = low7 + (0x80 - 'A') * kOnes;   // high bit set from 'A' on
    const uint64_t upper = (fromA ^ aboveZ) & ~x & (0x80 * kOnes);
    return x | (upper >> 2);  // 0x80 >> 2 is 'a' - 'A'
}

unsigned char CaseMask(unsigned char folded, bool matchCase) {
    return !matchCase && folded >= 'a' && folded <= 'z' ? 0x20 : 0;
}

}  // namespace

WordFinder::WordFinder(std::string_view word, bool matchCase) : word_(word), matchCase_(matchCase) {
    if (!matchCase_) word_ = common::AsciiLowered(std::move(word_));
    if (word_.empty()) return;
    first_ = static_cast<unsigned char>(word_.front());
    last_ = static_cast<unsigned char>(word_.back());
    firstMask_ = CaseMask(first_, matchCase_);
    lastMask_ = CaseMask(last_, matchCase_);
}

bool WordFinder::InnerMatches(const char* at) const {
    const std::size_t m = word_.size();
    if (m <= 2) return true;
    const char* word = word_.data();
    if (matchCase_) return std::memcmp(at + 1, word + 1, m - 2) == 0;
    std::size_t i = 1;
    for (; i + 8 <= m - 1; i += 8) {
        uint64_t text;
        uint64_t wanted;
        std::memcpy(&text, at + i, 8);
        std::memcpy(&wanted, word + i, 8);
        if (FoldedEight(text) != wanted) return false;
    }
    for (; i < m - 1; ++i) {
        if (common::AsciiLower(at[i]) != word[i]) return false;
    }
    return true;
}

bool WordFinder::OccursIn(std::string_view text) const {
    const std::size_t m = word_.size();
    if (m == 0) return true;
    if (text.size() < m) return false;
    const char* p = text.data();
    const std::size_t lastStart = text.size() - m;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen starts at a time: the word's first and last bytes filter the candidates, which
    // are few in ordinary text, and only those are compared in full. Four blocks are tested
    // together, since most hold no candidate at all.
    const __m128i first = _mm_set1_epi8(static_cast<char>(first_));
    const __m128i firstMask = _mm_set1_epi8(static_cast<char>(firstMask_));
    const __m128i last = _mm_set1_epi8(static_cast<char>(last_));
    const __m128i lastMask = _mm_set1_epi8(static_cast<char>(lastMask_));
    auto candidates = [&](std::size_t at) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + m - 1));
        return _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, firstMask), first),
                             _mm_cmpeq_epi8(_mm_or_si128(b, lastMask), last));
    };
    auto matchAmong = [&](std::size_t at, __m128i found) {
        for (auto bits = static_cast<unsigned>(_mm_movemask_epi8(found)); bits != 0;
             bits &= bits - 1) {
            if (InnerMatches(p + at + static_cast<std::size_t>(__builtin_ctz(bits)))) return true;
        }
        return false;
    };
    for (; i + 63 <= lastStart; i += 64) {
        const __m128i c0 = candidates(i);
        const __m128i c1 = candidates(i + 16);
        const __m128i c2 = candidates(i + 32);
        const __m128i c3 = candidates(i + 48);
        const __m128i any = _mm_or_si128(_mm_or_si128(c0, c1), _mm_or_si128(c2, c3));
        if (_mm_movemask_epi8(any) == 0) continue;
        if (matchAmong(i, c0) || matchAmong(i + 16, c1) || matchAmong(i + 32, c2) ||
            matchAmong(i + 48, c3)) {
            return true;
        }
    }
    for (; i + 15 <= lastStart; i += 16) {
        if (matchAmong(i, candidates(i))) return true;
    }
#endif
    for (; i <= lastStart; ++i) {
        if ((static_cast<unsigned char>(p[i]) | firstMask_) == first_ &&
            (static_cast<unsigned char>(p[i + m - 1]) | lastMask_) == last_ &&
            InnerMatches(p + i)) {
            return true;
        }
    }
    return false;
}
