// A large window over a data section for reading items front to back: each refill starts at
// the first item it serves, so a walk over items in the order they lie costs one file call
// per window rather than one per item.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace store {

// How many of an item's stored bytes a visit of its first maxBytes reads.
inline int64_t HeadLength(int32_t storedSize, std::size_t maxBytes) {
    return static_cast<int64_t>(
        std::min<uint64_t>(static_cast<uint64_t>(std::max<int32_t>(storedSize, 0)), maxBytes));
}

class SectionWindow {
  public:
    // The section's bytes [offset, offset + n), refilling the window through
    // read(offset, buffer, size) when it does not hold them. Nothing when they leave the
    // section or the read fails (a file cut short on disk).
    template <class Read>
    std::optional<std::string_view> Bytes(int64_t offset, int64_t n, int64_t sectionLength,
                                          Read&& read) {
        const auto held = static_cast<int64_t>(bytes_.size());
        if (offset < start_ || offset + n > start_ + held) {
            if (offset < 0 || n < 0 || offset + n > sectionLength) return std::nullopt;
            const int64_t size = std::min(std::max(kSize, n), sectionLength - offset);
            bytes_.resize(static_cast<std::size_t>(size));
            start_ = offset;
            if (!read(offset, bytes_.data(), bytes_.size())) {
                bytes_.clear();
                return std::nullopt;
            }
        }
        return std::string_view(bytes_).substr(static_cast<std::size_t>(offset - start_),
                                               static_cast<std::size_t>(n));
    }

  private:
    static constexpr int64_t kSize = 1 << 20;
    std::string bytes_;
    int64_t start_ = 0;
};

}  // namespace store
