// Storage clauses sized from a layer's expected size, and the check of a
// keyword's clause text.
#include <gtest/gtest.h>

#include <limits>

#include "layers/storage/storage_sizes.h"

namespace
{

TEST(LayerStorageSizes, OneFeatureWithoutPoints)
{
  const DB_FEATURE_TABLE_SIZES feature = db_feature_table_sizes(1, 0);
  EXPECT_EQ(feature.tier, 1);
  EXPECT_EQ(feature.table.initial, 232);
  EXPECT_EQ(feature.table.next, 58);
  EXPECT_EQ(feature.index.initial, 18);
  EXPECT_EQ(feature.index.next, 4);
  const DB_SPIX_TABLE_SIZES spix = db_spix_table_sizes(1, feature.tier);
  EXPECT_EQ(spix.table.initial, 150);
  EXPECT_EQ(spix.table.next, 37);
  EXPECT_EQ(spix.unique_index.initial, 21);
  EXPECT_EQ(spix.unique_index.next, 5);
  EXPECT_EQ(spix.fid_index.initial, 18);
  EXPECT_EQ(spix.fid_index.next, 4);
  EXPECT_EQ(db_storage_clause(feature.table), " STORAGE (INITIAL 232 NEXT 58)");
}

TEST(LayerStorageSizes, TiersAndTheirFactors)
{
  struct Case {
    int32_t features, points, tier;
    int64_t table_initial;
  };
  for (const Case &c : {Case{6000, 0, 1, 1395000}, Case{10000, 0, 2, 2325000},
                        Case{100000, 10, 3, 37800000}, Case{1000000, 100, 4, 104857600}}) {
    const DB_FEATURE_TABLE_SIZES sizes = db_feature_table_sizes(c.features, c.points);
    EXPECT_EQ(sizes.tier, c.tier) << c.features;
    EXPECT_EQ(sizes.table.initial, c.table_initial) << c.features;
  }
  EXPECT_EQ(db_feature_table_sizes(1000000, 100).table.next, 15728640);
  // Tier 3 keeps 1.5 for the sp_fid index.
  const DB_SPIX_TABLE_SIZES tier3 = db_spix_table_sizes(1000, 3);
  EXPECT_EQ(tier3.table.initial, 192000);
  EXPECT_EQ(tier3.fid_index.initial, 28800);
}

// Estimates beyond 32 bits neither wrap nor reach the clause above 2^31-1.
TEST(LayerStorageSizes, HugeEstimatesAreCapped)
{
  const int32_t most = std::numeric_limits<int32_t>::max();
  const DB_FEATURE_TABLE_SIZES sizes = db_feature_table_sizes(most, most);
  EXPECT_EQ(sizes.tier, 4);
  EXPECT_GT(sizes.index.initial, 0);
  EXPECT_EQ(db_storage_clause(sizes.index), " STORAGE (INITIAL 2147483647 NEXT 2147483647)");
  EXPECT_GT(db_spix_table_sizes(most, 4).table.initial, 0);
  EXPECT_EQ(db_feature_table_sizes(-5, 3).table.initial, 0);
}

TEST(LayerStorageClauses, OneClauseOnly)
{
  for (const char *good : {"", "PCTFREE 5", "STORAGE (INITIAL 64K NEXT 64K) TABLESPACE users",
                           "USING INDEX (PCTFREE 1)"}) {
    EXPECT_TRUE(db_is_single_storage_clause(good)) << good;
  }
  for (const char *bad : {"PCTFREE 5; DROP TABLE x", "PCTFREE 5 -- x", "/* x */ PCTFREE 5",
                          "STORAGE (INITIAL 1", "PCTFREE 5) AS SELECT (1"}) {
    EXPECT_FALSE(db_is_single_storage_clause(bad)) << bad;
  }
}

} // namespace
