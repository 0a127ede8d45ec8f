// One section of a QDB file read where it lies in the file: any byte range of it, deciphered
// chunk by chunk as the writer enciphered it, without copying the section anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "store/file_access.h"
#include "store/qdb_password.h"

namespace store {

class StoredSection {
  public:
    // start: the section's first byte in the file; key: the file's password key, if any.
    // The file must outlive the section.
    StoredSection(File& file, int64_t start, int64_t length, std::optional<PasswordKey> key);

    int64_t Start() const { return start_; }
    int64_t Length() const { return length_; }
    // Reads n bytes at offset (from the section's start) into buffer, in clear. False when the
    // range leaves the section or the file ends first (a file cut short on disk); throws
    // FileSystemError when a read fails.
    bool ReadAt(int64_t offset, void* buffer, std::size_t n);
    // The same straight from the file, without the block of the last read: safe to call from
    // several threads at once, as the file's ReadAt is.
    bool ReadAtShared(int64_t offset, void* buffer, std::size_t n) const;

  private:
    // Reads the file's bytes [at, at + n) in clear text of the file (still enciphered).
    bool ReadRaw(int64_t at, void* buffer, std::size_t n);
    // Deciphers n bytes read at offset, when the file is protected.
    void Decipher(int64_t offset, void* buffer, std::size_t n) const;

    File& file_;
    int64_t start_;
    int64_t length_;
    int64_t chunk_;
    std::optional<PasswordKey> key_;
    // The last block read from the file: a walk over the items in the order they lie costs
    // one file call per block rather than one per item.
    std::vector<char> block_;
    int64_t blockStart_ = -1;  // file offset of block_[0]; -1 while nothing is held
    int64_t lastEnd_ = -1;     // file offset after the last read
};

}  // namespace store
