// The connection's fetch buffer pools: sets taken only when they cover what
// a stream needs, never lent twice at once, reused once given back and
// freed at the close; and the attribute arrays a cached cursor keeps with
// its statement's binds.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/cache/attribute_sets.h"
#include "core/cache/buffer_pools.h"
#include "core/cache/cursor_cache.h"
#include "core/cache/spatial_cursor_cache.h"
#include "core/instance.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/db_test_login.h"

namespace vlmdb::test
{
namespace
{

class BufferPools : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.log = log.get();
    db.open_test_user();
  }

  CapturedLog log;
  Instance db;
};

TEST_F(BufferPools, ASpatialIndexSetIsTheRowsTimes148RoundedUpTo8)
{
  const struct {
    int32_t rows, size;
  } cases[] = {{1, 152}, {3, 448}, {250, 37000}, {0, 152}};
  for (const auto &c : cases)
    EXPECT_EQ(db_spatial_index_set_size(c.rows), c.size) << c.rows;
}

TEST_F(BufferPools, AFreeSpatialIndexSetIsTakenOnlyWhenLargeEnough)
{
  uint8_t *small = nullptr, *large = nullptr, *again = nullptr, *other = nullptr;
  ASSERT_EQ(db_buffer_take_spatial_index_set(db.get(), 10, &small), 0);
  // The empty head was filled for the first stream.
  EXPECT_EQ(small, db->cursor_cache.spatial_index_pool->buffer);
  db_buffer_give_back_spatial_index_set(db.get(), small);

  // 250 rows do not fit the free set of 10: a new one is made.
  ASSERT_EQ(db_buffer_take_spatial_index_set(db.get(), 250, &large), 0);
  EXPECT_NE(large, small);
  large[db_spatial_index_set_size(250) - 1] = 1; // the whole size is there (ASan)
  // 5 rows fit the free set of 10; while both are lent a third is made.
  ASSERT_EQ(db_buffer_take_spatial_index_set(db.get(), 5, &again), 0);
  EXPECT_EQ(again, small);
  ASSERT_EQ(db_buffer_take_spatial_index_set(db.get(), 5, &other), 0);
  EXPECT_NE(other, small);
  EXPECT_NE(other, large);

  // A buffer given back is lent again, zeroed.
  db_buffer_give_back_spatial_index_set(db.get(), large);
  uint8_t *reused = nullptr;
  ASSERT_EQ(db_buffer_take_spatial_index_set(db.get(), 250, &reused), 0);
  EXPECT_EQ(reused, large);
  EXPECT_EQ(reused[db_spatial_index_set_size(250) - 1], 0);
}

TEST_F(BufferPools, AFreeFeatureSetIsTakenOnlyWhenItCoversTheRowsAndPoints)
{
  int holders[5] = {};
  FeatureBufferSet *first = db_buffer_take_feature_set(db.get(), &holders[0], 251, 64000);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, db->cursor_cache.feature_pool); // the empty head, sized for it
  EXPECT_EQ(first->points.size(), 64000u);
  EXPECT_EQ(first->int32_arrays[0].size(), 251u);
  // The holder gets the set it holds.
  EXPECT_EQ(db_buffer_take_feature_set(db.get(), &holders[0], 1, 1), first);
  EXPECT_EQ(db_buffer_feature_set_of(db.get(), &holders[0]), first);
  db_buffer_give_back_feature_set(first);
  EXPECT_EQ(db_buffer_feature_set_of(db.get(), &holders[0]), nullptr);

  const struct {
    int32_t rows, points;
    bool reuses;
  } cases[] = {
      {251, 128000, false}, // more points than the free set holds
      {300, 64000, false},  // more rows
      {101, 25600, true},   // less of both
      {251, 64000, true},   // the same
  };
  for (const auto &c : cases) {
    FeatureBufferSet *taken = db_buffer_take_feature_set(db.get(), &holders[1], c.rows, c.points);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken == first, c.reuses) << c.rows << " rows, " << c.points << " points";
    EXPECT_GE(taken->rows, c.rows);
    EXPECT_GE(taken->points_size, c.points);
    db_buffer_give_back_feature_set(taken);
  }

  // Two holders at once never share a set.
  FeatureBufferSet *a = db_buffer_take_feature_set(db.get(), &holders[2], 251, 64000);
  FeatureBufferSet *b = db_buffer_take_feature_set(db.get(), &holders[3], 251, 64000);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(db_buffer_feature_set_of(db.get(), &holders[2]), a);
  EXPECT_EQ(db_buffer_feature_set_of(db.get(), &holders[3]), b);
}

TEST_F(BufferPools, AnAttributeSetIsTakenOnlyWhenLargeEnoughAndLentToOneHolder)
{
  AttributeBufferSet *head = db->cursor_cache.attribute_pool;
  AttributeBufferSet *small = nullptr, *large = nullptr, *again = nullptr, *other = nullptr;
  // The empty head is filled for the first holder with the bytes it asks.
  ASSERT_EQ(db_buffer_take_attribute_set(db.get(), 1000, &small), 0);
  EXPECT_EQ(small, head);
  EXPECT_EQ(small->size, 1000);
  db_buffer_give_back_attribute_set(db.get(), small);
  // Larger than every free set: a new set of that size.
  ASSERT_EQ(db_buffer_take_attribute_set(db.get(), 5000, &large), 0);
  EXPECT_NE(large, small);
  EXPECT_EQ(large->size, 5000);
  static_cast<char *>(large->buffer)[4999] = 1; // the whole size is there (ASan)
  // Smaller: the first free set large enough; while lent, another one.
  ASSERT_EQ(db_buffer_take_attribute_set(db.get(), 800, &again), 0);
  EXPECT_EQ(again, small);
  ASSERT_EQ(db_buffer_take_attribute_set(db.get(), 800, &other), 0);
  EXPECT_NE(other, small);
  EXPECT_NE(other, large);
  // A set is taken again only while free.
  EXPECT_FALSE(db_buffer_retake_attribute_set(db.get(), small));
  db_buffer_give_back_attribute_set(db.get(), small);
  EXPECT_TRUE(db_buffer_retake_attribute_set(db.get(), small));
  int not_in_pool = 0;
  EXPECT_FALSE(db_buffer_retake_attribute_set(db.get(),
                                              reinterpret_cast<AttributeBufferSet *>(&not_in_pool)));
  EXPECT_EQ(db_attribute_set_bytes(0), 4 << 20);
}

TEST_F(BufferPools, TheHeadsAreFilledOnceAsAStreamsFetchWillAskForThem)
{
  // 250 rows of 256 bytes: the fetch lays out 251 slices of 256.
  EXPECT_EQ(db_feature_set_points(250, 250 * 256), 251 * 256);
  EXPECT_EQ(db_feature_set_points(1, 100), 200);
  ASSERT_EQ(db_buffer_fill_grid_heads(db.get(), 250, 250 * 256), 0);
  CursorCache &cache = db->cursor_cache;
  EXPECT_EQ(cache.pool_pending & DB_POOL_FEATURE_PENDING, 0);
  EXPECT_EQ(cache.spatial_index_pool->size, db_spatial_index_set_size(250));
  int holder = 0;
  EXPECT_EQ(db_buffer_take_feature_set(db.get(), &holder, 251, db_feature_set_points(250, 250 * 256)),
            cache.feature_pool);
  // Filled heads stay as they are.
  uint8_t *buffer = cache.spatial_index_pool->buffer;
  ASSERT_EQ(db_buffer_fill_grid_heads(db.get(), 10, 1000), 0);
  EXPECT_EQ(cache.spatial_index_pool->buffer, buffer);
  EXPECT_EQ(cache.feature_pool->rows, 251);
}

TEST_F(BufferPools, TheCloseFreesEverySetAndCountsThoseWithBuffers)
{
  int holders[2] = {};
  ASSERT_NE(db_buffer_take_feature_set(db.get(), &holders[0], 251, 64000), nullptr);
  ASSERT_NE(db_buffer_take_feature_set(db.get(), &holders[1], 251, 64000), nullptr);
  uint8_t *buffer = nullptr;
  ASSERT_EQ(db_buffer_take_spatial_index_set(db.get(), 250, &buffer), 0);
  // Sets still lent are freed too (ASan reports what is not).
  db.close();
  const std::string text = log.text();
  EXPECT_NE(text.find("db_cache_free::Feature buffers          (2)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("db_cache_free::Spatial Index buffers    (1)\n"), std::string::npos);
}

// A cached cursor's attribute statement comes back with the arrays its
// binds point into, so that the next run may keep the binds.
class CursorAttributeArrays : public BufferPools
{
protected:
  void SetUp() override
  {
    BufferPools::SetUp();
    ASSERT_EQ(db_cache_spatial_initialize(db.get()), 0);
    db_sda_init(db.get(), &statement);
    ASSERT_EQ(db_sda_prepare_stmt(&statement, "SELECT 1 FROM dual"), 0);
  }
  void TearDown() override
  {
    db_sda_free(&statement);
  }
  SpatialAttributeArrays arrays()
  {
    return {ids, row_fids, indicators, defines};
  }

  SpatialCursor cursor;
  DB_SDA statement{};
  std::vector<int32_t> ids, row_fids;
  std::vector<int16_t> indicators;
  AttributeDefines defines;
};

TEST_F(CursorAttributeArrays, AStatementGivenBackKeepsItsBoundIdsForTheNextRun)
{
  const std::string text = "SELECT 1 FROM dual";
  ASSERT_TRUE(db_cache_spatial_adopt_attribute(&cursor, text, &statement));
  ids.assign(250, 0);
  const int32_t *bound = ids.data();
  db_cache_spatial_give_back_attribute(&cursor, &statement, arrays());
  EXPECT_EQ(statement.stmt, nullptr);
  EXPECT_TRUE(ids.empty());

  // Another text is not lent; the same one is, with the same id storage.
  bool ids_bound = true;
  EXPECT_FALSE(db_cache_spatial_lend_attribute(&cursor, "SELECT 2 FROM dual", &statement,
                                               arrays(), &ids_bound));
  EXPECT_FALSE(ids_bound);
  ASSERT_TRUE(db_cache_spatial_lend_attribute(&cursor, text, &statement, arrays(), &ids_bound));
  EXPECT_TRUE(ids_bound);
  EXPECT_EQ(ids.data(), bound);
  EXPECT_NE(statement.stmt, nullptr);

  // A holder that freed the statement (a failed bind) keeps the arrays:
  // the cursor keeps no statement and lends none.
  db_sda_free(&statement);
  db_sda_init(db.get(), &statement);
  db_cache_spatial_give_back_attribute(&cursor, &statement, arrays());
  EXPECT_EQ(ids.data(), bound);
  EXPECT_FALSE(db_cache_spatial_lend_attribute(&cursor, text, &statement, arrays(), &ids_bound));
  EXPECT_FALSE(ids_bound);
  db_cache_spatial_free(&cursor, db->log);
}

} // namespace
} // namespace vlmdb::test
