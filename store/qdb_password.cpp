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
    const uint8_t* k = key.bytes().data();
    uint32_t s = LoadLittleEndian(k) ^ LoadLittleEndian(k + 4) ^ LoadLittleEndian(k + 8) ^
                 LoadLittleEndian(k + 12) ^ LoadLittleEndian(k + 16);
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        s = NextState(s);
        // Whole groups take all 32 bits of the state, little-endian.
        for (int b = 0; b < 4; ++b) data[i + b] ^= static_cast<uint8_t>(s >> (8 * b));
    }
    // The tail takes only the low byte of one state per byte.
    for (; i < size; ++i) {
        s = NextState(s);
        data[i] ^= static_cast<uint8_t>(s);
    }
    SecureWipe(&s, sizeof s);
}

int32_t SectionChunkSize(int64_t sectionLength) {
    return static_cast<int32_t>(std::clamp<int64_t>(sectionLength, kMinChunk, kMaxChunk));
}

}  // namespace store
