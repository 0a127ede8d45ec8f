// A list of keys, each carrying an object pointer it does not own, kept in key order when
// sorted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/qdb_list.h"

namespace store {

class TQDBStringList {
  public:
    // How keys compare: the locale's collation (case-sensitive or not), or plain bytes.
    enum class Comparison { kLocale, kBytes };

    explicit TQDBStringList(Comparison comparison = Comparison::kLocale);
    ~TQDBStringList();
    TQDBStringList(const TQDBStringList&) = delete;
    TQDBStringList& operator=(const TQDBStringList&) = delete;

    // Sorted: inserts in key order, raising EQDBListError "Duplicate keys are not allowed"
    // for a key already held. Unsorted: appends. Returns the position.
    int32_t AddKey(std::string_view key, void* object);
    // Binary search; position is the equal key's or where the key would be inserted.
    bool FindKey(std::string_view key, int32_t& position) const;
    void DeleteKey(int32_t position);  // the object is not freed
    void ClearKeys();
    const std::string& KeyText(int32_t position) const;
    int32_t KeyCount() const { return entries_.Count(); }
    void* KeyObject(int32_t position) const;
    void ReverseAndMarkSorted();
    void ReserveKeys(int32_t n);
    // Switching re-sorts the list under the new comparison and keeps every entry.
    void SetCaseSensitive(bool caseSensitive);
    bool CaseSensitive() const { return caseSensitive_; }
    void SetSorted(bool sorted) { sorted_ = sorted; }
    bool Sorted() const { return sorted_; }

    int Compare(std::string_view a, std::string_view b) const;

  private:
    bool caseSensitive_ = false;
    TQDBList entries_;
    bool sorted_ = false;
    Comparison comparison_;
};

}  // namespace store
