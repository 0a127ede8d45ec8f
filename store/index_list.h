// The in-memory index of an open database: keys with the place, size and flags of their
// stored contents.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "store/index_record.h"
#include "store/qdb_string_list.h"

namespace store {

// A key list that holds a TIndex per key, by value.
class TIndexList : public TKeyList<TIndex> {
  public:
    TIndexList() = default;
    int32_t AddIndex(std::string_view key, const TIndex& index) { return AddKey(key, index); }
    int32_t AddIndexMoved(std::string&& key, const TIndex& index) {
        return AddKeyMoved(std::move(key), index);
    }
    TIndex& Index(int32_t position) { return KeyObject(position); }
    const TIndex& Index(int32_t position) const { return KeyObject(position); }
    void DeleteIndex(int32_t position) { DeleteKey(position); }
    void EmptyAndClear() { ClearKeys(); }
};

}  // namespace store
