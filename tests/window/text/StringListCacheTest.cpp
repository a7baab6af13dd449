#include "StringListCache.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Lists = std::vector<unsigned>;

Lists Sorted(Lists lists) {
    std::sort(lists.begin(), lists.end());
    return lists;
}

CachedString Entry(unsigned list) {
    CachedString entry;
    entry.list = list;
    return entry;
}

unsigned ListOf(StringListCache& cache, unsigned glyphSet, std::string_view bytes) {
    const CachedString* found = cache.Find(glyphSet, bytes);
    return found ? found->list : 0;
}

TEST(StringListCache, FindsAStringByGlyphSetAndBytes) {
    StringListCache cache(8);
    EXPECT_EQ(cache.Add(1, "Hallo", Entry(10)), Lists{});
    EXPECT_EQ(cache.Add(257, "Hallo", Entry(11)), Lists{});
    EXPECT_EQ(cache.Add(1, std::string_view("Hallo\0x", 7), Entry(12)), Lists{});
    EXPECT_EQ(ListOf(cache, 1, "Hallo"), 10u);
    EXPECT_EQ(ListOf(cache, 257, "Hallo"), 11u);
    EXPECT_EQ(ListOf(cache, 1, std::string_view("Hallo\0x", 7)), 12u);
    EXPECT_EQ(ListOf(cache, 1, "Hall"), 0u);
    EXPECT_EQ(ListOf(cache, 2, "Hallo"), 0u);
}

TEST(StringListCache, TheStringDrawnLeastRecentlyFallsOutFirst) {
    StringListCache cache(3);
    cache.Add(1, "a", Entry(10));
    cache.Add(1, "b", Entry(11));
    cache.Add(1, "c", Entry(12));
    ListOf(cache, 1, "a"); // "b" is now the least recently used
    EXPECT_EQ(cache.Add(1, "d", Entry(13)), Lists{11u});
    EXPECT_EQ(cache.Add(1, "e", Entry(14)), Lists{12u});
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(ListOf(cache, 1, "a"), 10u);
    EXPECT_EQ(ListOf(cache, 1, "b"), 0u);
    EXPECT_EQ(ListOf(cache, 1, "e"), 14u);
}

TEST(StringListCache, ReplacingAStringHandsBackItsOldList) {
    StringListCache cache(3);
    cache.Add(1, "a", Entry(10));
    EXPECT_EQ(cache.Add(1, "a", Entry(20)), Lists{10u});
    EXPECT_EQ(cache.Add(1, "a", Entry(20)), Lists{});
    EXPECT_EQ(ListOf(cache, 1, "a"), 20u);
    EXPECT_EQ(cache.Size(), 1u);
}

TEST(StringListCache, ForgetsEveryStringOfARebuiltGlyphSet) {
    StringListCache cache(8);
    cache.Add(1, "a", Entry(10));
    cache.Add(257, "a", Entry(11));
    cache.Add(1, "b", Entry(12));
    EXPECT_EQ(Sorted(cache.RemoveGlyphSet(1)), (Lists{10u, 12u}));
    EXPECT_EQ(ListOf(cache, 1, "a"), 0u);
    EXPECT_EQ(ListOf(cache, 1, "b"), 0u);
    EXPECT_EQ(ListOf(cache, 257, "a"), 11u);
    EXPECT_EQ(cache.RemoveGlyphSet(1), Lists{});
    // The freed room is used again before anything falls out.
    for (unsigned list = 20; list < 27; ++list)
        EXPECT_EQ(cache.Add(1, std::string(1, static_cast<char>(list)), Entry(list)), Lists{});
}

} // namespace
