// The item cache: copies of recently read or written contents under their keys, within a
// byte limit, least recently used evicted first. Keys compare as exact bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/qdb_string_list.h"

namespace store {

class TCacheList : public TQDBStringList {
  public:
    TCacheList();
    ~TCacheList();

    // Caches a copy of contents under key when smaller than the limit, evicting the least
    // recently used first. Never reports a failure: what cannot be cached stays uncached.
    void CacheItem(const std::string& contents, std::string_view key);
    // Appends the cached contents at position to target; counts a hit.
    void FetchCached(int32_t position, std::string& target);
    void UncacheKey(std::string_view key);
    void EvictOldest();
    void ClearCache();
    int32_t HitPercentage() const;
    void ResetCounters();
    void SetLimit(int32_t n);
    int32_t Limit() const { return limit_; }
    int32_t BytesHeld() const { return bytesHeld_; }

  private:
    // 64 bits: a program that stays open for long must not see these wrap.
    int64_t lookups_ = 0;  // hits and contents taken in, counted together
    int32_t bytesHeld_ = 0;
    int32_t limit_ = 65536;
    int64_t stamp_ = 0;  // raised on every store and hit; the entry's last-use mark
    int64_t hits_ = 0;
};

}  // namespace store
