/*
 * Owns the heap-allocated index records behind the keys, freeing each one when its key is deleted
 * or the list is destroyed.
 */
#include "store/index_list.h"

#include <memory>

namespace store {

TIndexList::~TIndexList() {
    EmptyAndClear();
}

int32_t TIndexList::AddIndex(std::string_view key, TIndex* index) {
    // Frees the record if AddKey throws.
    std::unique_ptr<TIndex> owned(index);
    const int32_t position = AddKey(key, owned.get());
    owned.release();
    return position;
}

void TIndexList::DeleteIndex(int32_t position) {
    auto* index = Index(position);
    DeleteKey(position);
    delete index;
}

void TIndexList::EmptyAndClear() {
    for (int32_t i = KeyCount() - 1; i >= 0; --i) DeleteIndex(i);
}

}  // namespace store
