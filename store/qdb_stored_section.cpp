#include "store/qdb_stored_section.h"

#include <algorithm>
#include <cstring>

namespace store {

namespace {

// Small enough that reading one item at random costs little more than the item itself.
constexpr std::size_t kBlockSize = 64 * 1024;

}  // namespace

StoredSection::StoredSection(File& file, int64_t start, int64_t length,
                             std::optional<PasswordKey> key)
    : file_(file),
      start_(start),
      length_(length),
      chunk_(SectionChunkSize(length)),
      key_(std::move(key)) {}

bool StoredSection::ReadAt(int64_t offset, void* buffer, std::size_t n) {
    if (offset < 0 || offset + static_cast<int64_t>(n) > length_) return false;
    if (n == 0) return true;
    if (!ReadRaw(start_ + offset, buffer, n)) return false;
    Decipher(offset, buffer, n);
    return true;
}

bool StoredSection::ReadAtShared(int64_t offset, void* buffer, std::size_t n) const {
    if (offset < 0 || offset + static_cast<int64_t>(n) > length_) return false;
    if (n == 0) return true;
    if (file_.ReadAt(start_ + offset, buffer, n) != n) return false;
    Decipher(offset, buffer, n);
    return true;
}

void StoredSection::Decipher(int64_t offset, void* buffer, std::size_t n) const {
    if (!key_) return;
    // The keystream restarts at every chunk boundary of the section.
    auto* bytes = static_cast<uint8_t*>(buffer);
    for (int64_t at = offset, end = offset + static_cast<int64_t>(n); at < end;) {
        const int64_t chunkStart = at / chunk_ * chunk_;
        const int64_t chunkLength = std::min(chunk_, length_ - chunkStart);
        const int64_t pieceEnd = std::min(end, chunkStart + chunkLength);
        KeystreamXorAt(bytes + (at - offset), static_cast<std::size_t>(pieceEnd - at), *key_,
                       static_cast<std::size_t>(at - chunkStart),
                       static_cast<std::size_t>(chunkLength));
        at = pieceEnd;
    }
}

bool StoredSection::ReadRaw(int64_t at, void* buffer, std::size_t n) {
    const auto held = static_cast<int64_t>(block_.size());
    const int64_t end = at + static_cast<int64_t>(n);
    if (blockStart_ < 0 || at < blockStart_ || end > blockStart_ + held) {
        // A read that does not go on from the last one, or a large one, goes straight into the
        // caller's buffer: reading one item at random costs no more than the item.
        const bool followsLast = at == lastEnd_;
        lastEnd_ = end;
        if (!followsLast || n >= kBlockSize / 2) return file_.ReadAt(at, buffer, n) == n;
        block_.resize(kBlockSize);
        const std::size_t got = file_.ReadAt(at, block_.data(), block_.size());
        block_.resize(got);  // fewer at the end of the file, or in a file cut short
        blockStart_ = at;
        if (got < n) return false;
    }
    std::memcpy(buffer, block_.data() + (at - blockStart_), n);
    lastEnd_ = end;
    return true;
}

}  // namespace store
