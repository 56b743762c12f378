#include "cache/dict_cache.h"
#include "cache/qran_cache.h"
#include "cache/zone_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

// 2 tables of 4 entries with 8-byte values; a value is its key, counted.
class Counting : public CQranCache
{
public:
  Counting() : CQranCache(2 * 4 * 16, 2, 0, 16) {}
  ~Counting() override
  {
    ForceUnlock();
  }
  std::vector<uint32_t> retrieved;
  std::vector<uint32_t> released;
  bool refuse = false;

protected:
  bool ExternalRetrieve(uint32_t key, uint8_t *buffer, uint32_t) override
  {
    if (refuse)
      return false;
    retrieved.push_back(key);
    std::memcpy(buffer, &key, sizeof key);
    return true;
  }
  void DeleteElementValue(_QranCacheEntry *entry) override
  {
    released.push_back(entry->key);
  }
};

uint32_t ValueOf(void *value)
{
  uint32_t key;
  std::memcpy(&key, value, sizeof key);
  return key;
}

TEST(QranCache, FindOnAnUnlockedCacheGivesNone)
{
  Counting cache;
  EXPECT_EQ(cache.Find(2), nullptr);
  ASSERT_TRUE(cache.Lock());
  cache.Unlock();
  EXPECT_EQ(cache.Find(2), nullptr);
  EXPECT_TRUE(cache.retrieved.empty());
}

TEST(QranCache, FullTableReplacesTheLeastRecentlyFound)
{
  Counting cache;
  ASSERT_TRUE(cache.Lock());
  EXPECT_EQ(cache.EntriesPerTable(), 4u);
  for (uint32_t key : {2u, 4u, 6u, 8u}) // all in table 0
    EXPECT_EQ(ValueOf(cache.Find(key)), key);
  EXPECT_EQ(ValueOf(cache.Find(2)), 2u); // 4 is now the least recently found
  EXPECT_EQ(ValueOf(cache.Find(10)), 10u);
  EXPECT_EQ(cache.released, (std::vector<uint32_t>{4}));
  cache.retrieved.clear();
  for (uint32_t key : {2u, 6u, 8u, 10u})
    EXPECT_EQ(ValueOf(cache.Find(key)), key);
  EXPECT_TRUE(cache.retrieved.empty());
  EXPECT_EQ(ValueOf(cache.Find(4)), 4u); // retrieved again, replacing 2
  EXPECT_EQ(cache.retrieved, (std::vector<uint32_t>{4}));
}

TEST(QranCache, FailedRetrievalKeepsTheTable)
{
  Counting cache;
  ASSERT_TRUE(cache.Lock());
  for (uint32_t key : {2u, 4u, 6u, 8u})
    cache.Find(key);
  cache.refuse = true;
  EXPECT_EQ(cache.Find(10), nullptr);
  EXPECT_TRUE(cache.released.empty());
  cache.refuse = false;
  cache.retrieved.clear();
  EXPECT_EQ(ValueOf(cache.Find(2)), 2u);
  EXPECT_TRUE(cache.retrieved.empty());
}

TEST(QranCache, LastUnlockReleasesEveryValueAndLocksNest)
{
  Counting cache;
  ASSERT_TRUE(cache.Lock());
  ASSERT_TRUE(cache.Lock());
  cache.Find(1);
  cache.Find(2);
  cache.Find(3);
  cache.Unlock();
  EXPECT_TRUE(cache.released.empty());
  EXPECT_NE(cache.Find(1), nullptr);
  cache.Unlock();
  EXPECT_EQ(cache.released.size(), 3u);
  EXPECT_EQ(cache.LockCount(), 0u);
}

TEST(QranZoneCache, ZonesAreLoadedOnceWhileCached)
{
  int loads = 0;
  CZoneCache cache([&](uint32_t reference, uint8_t *record) {
    ++loads;
    std::memset(record, static_cast<int>(reference), kZoneRecordSize);
    return reference != 99;
  });
  EXPECT_EQ(cache.EntriesPerTable(), 31u);
  EXPECT_EQ(cache.TableCount(), 64u);
  ASSERT_TRUE(cache.Lock());
  auto *record = static_cast<uint8_t *>(cache.Find(7));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record[15], 7);
  cache.Find(7);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(cache.Find(99), nullptr);
  cache.Unlock();
}

TEST(QranDictCache, ShortNamesInPlaceLongNamesReadAgainAfterUnlock)
{
  const std::map<uint32_t, std::string> names{
      {8, ""}, {16, "ELM"}, {24, "ELEVENCHARS"}, {32, "MARTIN LUTHER KING JR"}};
  int reads = 0;
  CDictCache cache([&](uint32_t reference, char *name, uint32_t size) {
    ++reads;
    const auto found = names.find(reference);
    if (found == names.end())
      return false;
    std::snprintf(name, size, "%s", found->second.c_str());
    return true;
  });
  EXPECT_EQ(cache.EntriesPerTable(), 12u);
  ASSERT_TRUE(cache.Lock());
  for (const auto &[reference, name] : names)
    EXPECT_STREQ(cache.FindName(reference), name.c_str());
  EXPECT_EQ(reads, 4);
  EXPECT_EQ(cache.FindName(40), nullptr);
  cache.Unlock();

  reads = 0;
  ASSERT_TRUE(cache.Lock());
  EXPECT_STREQ(cache.FindName(16), "ELM");
  EXPECT_EQ(reads, 0);
  EXPECT_STREQ(cache.FindName(32), "MARTIN LUTHER KING JR");
  EXPECT_EQ(reads, 1);
}

} // namespace
