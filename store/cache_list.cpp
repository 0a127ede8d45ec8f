#include "store/cache_list.h"

#include <memory>

namespace store {

namespace {

// One cached content and the mark of its last use.
struct TCache {
    int64_t stamp;
    std::string contents;
};

}  // namespace

TCacheList::TCacheList() : TQDBStringList(Comparison::kBytes) {
    SetCaseSensitive(true);
    SetSorted(true);
}

TCacheList::~TCacheList() {
    ClearCache();
}

void TCacheList::CacheItem(const std::string& contents, std::string_view key) {
    // A content as large as the limit is never cached: it would flush everything else.
    if (static_cast<int64_t>(contents.size()) >= limit_) return;
    const auto size = static_cast<int32_t>(contents.size());
    while (int64_t{size} + bytesHeld_ > limit_ && KeyCount() > 0) EvictOldest();
    try {
        auto cache = std::make_unique<TCache>(TCache{stamp_ + 1, contents});
        AddKey(key, cache.get());
        cache.release();
    } catch (const std::exception&) {
        // Caching only saves a read; a key cached already or no memory leaves it uncached.
        return;
    }
    ++stamp_;
    bytesHeld_ += size;
    ++lookups_;
}

void TCacheList::FetchCached(int32_t position, std::string& target) {
    auto* cache = static_cast<TCache*>(KeyObject(position));
    target.append(cache->contents);
    cache->stamp = ++stamp_;
    ++hits_;
    ++lookups_;
}

void TCacheList::UncacheKey(std::string_view key) {
    int32_t position = 0;
    if (!FindKey(key, position)) return;
    auto* cache = static_cast<TCache*>(KeyObject(position));
    bytesHeld_ -= static_cast<int32_t>(cache->contents.size());
    DeleteKey(position);
    delete cache;
}

void TCacheList::EvictOldest() {
    if (KeyCount() == 0) return;
    int32_t oldest = 0;
    int64_t oldestStamp = static_cast<TCache*>(KeyObject(0))->stamp;
    for (int32_t i = 1; i < KeyCount(); ++i) {
        const int64_t stamp = static_cast<TCache*>(KeyObject(i))->stamp;
        if (stamp < oldestStamp) {
            oldest = i;
            oldestStamp = stamp;
        }
    }
    auto* cache = static_cast<TCache*>(KeyObject(oldest));
    bytesHeld_ -= static_cast<int32_t>(cache->contents.size());
    DeleteKey(oldest);
    delete cache;
}

void TCacheList::ClearCache() {
    for (int32_t i = KeyCount() - 1; i >= 0; --i) {
        delete static_cast<TCache*>(KeyObject(i));
        DeleteKey(i);
    }
    bytesHeld_ = 0;
    lookups_ = 0;
    hits_ = 0;
    stamp_ = 0;
}

int32_t TCacheList::HitPercentage() const {
    if (lookups_ == 0) return 0;
    // Integer arithmetic, so a rate of exactly one half is seen as such and goes to the even
    // neighbour.
    const int64_t scaled = hits_ * 100;
    int64_t q = scaled / lookups_;
    const int64_t twiceRest = 2 * (scaled % lookups_);
    if (twiceRest > lookups_ || (twiceRest == lookups_ && q % 2 != 0)) ++q;
    return static_cast<int32_t>(q);
}

void TCacheList::ResetCounters() {
    lookups_ = 0;
    hits_ = 0;
}

void TCacheList::SetLimit(int32_t n) {
    ClearCache();
    limit_ = n;
}

}  // namespace store
