/*
 * Packs integers and NUL-ended texts into one buffer, which passes through the optional transform
 * to the file whenever it fills. Chunks thus end at fixed byte counts, even inside a field. Finish
 * must come last, as only it sends a partly filled chunk.
 */
#include "store/qdb_index_writer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace store {

IndexSectionWriter::IndexSectionWriter(File& out, int64_t length, ChunkTransform transform)
    : out_(out),
      length_(length),
      transform_(std::move(transform)),
      buffer_(SectionBuffer(length, static_cast<bool>(transform_))) {}

void IndexSectionWriter::WriteInt32(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    // Lowest byte first, as ReadInt32 expects: 258 becomes 2, 1, 0, 0.
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    Put(b, 4);
}

void IndexSectionWriter::WriteText(const std::string& text) {
    Put(text.data(), text.size());
    Put("", 1);
}

void IndexSectionWriter::Put(const char* bytes, std::size_t n) {
    const auto capacity = static_cast<std::size_t>(buffer_.size);
    while (n > 0) {
        const std::size_t take = std::min(n, capacity - used_);
        std::memcpy(buffer_.data.get() + used_, bytes, take);
        used_ += take;
        bytes += take;
        n -= take;
        // Flushing as soon as the buffer is full leaves room for the next pass.
        if (used_ == capacity) Flush();
    }
}

void IndexSectionWriter::Flush() {
    if (used_ == 0) return;
    if (transform_) transform_(buffer_.data.get(), used_);
    out_.Write(buffer_.data.get(), used_);
    written_ += static_cast<int64_t>(used_);
    used_ = 0;
}

void IndexSectionWriter::Finish() {
    Flush();
    // By now the bytes are already written; the throw does not take them back.
    if (written_ != length_) throw std::logic_error("index section length mismatch");
}

}  // namespace store
