// The password digests and the keystream cipher of database files that carry a password.
// They are kept only so that such files keep their format: the cipher is a plain linear
// congruential keystream and keeps nothing confidential.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/sha1.h"

namespace store {

// The 20-byte key that seeds the keystream: the digest of the password text. The bytes are
// wiped when the key goes out of scope.
class PasswordKey {
  public:
    explicit PasswordKey(const Sha1Digest& bytes) : bytes_(bytes) {}
    static PasswordKey OfPassword(std::string_view password);
    ~PasswordKey();
    PasswordKey(const PasswordKey&) = default;
    PasswordKey& operator=(const PasswordKey&) = default;

    const Sha1Digest& bytes() const { return bytes_; }

  private:
    Sha1Digest bytes_;
};

// The digest of a text's bytes (UTF-8, no terminator; nothing for an empty text).
Sha1Digest DigestOfText(std::string_view text);

// What a file header stores after "QPW": the digest of the key's 20 bytes, so the key itself
// never reaches the file.
Sha1Digest PasswordVerifier(std::string_view password);

// True when the password gives the verifier stored in a file header.
bool MatchesVerifier(std::string_view password, const Sha1Digest& stored);

// XORs n bytes in place with the keystream seeded by the key. The keystream starts afresh on
// every call, so a section must be passed chunk by chunk exactly as it was when written (see
// SectionChunkSize). Applying it twice with the same key and length restores the bytes.
void KeystreamXor(uint8_t* data, std::size_t size, const PasswordKey& key);

// The same for a piece of a chunk: XORs the n bytes that stand at `position` within a chunk of
// chunkLength bytes exactly as KeystreamXor over the whole chunk would, so that one item can
// be deciphered without reading the rest of its chunk.
void KeystreamXorAt(uint8_t* data, std::size_t size, const PasswordKey& key, std::size_t position,
                    std::size_t chunkLength);

// The two directions of a section copy; the cipher is its own inverse.
inline void EncipherBuffer(uint8_t* data, std::size_t size, const PasswordKey& key) {
    KeystreamXor(data, size, key);
}
inline void DecipherBuffer(uint8_t* data, std::size_t size, const PasswordKey& key) {
    KeystreamXor(data, size, key);
}

// The chunk length of a section copy: the section length clamped to 1024..524288 bytes.
// Chunk boundaries are part of an enciphered section's format, so enciphered sections are
// read and written with exactly this length, never with a smaller buffer.
int32_t SectionChunkSize(int64_t sectionLength);

}  // namespace store
