// A list of keys in key order when sorted, each carrying an object: the key list of the index
// holds its index records by value, the plain list an object pointer it does not own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/index_record.h"
#include "store/qdb_list.h"

namespace store {

// How keys compare: the locale's collation (case-sensitive or not), or plain bytes.
enum class KeyComparison { kLocale, kBytes };

template <class Object>
class TKeyList {
  public:
    using Comparison = KeyComparison;

    explicit TKeyList(Comparison comparison = Comparison::kLocale);
    ~TKeyList();
    TKeyList(const TKeyList&) = delete;
    TKeyList& operator=(const TKeyList&) = delete;

    // Sorted: inserts in key order, raising EQDBListError "Duplicate keys are not allowed"
    // for a key already held. Unsorted: appends. Returns the position.
    int32_t AddKey(std::string_view key, Object object);
    // The same, taking the key's text over rather than copying it.
    int32_t AddKeyMoved(std::string&& key, Object object);
    // Binary search; position is the equal key's or where the key would be inserted.
    bool FindKey(std::string_view key, int32_t& position) const;
    // A pointer object is not freed.
    void DeleteKey(int32_t position);
    void ClearKeys();
    const std::string& KeyText(int32_t position) const;
    int32_t KeyCount() const { return entries_.Count(); }
    Object& KeyObject(int32_t position);
    const Object& KeyObject(int32_t position) const;
    void ReverseAndMarkSorted();
    void ReserveKeys(int32_t n);
    // Switching re-sorts the list under the new comparison and keeps every entry.
    void SetCaseSensitive(bool caseSensitive);
    bool CaseSensitive() const { return caseSensitive_; }
    void SetSorted(bool sorted) { sorted_ = sorted; }
    bool Sorted() const { return sorted_; }

    int Compare(std::string_view a, std::string_view b) const;

  private:
    // What the paged array points at: the list's own copy of the key and the object.
    struct Entry {
        std::string key;
        Object object;
    };
    Entry* EntryAt(int32_t position) const { return static_cast<Entry*>(entries_.GetAt(position)); }
    int32_t InsertEntry(int32_t position, std::string&& key, Object object);

    bool caseSensitive_ = false;
    TQDBList entries_;
    bool sorted_ = false;
    Comparison comparison_;
};

extern template class TKeyList<void*>;
extern template class TKeyList<TIndex>;

using TQDBStringList = TKeyList<void*>;

}  // namespace store
