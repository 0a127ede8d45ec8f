// Reads a QDB file's index section where it lies in the file, through one buffer: the
// counterpart of IndexSectionWriter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/qdb_stored_section.h"

namespace store {

class IndexSectionReader {
  public:
    explicit IndexSectionReader(StoredSection& section);
    // False at the end of the section (value unchanged).
    bool ReadInt32(int32_t& value);
    // A key up to its NUL, cut to 255 bytes on a character boundary. False when the section
    // ends before the NUL.
    bool ReadText(std::string& text);

  private:
    bool Refill();

    StoredSection& section_;
    int64_t next_ = 0;  // section offset of the byte after the buffer's end
    std::vector<char> buffer_;
    std::size_t cursor_ = 0;
    std::size_t valid_ = 0;
};

}  // namespace store
