/*
 * Tests a cache that keeps contents by key up to a limit in bytes and drops the least recently
 * used to make room. Reading takes two steps, FindKey for a position and FetchCached for the
 * content there, which the helpers below wrap. The other tests cover repeated keys, removal, a
 * changed limit and the hit rate.
 */
#include "store/cache_list.h"

#include <gtest/gtest.h>

#include <string>

namespace store {
namespace {

bool IsCached(const TCacheList& cache, const std::string& key) {
    int32_t position;
    return cache.FindKey(key, position);
}

// Counts as one hit and marks the key as just used, which the eviction and rate tests rely on.
std::string Fetch(TCacheList& cache, const std::string& key) {
    int32_t position;
    EXPECT_TRUE(cache.FindKey(key, position)) << key;
    std::string out;
    cache.FetchCached(position, out);
    return out;
}

TEST(TCacheList, ContentOfTheLimitsSizeIsNeverCached) {
    TCacheList cache;
    ASSERT_EQ(cache.Limit(), 65536);
    cache.CacheItem(std::string(65536, 'x'), "big");
    EXPECT_FALSE(IsCached(cache, "big"));
    EXPECT_EQ(cache.BytesHeld(), 0);
    EXPECT_EQ(cache.HitPercentage(), 0);  // nothing taken in, nothing counted
}

TEST(TCacheList, MakesRoomByEvictingTheLeastRecentlyUsed) {
    TCacheList cache;
    cache.CacheItem(std::string(30000, 'a'), "a");
    cache.CacheItem(std::string(30000, 'b'), "b");
    cache.CacheItem(std::string(5000, 'c'), "c");
    Fetch(cache, "a");                              // a is now used more recently than b and c
    // 65000 bytes are held and 30536 more would exceed 65536. The fetch left b the oldest; without
    // it 35000 remain, and the sum is exactly 65536. The total may thus reach the limit, though a
    // single content of that size is refused.
    cache.CacheItem(std::string(30536, 'd'), "d");  // fills the limit once b is gone
    EXPECT_TRUE(IsCached(cache, "a"));
    EXPECT_FALSE(IsCached(cache, "b"));
    EXPECT_TRUE(IsCached(cache, "c"));
    EXPECT_TRUE(IsCached(cache, "d"));
    EXPECT_EQ(cache.BytesHeld(), 65536);

    // One byte below the limit leaves no room for a, c or d beside it.
    cache.CacheItem(std::string(65535, 'e'), "e");  // the largest content that fits evicts all
    EXPECT_EQ(cache.KeyCount(), 1);
    EXPECT_EQ(cache.BytesHeld(), 65535);
    EXPECT_EQ(Fetch(cache, "e"), std::string(65535, 'e'));
}

TEST(TCacheList, KeysCompareAsExactBytes) {
    TCacheList cache;
    cache.CacheItem("lower", "doc");
    cache.CacheItem("upper", "DOC");
    EXPECT_EQ(Fetch(cache, "doc"), "lower");
    EXPECT_EQ(Fetch(cache, "DOC"), "upper");
    EXPECT_FALSE(IsCached(cache, "Doc"));
}

TEST(TCacheList, CachingAKeyAgainKeepsTheFirstContentAndCountsNothing) {
    TCacheList cache;
    cache.CacheItem("first", "k");
    cache.CacheItem("second", "k");
    EXPECT_EQ(cache.KeyCount(), 1);
    EXPECT_EQ(cache.BytesHeld(), 5);
    EXPECT_EQ(Fetch(cache, "k"), "first");
    EXPECT_EQ(cache.HitPercentage(), 50);  // one store, one hit: the second store not counted
}

TEST(TCacheList, UncacheAndSetLimit) {
    TCacheList cache;
    cache.CacheItem("1234", "a");
    cache.CacheItem("12", "b");
    cache.UncacheKey("a");
    // Removing an unknown key does nothing; the 2 bytes of b stay counted.
    cache.UncacheKey("missing");
    EXPECT_FALSE(IsCached(cache, "a"));
    EXPECT_EQ(cache.BytesHeld(), 2);
    // Setting a limit empties the cache, even though the 2 bytes held would fit in the new one.
    cache.SetLimit(10);
    EXPECT_EQ(cache.KeyCount(), 0);
    EXPECT_EQ(cache.BytesHeld(), 0);
    EXPECT_EQ(cache.Limit(), 10);
    cache.CacheItem("0123456789", "c");  // as large as the limit
    EXPECT_FALSE(IsCached(cache, "c"));
}

// One row of the rate test: the expected percentage is hits * 100 / (stores + hits), rounded.
struct RateCase {
    int stores;
    int hits;
    int32_t percent;
};

class HitRate : public ::testing::TestWithParam<RateCase> {};

// Every store and every hit is a lookup; the rate is rounded half to even.
TEST_P(HitRate, RoundsHalfToEven) {
    TCacheList cache;
    // Each key is new, so each store counts as a miss. With one byte apiece, even 199 contents
    // stay far below the limit and none is evicted, which the KeyCount check below needs.
    for (int i = 0; i < GetParam().stores; ++i) cache.CacheItem("x", "k" + std::to_string(i));
    // k0 exists in every case, as each one stores at least once.
    for (int i = 0; i < GetParam().hits; ++i) Fetch(cache, "k0");
    EXPECT_EQ(cache.HitPercentage(), GetParam().percent);
    cache.ResetCounters();
    EXPECT_EQ(cache.HitPercentage(), 0);
    EXPECT_EQ(cache.KeyCount(), GetParam().stores);  // counters only
}

// The halves go both ways: 1 of 8 is 12.5 and falls to 12, while 3 of 8 is 37.5 and rises to 38.
// Rounding halves always up or always down would fail one of them.
INSTANTIATE_TEST_SUITE_P(Cases, HitRate,
                         ::testing::Values(RateCase{1, 1, 50},   // one miss, one hit
                                           RateCase{7, 1, 12},   // 12.5
                                           RateCase{5, 3, 38},   // 37.5
                                           RateCase{3, 5, 62},   // 62.5
                                           RateCase{199, 1, 0},  // 0.5
                                           RateCase{197, 3, 2},  // 1.5
                                           RateCase{1, 2, 67},   // 66.67
                                           RateCase{1, 0, 0}));

}  // namespace
}  // namespace store
