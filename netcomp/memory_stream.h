// A stream of bytes in memory with a position, as a socket reads its answer into.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace netcomp {

class MemoryStream {
  public:
    // Writes at the position, overwriting or extending, and moves the position past the bytes.
    void Write(const char* data, std::size_t length) {
        if (position_ > data_.size()) data_.resize(position_);
        const std::size_t overlap = std::min(length, data_.size() - position_);
        data_.replace(position_, overlap, data, length);
        position_ += length;
    }
    void Clear() {
        data_.clear();
        position_ = 0;
    }
    std::size_t Position() const { return position_; }
    void SetPosition(std::size_t position) { position_ = position; }
    std::size_t Size() const { return data_.size(); }
    std::string_view Data() const { return data_; }

  private:
    std::string data_;
    std::size_t position_ = 0;
};

}  // namespace netcomp
