// The spatial query cursor cache on the live cluster: entries per layer,
// look-ups by query, the budget and the lending of statements.
#include <cstdlib>
#include <string>

#include "core/cache/cursor_cache.h"
#include "core/cache/spatial_cursor_cache.h"
#include "core/instance.h"
#include "core/stream/stream.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/db_test_login.h"
#include "vlm_dbstream.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kPlanWithAttributes = 4;

class SpatialCursorCache : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.log = log.get();
    db.open_test_user();
    ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "test", VL_STREAM_SPEC{}), 0);
    db_sda_init(db.get(), &own);
    ASSERT_EQ(db_cache_spatial_initialize(db.get()), 0);
  }
  void TearDown() override
  {
    db_sda_free(&own);
    if (stream) {
      DB_stream_free(stream);
      std::free(stream);
    }
  }

  SpatialCacheRequest request(int32_t layer, const char *column, const char *where = "")
  {
    SpatialCacheRequest r;
    r.key.layer_id = layer;
    r.key.query_plan = kPlanWithAttributes;
    r.key.column_names = {"ID", column};
    r.key.where_clause = where;
    r.key.sql = std::string("SELECT ") + column + " FROM dual";
    return r;
  }

  // A look-up, and on a miss an add: the cursor taken (null when the
  // query runs uncached) and the statement prepared.
  SpatialCursor *run(SpatialCacheRequest r, DB_SDA **statement = nullptr)
  {
    SpatialCursor *cursor = nullptr;
    DB_SDA *prepared = nullptr;
    if (db_cache_spatial_scan_by_id(db.get(), r, &cursor) == 0) {
      prepared = &cursor->statement;
    } else {
      EXPECT_EQ(db_cache_spatial_add_cursor(stream, r, &own, &prepared, &cursor), 0)
          << stream->error.err_msg1;
    }
    if (statement)
      *statement = prepared;
    return cursor;
  }

  CursorCache &cache()
  {
    return db->cursor_cache;
  }

  CapturedLog log;
  Instance db;
  DB_STREAM *stream = nullptr;
  DB_SDA own{};
};

TEST_F(SpatialCursorCache, FirstQueryTakesEntryZeroAndIsFoundAgain)
{
  EXPECT_EQ(cache().spatial_state & (DB_SPATIAL_SET_UP | DB_SPATIAL_NOT_SET_UP), DB_SPATIAL_SET_UP);
  const int32_t used = cache().cursors_used;
  SpatialCursor *first = run(request(7, "1"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, cache().spatial_index[0].first);
  EXPECT_EQ(cache().spatial_index[0].layer_id, 7);
  EXPECT_EQ(cache().cursors_used, used + 1);
  EXPECT_EQ(cache().spatial_misses, 1);

  EXPECT_EQ(run(request(7, "1")), first);
  EXPECT_EQ(cache().spatial_hits, 1);
  EXPECT_EQ(cache().spatial_index[0].hits, 1);
  EXPECT_EQ(first->hits, 1);
}

TEST_F(SpatialCursorCache, EachSelectListAndFilterKeepsItsOwnCursor)
{
  SpatialCursor *one = run(request(7, "1"));
  SpatialCursor *two = run(request(7, "2"));
  SpatialCursor *filtered = run(request(7, "1", "ID > 3"));
  ASSERT_NE(one, nullptr);
  EXPECT_NE(two, one);
  EXPECT_NE(filtered, one);
  EXPECT_EQ(cache().spatial_entries_in_use, 1);
  EXPECT_EQ(cache().spatial_index[0].cursor_count, 3);
  // Each found again by its own query; names compare without case.
  EXPECT_EQ(run(request(7, "2")), two);
  SpatialCacheRequest lower = request(7, "1", "ID > 3");
  lower.key.column_names[0] = "id";
  EXPECT_EQ(run(lower), filtered);
  EXPECT_EQ(run(request(7, "1")), one);
  EXPECT_EQ(cache().spatial_hits, 3);
  EXPECT_EQ(cache().spatial_misses, 3);

  // A query under another version state than the entry's first cursor gets
  // a cursor of its own, found again rather than made anew each time.
  SpatialCacheRequest versioned = request(7, "1");
  versioned.key.state_filter_kind = 2;
  SpatialCursor *in_state = run(versioned);
  EXPECT_NE(in_state, one);
  EXPECT_EQ(run(versioned), in_state);
  EXPECT_EQ(cache().spatial_index[0].cursor_count, 4);
}

TEST_F(SpatialCursorCache, QueriesBeyondTheBudgetRunInTheStreamsOwnStatement)
{
  cache().max_cursors = 10;
  cache().cursors_used = 9;
  DB_SDA *statement = nullptr;
  EXPECT_EQ(run(request(7, "1"), &statement), nullptr);
  EXPECT_EQ(statement, &own);
  EXPECT_EQ(cache().spatial_misses, 1);
  EXPECT_EQ(cache().spatial_entries_in_use, 0);

  // A look-up that finds the budget spent marks the query uncached.
  cache().cursors_used = 10;
  SpatialCacheRequest r = request(7, "1");
  SpatialCursor *cursor = nullptr;
  EXPECT_EQ(db_cache_spatial_scan_by_id(db.get(), r, &cursor), -1);
  EXPECT_EQ(r.uncached, 1);
}

TEST_F(SpatialCursorCache, TheTwoHundredAndFirstLayerRunsUncached)
{
  for (int32_t layer = 1; layer <= DB_SPATIAL_INDEX_ENTRIES; ++layer)
    ASSERT_NE(run(request(layer, "1")), nullptr) << layer;
  DB_SDA *statement = nullptr;
  EXPECT_EQ(run(request(DB_SPATIAL_INDEX_ENTRIES + 1, "1"), &statement), nullptr);
  EXPECT_EQ(statement, &own);
  EXPECT_EQ(cache().spatial_entries_in_use, DB_SPATIAL_INDEX_ENTRIES);
}

TEST_F(SpatialCursorCache, ALentCursorIsNotHandedOutAgainUntilGivenBack)
{
  SpatialCursor *cursor = run(request(7, "1"));
  ASSERT_NE(cursor, nullptr);
  DB_SDA held;
  db_sda_init(db.get(), &held);
  SpatialCursor *holder = nullptr;
  db_cache_spatial_lend(cursor, &held, &holder);
  EXPECT_EQ(holder, cursor);
  EXPECT_NE(held.stmt, nullptr);

  // A second stream running the same query meanwhile runs uncached.
  SpatialCacheRequest second = request(7, "1");
  SpatialCursor *found = nullptr;
  EXPECT_EQ(db_cache_spatial_scan_by_id(db.get(), second, &found), -1);
  EXPECT_EQ(second.uncached, 1);
  DB_SDA *statement = nullptr;
  EXPECT_EQ(db_cache_spatial_add_cursor(stream, second, &own, &statement, &found), 0);
  EXPECT_EQ(statement, &own);

  db_cache_spatial_give_back(cursor, &held);
  EXPECT_EQ(holder, nullptr);
  EXPECT_EQ(held.stmt, nullptr);
  EXPECT_EQ(run(request(7, "1")), cursor);
}

TEST_F(SpatialCursorCache, ACursorWhoseStatementFailedIsPreparedAgainNotHandedOut)
{
  SpatialCursor *cursor = run(request(7, "1"));
  ASSERT_NE(cursor, nullptr);
  DB_SDA held;
  db_sda_init(db.get(), &held);
  SpatialCursor *holder = nullptr;
  db_cache_spatial_lend(cursor, &held, &holder);
  db_sda_free(&held); // as a failed bind or define does
  db_cache_spatial_give_back(cursor, &held);
  EXPECT_EQ(cursor->prepared, 0);

  SpatialCacheRequest r = request(7, "1");
  SpatialCursor *found = nullptr;
  EXPECT_EQ(db_cache_spatial_scan_by_id(db.get(), r, &found), -1);
  EXPECT_EQ(cache().spatial_hits, 0);
  // The add prepares the same cursor again instead of adding one.
  EXPECT_EQ(run(request(7, "1")), cursor);
  EXPECT_EQ(cursor->prepared, 1);
  EXPECT_NE(cursor->statement.stmt, nullptr);
  EXPECT_EQ(cache().spatial_index[0].cursor_count, 1);
}

TEST_F(SpatialCursorCache, ClosingWritesEachTakenEntryAndItsCursors)
{
  SpatialCursor *cursor = run(request(7, "1"));
  ASSERT_NE(cursor, nullptr);
  run(request(7, "1"));
  run(request(7, "2"));
  DB_stream_free(stream);
  std::free(stream);
  stream = nullptr;
  db_sda_free(&own);
  db_sda_init(nullptr, &own);
  db.close();
  const std::string text = log.text();
  EXPECT_NE(text.find("Spatial Cursor Index [0] for Layer_id 7\nNumber of Active Cursors (2)\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Cursor Hits: 1\n"), std::string::npos);
  EXPECT_NE(text.find("Cursor Hits: 0\n"), std::string::npos);
  EXPECT_EQ(text.find("Spatial Cursor Index [1]"), std::string::npos);
}

} // namespace
} // namespace vlmdb::test
