// The SHA-1 message digest (FIPS 180-1), used for the password verifier and the cipher key of
// database files. It exists for compatibility with the file format, not as a modern hash.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace store {

using Sha1Digest = std::array<uint8_t, 20>;

// An incremental digest: Update any number of times, then Final.
class Sha1 {
  public:
    Sha1() { Reset(); }
    ~Sha1();  // wipes the state, which may hold key material
    Sha1(const Sha1&) = delete;
    Sha1& operator=(const Sha1&) = delete;

    void Update(const void* data, std::size_t size);
    void Update(std::string_view text) { Update(text.data(), text.size()); }
    // The digest of every byte given since construction or the last Final; the state is then
    // wiped and the object starts a new message.
    Sha1Digest Final();

  private:
    void Reset();
    void ProcessBlock(const uint8_t* block);

    std::array<uint32_t, 5> state_{};
    std::array<uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    uint64_t totalBytes_ = 0;
};

// One-shot digest of a byte string.
Sha1Digest Sha1Of(std::string_view bytes);

}  // namespace store
