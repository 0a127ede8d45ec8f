#include "store/qdb_password.h"

#include <algorithm>

#include "store/chunk_buffer.h"
#include "store/secure_wipe.h"

namespace store {
namespace {

// The generator of the keystream: multiplier and increment of the well-known 32-bit linear
// congruential generator; the modulus 2^32 is the wrap of uint32_t.
uint32_t NextState(uint32_t s) {
    return s * 1664525u + 1013904223u;
}

// The state after n steps, in O(log n): the steps compose to x -> a x + c, squared up.
uint32_t SkipStates(uint32_t s, std::size_t n) {
    uint32_t a = 1664525u, c = 1013904223u;  // one step
    uint32_t accA = 1, accC = 0;             // no step
    for (; n > 0; n >>= 1) {
        if (n & 1) {
            accA = a * accA;
            accC = a * accC + c;
        }
        c = a * c + c;
        a = a * a;
    }
    return accA * s + accC;
}

uint32_t LoadLittleEndian(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

}  // namespace

PasswordKey PasswordKey::OfPassword(std::string_view password) {
    Sha1Digest digest = DigestOfText(password);
    PasswordKey key(digest);
    SecureWipe(digest.data(), digest.size());
    return key;
}

PasswordKey::~PasswordKey() {
    SecureWipe(bytes_.data(), bytes_.size());
}

Sha1Digest DigestOfText(std::string_view text) {
    return Sha1Of(text);
}

Sha1Digest PasswordVerifier(std::string_view password) {
    const PasswordKey key = PasswordKey::OfPassword(password);
    return Sha1Of(
        std::string_view(reinterpret_cast<const char*>(key.bytes().data()), key.bytes().size()));
}

bool MatchesVerifier(std::string_view password, const Sha1Digest& stored) {
    const Sha1Digest computed = PasswordVerifier(password);
    uint8_t difference = 0;
    for (std::size_t i = 0; i < computed.size(); ++i) difference |= computed[i] ^ stored[i];
    return difference == 0;
}

void KeystreamXor(uint8_t* data, std::size_t size, const PasswordKey& key) {
    KeystreamXorAt(data, size, key, 0, size);
}

void KeystreamXorAt(uint8_t* data, std::size_t size, const PasswordKey& key, std::size_t position,
                    std::size_t chunkLength) {
    const uint8_t* k = key.bytes().data();
    uint32_t s = LoadLittleEndian(k) ^ LoadLittleEndian(k + 4) ^ LoadLittleEndian(k + 8) ^
                 LoadLittleEndian(k + 12) ^ LoadLittleEndian(k + 16);
    // Whole groups of four take all 32 bits of one state, little-endian; the tail after the
    // last whole group takes only the low byte of one state per byte.
    const std::size_t groupsEnd = chunkLength / 4 * 4;
    std::size_t at = position;
    const std::size_t end = position + size;
    // The state before the byte at `at`: one step per group passed, then one per tail byte.
    s = SkipStates(s, at < groupsEnd ? at / 4 : groupsEnd / 4 + (at - groupsEnd));
    if (at < groupsEnd && at % 4 != 0) {
        s = NextState(s);
        for (; at % 4 != 0 && at < end; ++at) *data++ ^= static_cast<uint8_t>(s >> (8 * (at % 4)));
    }
    for (; at + 4 <= std::min(end, groupsEnd); at += 4, data += 4) {
        s = NextState(s);
        for (int b = 0; b < 4; ++b) data[b] ^= static_cast<uint8_t>(s >> (8 * b));
    }
    if (at < groupsEnd && at < end) {  // the piece ends inside a group
        s = NextState(s);
        for (int b = 0; at < end; ++at, ++b) *data++ ^= static_cast<uint8_t>(s >> (8 * b));
    }
    for (; at < end; ++at) {
        s = NextState(s);
        *data++ ^= static_cast<uint8_t>(s);
    }
    SecureWipe(&s, sizeof s);
}

int32_t SectionChunkSize(int64_t sectionLength) {
    return static_cast<int32_t>(std::clamp<int64_t>(sectionLength, kMinChunk, kMaxChunk));
}

}  // namespace store
