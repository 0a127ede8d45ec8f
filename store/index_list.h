// The in-memory index of an open database: keys with the place, size and flags of their
// stored contents.
#pragma once

#include <cstdint>

#include "store/qdb_string_list.h"

namespace store {

// Flag bits of an index entry.
inline constexpr int32_t kFlagSetting = 1;
inline constexpr int32_t kFlagCompressed = 2;

struct TIndex {
    int32_t Offset = 0;
    int32_t Size = 0;
    int32_t Flags = 0;
};

// A key list that owns a TIndex per key.
class TIndexList : public TQDBStringList {
  public:
    TIndexList() = default;
    ~TIndexList();
    // Takes ownership of index (also when AddKey raises: it is then freed).
    int32_t AddIndex(std::string_view key, TIndex* index);
    TIndex* Index(int32_t position) const { return static_cast<TIndex*>(KeyObject(position)); }
    // Frees the TIndex of the entry and deletes the entry.
    void DeleteIndex(int32_t position);
    // From the last entry to the first, frees each TIndex and deletes the entry.
    void EmptyAndClear();
};

}  // namespace store
