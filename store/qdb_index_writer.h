// Writes a QDB file's index section straight into the file being packed, through one chunk
// buffer, cut into chunks exactly as a section copy cuts them.
#pragma once

#include <cstdint>
#include <string>

#include "store/chunk_buffer.h"
#include "store/file_access.h"
#include "store/qdb_section_copy.h"

namespace store {

class IndexSectionWriter {
  public:
    // length: the whole section's length, which sets the chunk size (1024..524288 bytes).
    IndexSectionWriter(File& out, int64_t length, ChunkTransform transform = {});
    void WriteInt32(int32_t value);
    void WriteText(const std::string& text);  // the bytes and a NUL
    // Writes what is buffered; throws when the bytes written differ from the length.
    void Finish();

  private:
    void Put(const char* bytes, std::size_t n);
    void Flush();

    File& out_;
    int64_t length_;
    int64_t written_ = 0;
    ChunkTransform transform_;
    ChunkBuffer buffer_;
    std::size_t used_ = 0;
};

}  // namespace store
