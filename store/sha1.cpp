/*
 * Computes SHA-1 over input that arrives in pieces of any size. Update gathers bytes into 64-byte
 * blocks and ProcessBlock folds each into the five state words, while a partial block waits in the
 * buffer. Final feeds the padding through Update as well, so the last bytes take the same path,
 * then leaves the object ready for a new message.
 */
#include "store/sha1.h"

#include <algorithm>
#include <cstring>

#include "store/secure_wipe.h"

namespace store {
namespace {

// n must be 1 to 31: with 0 the right shift would be by 32, which is undefined.
uint32_t Rotl(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

uint32_t LoadBigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

Sha1::~Sha1() {
    SecureWipe(state_.data(), sizeof state_);
    SecureWipe(buffer_.data(), buffer_.size());
}

void Sha1::Reset() {
    state_ = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    buffered_ = 0;
    totalBytes_ = 0;
}

void Sha1::ProcessBlock(const uint8_t* block) {
    uint32_t w[80];
    for (int t = 0; t < 16; ++t) w[t] = LoadBigEndian(block + 4 * t);
    for (int t = 16; t < 80; ++t) w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const uint32_t temp = Rotl(a, 5) + f + e + k + w[t];
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = temp;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
    // The schedule starts with the message block itself, so it is wiped like the state.
    SecureWipe(w, sizeof w);
}

void Sha1::Update(const void* data, std::size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    totalBytes_ += size;
    if (buffered_ > 0) {
        const std::size_t take = std::min(size, buffer_.size() - buffered_);
        std::memcpy(buffer_.data() + buffered_, p, take);
        buffered_ += take;
        p += take;
        size -= take;
        // Still short of a block: going on would reset buffered_ and lose the bytes held so far.
        // With 60 held and 100 given, 4 complete the block, 64 are processed straight from the
        // input and 32 are kept.
        if (buffered_ < buffer_.size()) return;
        ProcessBlock(buffer_.data());
        buffered_ = 0;
    }
    for (; size >= buffer_.size(); p += buffer_.size(), size -= buffer_.size()) ProcessBlock(p);
    if (size > 0) std::memcpy(buffer_.data(), p, size);
    buffered_ = size;
}

Sha1Digest Sha1::Final() {
    // Taken before the padding goes through Update, which adds to totalBytes_.
    const uint64_t bitLength = totalBytes_ * 8;
    // Padding: one 1 bit, zeros up to 56 bytes mod 64, then the 64-bit big-endian bit count.
    uint8_t tail[72] = {0x80};
    // With 55 bytes held, 1 byte of padding and the 8-byte count fill the block; with 56 the count
    // no longer fits, so 64 bytes of padding run into a second block. That case needs all 72 bytes
    // of tail.
    const std::size_t padLength = (buffered_ < 56 ? 56 : 120) - buffered_;
    for (int i = 0; i < 8; ++i)
        tail[padLength + i] = static_cast<uint8_t>(bitLength >> (56 - 8 * i));
    Update(tail, padLength + 8);

    Sha1Digest digest;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<uint8_t>(state_[i] >> (24 - 8 * j));
    SecureWipe(state_.data(), sizeof state_);
    SecureWipe(buffer_.data(), buffer_.size());
    Reset();
    return digest;
}

Sha1Digest Sha1Of(std::string_view bytes) {
    Sha1 sha;
    sha.Update(bytes);
    return sha.Final();
}

}  // namespace store
