#include "store/qdb_index_reader.h"

#include <algorithm>
#include <cstring>

#include "store/qdb_format.h"
#include "store/utf8.h"

namespace store {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// Only the first bytes of an overlong key are kept (a few past the limit, so that the cut can
// find a character boundary); the rest is passed over.
constexpr std::size_t kKept = qdbformat::kMaxKeyBytes + 4;

}  // namespace

IndexSectionReader::IndexSectionReader(StoredSection& section)
    : section_(section),
      buffer_(static_cast<std::size_t>(std::min<int64_t>(section.Length(), kBufferSize))) {}

// Moves the unread bytes to the front and fills the rest; false when nothing more came.
bool IndexSectionReader::Refill() {
    const std::size_t left = valid_ - cursor_;
    std::memmove(buffer_.data(), buffer_.data() + cursor_, left);
    cursor_ = 0;
    valid_ = left;
    const auto take = static_cast<std::size_t>(
        std::min<int64_t>(static_cast<int64_t>(buffer_.size() - left), section_.Length() - next_));
    if (take == 0) return false;
    if (!section_.ReadAt(next_, buffer_.data() + left, take)) return false;
    next_ += static_cast<int64_t>(take);
    valid_ += take;
    return true;
}

bool IndexSectionReader::ReadInt32(int32_t& value) {
    while (valid_ - cursor_ < 4) {
        if (!Refill()) return false;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(buffer_.data() + cursor_);
    value = static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                                 uint32_t{b[3]} << 24);
    cursor_ += 4;
    return true;
}

bool IndexSectionReader::ReadText(std::string& text) {
    // The key is taken straight into text: one allocation for a key of the usual length.
    text.clear();
    for (;;) {
        const char* start = buffer_.data() + cursor_;
        const std::size_t available = valid_ - cursor_;
        const auto* nul = static_cast<const char*>(std::memchr(start, 0, available));
        const std::size_t n = nul != nullptr ? static_cast<std::size_t>(nul - start) : available;
        text.append(start, std::min(n, kKept - std::min(text.size(), kKept)));
        if (nul != nullptr) {
            cursor_ += n + 1;
            break;
        }
        cursor_ = valid_;
        if (!Refill()) return false;
    }
    text.resize(CutUtf8Length(text, qdbformat::kMaxKeyBytes));
    return true;
}

}  // namespace store
