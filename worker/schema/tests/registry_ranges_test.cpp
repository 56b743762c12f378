#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "schema/registry.h"

namespace
{

using Ranges = std::vector<std::pair<uint32_t, uint32_t>>; // first, count; high to low

struct RegistryRanges : ::testing::Test {
  Server_Connection conn{};
  Registration_Cache *cache = nullptr;

  void SetUp() override
  {
    ASSERT_EQ(registry_create(&conn, &cache), 0);
  }
  void TearDown() override
  {
    registry_free(cache);
  }

  Ranges held(int32_t id)
  {
    Ranges out;
    for (Rowid_Range *r = registry_entry_find(cache, id)->held; r; r = r->next)
      out.emplace_back(r->first, r->count);
    return out;
  }
};

TEST_F(RegistryRanges, ReturningPartsOfATakenRange)
{
  struct Case {
    uint32_t first, count;
    VL_ERROR_CODE status;
    Ranges left;
  } cases[] = {
      {10, 10, 0, {{20, 10}}}, {15, 5, 0, {{20, 10}, {10, 5}}}, {20, 10, 0, {{10, 10}}},
      {10, 20, 0, {}},         {5, 5, -398, {{10, 20}}},        {25, 10, -398, {{10, 20}}},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(registry_entry_add(cache, 7), 0);
    ASSERT_EQ(registry_range_add(cache, 7, 10, 20), 0);
    EXPECT_EQ(registry_range_remove(cache, 7, c.first, c.count), c.status) << c.first;
    EXPECT_EQ(held(7), c.left) << c.first << "+" << c.count;
    registry_entry_remove(cache, 7);
  }
}

TEST_F(RegistryRanges, AddingJoinsTheNeighbourOnOneSideOnly)
{
  ASSERT_EQ(registry_entry_add(cache, 3), 0);
  ASSERT_EQ(registry_range_add(cache, 3, 100, 10), 0);
  ASSERT_EQ(registry_range_add(cache, 3, 10, 10), 0);
  EXPECT_EQ(held(3), (Ranges{{100, 10}, {10, 10}}));
  ASSERT_EQ(registry_range_add(cache, 3, 20, 5), 0); // after 10..19
  ASSERT_EQ(registry_range_add(cache, 3, 95, 5), 0); // before 100..109
  EXPECT_EQ(held(3), (Ranges{{95, 15}, {10, 15}}));
  ASSERT_EQ(registry_range_add(cache, 3, 50, 5), 0); // between, touching neither
  EXPECT_EQ(held(3), (Ranges{{95, 15}, {50, 5}, {10, 15}}));
  ASSERT_EQ(registry_range_add(cache, 3, 200, 1), 0); // above all
  EXPECT_EQ(held(3), (Ranges{{200, 1}, {95, 15}, {50, 5}, {10, 15}}));
}

TEST_F(RegistryRanges, UnknownRegistrationsAreLeftAlone)
{
  EXPECT_EQ(registry_range_add(cache, 9, 1, 1), 0);
  EXPECT_EQ(registry_range_remove(cache, 9, 1, 1), 0);
  EXPECT_EQ(registry_entry_find(cache, 9), nullptr);
  registry_entry_remove(cache, 9);
}

TEST_F(RegistryRanges, EntriesAreFoundAndRemovedById)
{
  for (int32_t id : {1, 2, 3})
    ASSERT_EQ(registry_entry_add(cache, id), 0);
  EXPECT_EQ(cache->entries->registration_id, 3);
  ASSERT_EQ(registry_range_add(cache, 2, 1, 5), 0);
  registry_entry_remove(cache, 2);
  EXPECT_EQ(registry_entry_find(cache, 2), nullptr);
  EXPECT_NE(registry_entry_find(cache, 1), nullptr);
  EXPECT_NE(registry_entry_find(cache, 3), nullptr);
}

TEST_F(RegistryRanges, IdsBelowOneAreInvalidRegistrations)
{
  VL_REGINFO reg{};
  uint32_t first = 0, count = 0;
  EXPECT_EQ(registration_get_by_id(cache, 0, &reg), -219);
  EXPECT_EQ(registration_touch(cache, -1), -219);
  EXPECT_EQ(registration_get_rowid_range(cache, 0, 5, &first, &count), -219);
  EXPECT_EQ(registration_return_rowid_range(cache, 0, 5, 10), -219);
}

} // namespace
