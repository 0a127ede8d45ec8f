/*
 * Codes contents into independent blocks and decodes them again. CompressStream passes each slice
 * to CompressBlock and writes the returned length ahead of the result; ExpandStream walks those
 * lengths and hands each block to ExpandBlock. A coded block is a flag byte, then groups of a
 * 16-bit control word and up to 16 items, where a control bit of 1 marks a back-reference or run
 * and 0 a literal byte. Nothing carries over between blocks, and coder and decoder must agree on
 * the limits below.
 */
#include "store/compression.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

namespace store {
namespace {

constexpr std::size_t kHashSize = 4096;
// The distance takes 12 bits of a two-byte item and the length less 3 takes the other four, hence
// the limits of 4095 and 18.
constexpr std::size_t kMaxDistance = 4095;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 18;
constexpr std::size_t kMinRun = 16;
// The cap keeps the run length less 16 at 4079 (0x0FEF) or below, so the upper four bits of the
// item's second byte stay zero and the decoder sees distance 0, its mark of a run.
constexpr std::size_t kMaxRun = 4095;
constexpr unsigned kItemsPerGroup = 16;  // one control bit each

// Block positions of earlier three-byte prefixes, -1 for none. Positions fit in 16 bits
// because a block is at most 32768 bytes long.
using HashTable = std::array<int16_t, kHashSize>;

struct Match {
    std::size_t position = 0;
    std::size_t length = 0;
};

// Greedy: the one candidate in the prefix's bucket is taken or left, never searched further,
// which keeps coding to a few operations per byte. The current position always replaces the
// bucket's entry.
bool FindMatch(std::span<const uint8_t> in, std::size_t x, HashTable& table, Match& match) {
    const std::size_t n = in.size();
    if (n - x < kMinMatch) return false;
    const uint32_t mixed = ((uint32_t{in[x]} * 16u ^ in[x + 1]) * 16u ^ in[x + 2]) * 40543u;
    const std::size_t h = (mixed >> 4) & 0xFFFu;
    const int16_t candidate = table[h];
    table[h] = static_cast<int16_t>(x);
    if (candidate < 0) return false;
    const auto p = static_cast<std::size_t>(candidate);
    // CompressBlock looks up a position at most once, so x - p is at least 1 and a back-reference
    // cannot be mistaken for a run.
    if (x - p > kMaxDistance) return false;
    std::size_t m = 0;
    while (m < kMaxMatch && x + m < n && in[p + m] == in[x + m]) ++m;
    // Different prefixes can share a bucket, so only the byte comparison proves a match.
    if (m < kMinMatch) return false;
    match = {p, m};
    return true;
}

void PutBigEndian16(uint8_t* p, unsigned value) {
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value);
}

[[noreturn]] void Damaged(const char* detail) {
    throw CorruptDataError(detail);
}

}  // namespace

std::size_t CompressBlock(std::span<const uint8_t> in, std::span<uint8_t, kBlockOutputSize> out) {
    const std::size_t n = in.size();
    // Block positions live in 16 bits; longer input is a caller's mistake.
    if (n > kCompressionBlockSize) throw std::length_error("CompressBlock: input too long");
    HashTable table;
    table.fill(-1);
    out[0] = kCodedBlock;
    std::size_t z = 1;  // where the current group's control word goes
    std::size_t y = 3;  // next output byte
    std::size_t x = 0;  // next input byte
    unsigned items = 0;
    unsigned control = 0;
    // Coding stops as soon as the output outgrows the input, since the block is then stored
    // as it is; each step writes at most 6 bytes, which kBlockOutputSize allows for.
    while (x < n && y <= n) {
        // The next control word is reserved only when another item follows; ExpandBlock would
        // refuse a block that ends in an empty one.
        if (items == kItemsPerGroup) {
            PutBigEndian16(&out[z], control);
            z = y;
            y += 2;
            items = 0;
            control = 0;
        }
        std::size_t run = 1;
        while (x + run < n && in[x + run] == in[x] && run < kMaxRun) ++run;
        Match match;
        if (run >= kMinRun) {
            // A run of 300 gives count 284 (0x011C), written as 0, 1, 0x1C and then the repeated
            // byte.
            const std::size_t count = run - kMinRun;
            out[y] = 0;
            out[y + 1] = static_cast<uint8_t>(count >> 8);
            out[y + 2] = static_cast<uint8_t>(count);
            out[y + 3] = in[x];
            y += 4;
            x += run;
            control = control << 1 | 1u;
        } else if (FindMatch(in, x, table, match)) {
            // Distance 100 and length 5 give 100 * 16 + 2 = 1602, the bytes 0x06 0x42.
            PutBigEndian16(&out[y],
                           static_cast<unsigned>((x - match.position) * 16 + match.length - 3));
            y += 2;
            x += match.length;
            control = control << 1 | 1u;
        } else {
            out[y++] = in[x++];
            control <<= 1;
        }
        ++items;
    }
    // The decoder takes control bits from the top, so a partly filled group is moved up: five
    // items shift by 11.
    PutBigEndian16(&out[z], (control << (16 - items)) & 0xFFFFu);
    // Leaving the loop with input left over implies y > n, so a coding that was cut short is
    // stored instead.
    if (y > n) {
        out[0] = kStoredBlock;
        std::memcpy(&out[1], in.data(), n);
        return n + 1;
    }
    return y;
}

// Each item's input is checked before it is read and the room left before it is written; produced
// never exceeds out.size(), so the subtractions cannot wrap.
std::size_t ExpandBlock(std::span<const uint8_t> b, std::span<uint8_t, kCompressionBlockSize> out) {
    const std::size_t length = b.size();
    if (length < 2) return 0;
    if (b[0] == kStoredBlock) {
        if (length - 1 > out.size()) Damaged("stored block longer than a block");
        std::memcpy(out.data(), &b[1], length - 1);
        return length - 1;
    }
    if (length < 3) Damaged("control word cut off");
    unsigned control = unsigned{b[1]} << 8 | b[2];
    std::size_t i = 3;
    unsigned bits = 16;
    std::size_t produced = 0;
    while (i < length) {
        // Refilled at the start of an item, not after the sixteenth, since a block may end exactly
        // there.
        if (bits == 0) {
            if (length - i < 3) Damaged("control word without items");
            control = unsigned{b[i]} << 8 | b[i + 1];
            i += 2;
            bits = 16;
        }
        if (control & 0x8000u) {
            if (length - i < 2) Damaged("code item cut off");
            const std::size_t distance = std::size_t{b[i]} << 4 | b[i + 1] >> 4;
            if (distance == 0) {
                if (length - i < 4) Damaged("run item cut off");
                // Distance 0 means the upper half of b[i + 1] is zero, so count is at most 4095 +
                // 16 = 4111.
                const std::size_t count = (std::size_t{b[i + 1]} << 8 | b[i + 2]) + kMinRun;
                if (count > out.size() - produced) Damaged("run past the end of the block");
                std::memset(&out[produced], b[i + 3], count);
                produced += count;
                i += 4;
            } else {
                const std::size_t count = (b[i + 1] & 15u) + kMinMatch;
                if (distance > produced) Damaged("copy from before the start");
                if (count > out.size() - produced) Damaged("copy past the end of the block");
                // Byte by byte: a copy may overlap the bytes it produces.
                for (std::size_t k = 0; k < count; ++k, ++produced)
                    out[produced] = out[produced - distance];
                i += 2;
            }
        } else {
            if (produced == out.size()) Damaged("literal past the end of the block");
            out[produced++] = b[i++];
        }
        control = (control << 1) & 0xFFFFu;
        --bits;
    }
    return produced;
}

std::string CompressStream(std::string_view contents) {
    try {
        const auto* in = reinterpret_cast<const uint8_t*>(contents.data());
        const std::size_t blocks =
            (contents.size() + kCompressionBlockSize - 1) / kCompressionBlockSize;
        std::string stored;
        // The worst case per block is two length bytes and one flag byte on top of the contents,
        // so the appends below never reallocate.
        stored.reserve(contents.size() + 3 * blocks);
        auto block = std::make_unique<std::array<uint8_t, kBlockOutputSize>>();
        for (std::size_t at = 0; at < contents.size(); at += kCompressionBlockSize) {
            const std::size_t n = std::min(kCompressionBlockSize, contents.size() - at);
            const std::size_t length = CompressBlock({in + at, n}, *block);
            // The length is at most 32769 and fits two bytes; the low byte goes first, unlike the
            // big-endian words inside a block.
            stored.push_back(static_cast<char>(length & 0xFF));
            stored.push_back(static_cast<char>(length >> 8));
            stored.append(reinterpret_cast<const char*>(block->data()), length);
        }
        return stored;
    } catch (const std::bad_alloc&) {
        throw EQDBNoCompress(msg::kNoMemory);
    }
}

// Damage in a later block discards what was already decoded, since the exception leaves before
// contents is returned.
std::string ExpandStream(std::string_view stored) {
    try {
        const auto* in = reinterpret_cast<const uint8_t*>(stored.data());
        auto block = std::make_unique<std::array<uint8_t, kCompressionBlockSize>>();
        std::string contents;
        std::size_t at = 0;
        while (at < stored.size()) {
            if (stored.size() - at < 2) Damaged("block length cut off");
            const std::size_t length = std::size_t{in[at]} | std::size_t{in[at + 1]} << 8;
            at += 2;
            if (length > kMaxBlockLength) Damaged("block longer than any block");
            if (length > stored.size() - at) Damaged("block cut off");
            const std::size_t n = ExpandBlock({in + at, length}, *block);
            contents.append(reinterpret_cast<const char*>(block->data()), n);
            at += length;
        }
        return contents;
    } catch (const std::bad_alloc&) {
        throw EQDBNoCompress(msg::kNoMemory);
    }
}

}  // namespace store
