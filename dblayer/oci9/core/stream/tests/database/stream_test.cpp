// Streams on the live cluster: their statements across operations, the
// points-only cursors and the drain of long values.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/cache/held_cursor.h"
#include "core/instance.h"
#include "core/stream/stream.h"
#include "core/tests/database/db_test_login.h"

namespace vlmdb::test
{
namespace
{

class LiveStreams : public ::testing::Test
{
protected:
  void SetUp() override
  {
    open();
  }
  void TearDown() override
  {
    close_stream();
  }

  void open()
  {
    db.open_test_user();
    VL_STREAM_SPEC spec{};
    spec.max_array_size = 100;
    ASSERT_EQ(DB_stream_init(&stream, db.get(), db->user_name, "1_1", spec), 0);
  }
  void close_stream()
  {
    if (!stream)
      return;
    DB_stream_free(stream);
    std::free(stream);
    stream = nullptr;
  }

  Instance db;
  DB_STREAM *stream = nullptr;
};

TEST_F(LiveStreams, CloseFreesTheOperationsStatementsButKeepsTheDeleteTableStatement)
{
  ASSERT_EQ(db_stream_prepare_stmt(stream, &stream->attribute, "SELECT 1 FROM DUAL"), 0);
  ASSERT_EQ(db_stream_prepare_stmt(stream, &stream->raster_tile, "SELECT 2 FROM DUAL"), 0);
  int32_t prepared = 0;
  ASSERT_EQ(db_held_cursor_open(db.get(), &stream->delete_table,
                                "DELETE FROM user_tables WHERE 1 = 0", 0, 0, 8, &prepared),
            0);
  EXPECT_EQ(db->cursor_cache.cursors_used, 1);
  DB_stream_close(stream, 0, 0);
  EXPECT_EQ(stream->attribute.stmt, nullptr);
  EXPECT_EQ(stream->raster_tile.stmt, nullptr);
  EXPECT_NE(stream->delete_table.statement.stmt, nullptr);
  EXPECT_EQ(stream->attribute.instance, db.get()) << "ready to be prepared again";
  ASSERT_EQ(db_stream_prepare_stmt(stream, &stream->attribute, "SELECT 3 FROM DUAL"), 0);
  close_stream();
  EXPECT_EQ(db->cursor_cache.cursors_used, 0);
}

TEST_F(LiveStreams, TheFiftyFirstPointsOnlyLayerRunsUncached)
{
  int32_t index = -2;
  EXPECT_EQ(db_cache_ptsonly_scan_by_id(stream, 1, &index), -1);
  EXPECT_EQ(index, -1);
  for (int32_t layer = 1; layer <= 50; ++layer) {
    ASSERT_EQ(db_cache_ptsonly_add_by_id(stream, layer, &index), 0);
    EXPECT_EQ(index, layer - 1);
  }
  EXPECT_EQ(db_cache_ptsonly_add_by_id(stream, 51, &index), -1);
  EXPECT_EQ(index, -1);
  const CursorCache &cache = db->cursor_cache;
  EXPECT_EQ(cache.points_only_used, 50);
  EXPECT_EQ(cache.points_only_misses, 50);
  EXPECT_EQ(cache.cursors_used, 50);

  EXPECT_EQ(db_cache_ptsonly_scan_by_id(stream, 7, &index), -1) << "taken but not prepared";
  db->cursor_cache.points_only[6].active = 1;
  EXPECT_EQ(db_cache_ptsonly_scan_by_id(stream, 7, &index), 0);
  EXPECT_EQ(index, 6);
  EXPECT_EQ(cache.points_only[6].hits, 1);
  EXPECT_EQ(cache.points_only_hits, 1);
}

TEST_F(LiveStreams, TheLowestPointsOnlySlotOfALayerDecides)
{
  PointsOnlyCursor *slots = db->cursor_cache.points_only;
  int32_t index = -2;
  ASSERT_EQ(db_cache_ptsonly_add_by_id(stream, 7, &index), 0);
  ASSERT_EQ(db_cache_ptsonly_add_by_id(stream, 8, &index), 0);
  ASSERT_EQ(db_cache_ptsonly_add_by_id(stream, 7, &index), 0);
  ASSERT_EQ(index, 2);
  slots[2].active = 1;
  EXPECT_EQ(db_cache_ptsonly_scan_by_id(stream, 7, &index), -1) << "slot 0 was closed";
  EXPECT_EQ(index, -1);
  slots[0].active = 1;
  EXPECT_EQ(db_cache_ptsonly_scan_by_id(stream, 7, &index), 0);
  EXPECT_EQ(index, 0);
}

TEST_F(LiveStreams, APointsOnlySlotObeysTheBudgetAndAHeldCursorUsedTwiceStays)
{
  close_stream();
  OpenCursors setting(2); // max_cursors 1
  open();
  HeldCursor &held = db->cursor_cache.held[20];
  for (int use = 0; use < 2; ++use) {
    int32_t prepared = 0;
    ASSERT_EQ(db_held_cursor_open(db.get(), &held, "SELECT 1 FROM DUAL", 0, 0, 0, &prepared), 0);
    db_held_cursor_done(db.get(), &held, false);
  }
  EXPECT_EQ(held.active, 1);
  int32_t index = -1;
  ASSERT_EQ(db_cache_ptsonly_add_by_id(stream, 3, &index), 0);
  PointsOnlyCursor &slot = db->cursor_cache.points_only[index];
  db_sda_init(db.get(), &slot.statement);
  ASSERT_EQ(db_sda_prepare_stmt(&slot.statement, "SELECT 1 FROM DUAL"), 0);
  slot.active = 1;
  slot.hits = 1;
  EXPECT_EQ(db->cursor_cache.cursors_used, 2);
  db_cache_check_max_cursors_by_sda(db.get(), &slot.statement, &slot.hits, &slot.active);
  EXPECT_EQ(slot.active, 0);
  EXPECT_EQ(slot.statement.stmt, nullptr);
  EXPECT_EQ(db->cursor_cache.cursors_used, 1);

  // Over budget again: the held cursor, used twice already, stays.
  ASSERT_EQ(db_cache_ptsonly_add_by_id(stream, 4, &index), 0);
  int32_t prepared = 0;
  ASSERT_EQ(db_held_cursor_open(db.get(), &held, "SELECT 1 FROM DUAL", 0, 0, 0, &prepared), 0);
  db_held_cursor_done(db.get(), &held, false);
  EXPECT_EQ(held.active, 1);
  EXPECT_EQ(held.hits, 3);
}

TEST_F(LiveStreams, ClosingInTheMiddleOfALongValueDrainsItsPieces)
{
  db_execute_ddlsql(db.get(), "DROP TABLE long_rows", 0, DB_EXEC_RESET);
  ASSERT_EQ(db_execute_ddlsql(db.get(), "CREATE TABLE long_rows (id NUMBER(10), data BLOB)", 1,
                              DB_EXEC_RESET),
            0);
  // 200000 bytes: four pieces of the drain.
  std::string value(200000, 'y');
  DB_SDA insert;
  db_sda_init(db.get(), &insert);
  insert.binds_requested = 1;
  ASSERT_EQ(db_sda_prepare_stmt(&insert, "INSERT INTO long_rows (id, data) VALUES (1, :data)"), 0);
  ASSERT_EQ(db_sda_bind_by_name(&insert, ":data", value.data(), static_cast<int32_t>(value.size()),
                                SQLT_LBI, nullptr, nullptr),
            0);
  ASSERT_EQ(db_sda_execute_stmt(&insert, 1, DB_EXEC_DEFAULT), 0) << db->error.err_msg1;
  db_sda_free(&insert);
  stream->long_fetches = static_cast<DB_LONG_FETCH *>(std::calloc(1, sizeof(DB_LONG_FETCH)));
  stream->long_fetch_count = 1;
  DB_LONG_FETCH &fetch = stream->long_fetches[0];
  db_sda_init(db.get(), &fetch.statement);
  fetch.statement.defines_requested = 1;
  ASSERT_EQ(db_sda_prepare_stmt(&fetch.statement, "SELECT data FROM long_rows"), 0);
  fetch.prepared = 1;
  ASSERT_EQ(
      db_sda_define_by_pos(&fetch.statement, 1, nullptr, 0, SQLT_LBI, nullptr, nullptr, nullptr),
      0);
  ASSERT_EQ(db_sda_execute_stmt(&fetch.statement, 0, DB_EXEC_DEFAULT), 0) << db->error.err_msg1;
  fetch.buffer = std::malloc(1000);
  fetch.buffer_size = 1000;
  int16_t indicator = 0;
  uint16_t code = 0;
  uint32_t length = 0;
  fetch.status = db_sda_fetch(&fetch.statement, 1);
  ASSERT_EQ(fetch.status, 99);
  ASSERT_EQ(
      db_sda_set_piecewise_info(&fetch.statement, fetch.buffer, 1000, &indicator, &length, &code),
      0);
  fetch.status = db_sda_fetch(&fetch.statement, 1);
  ASSERT_EQ(fetch.status, 99) << "the first 1000 bytes read, more to come";

  EXPECT_EQ(db_stream_drain_long_fetches(stream), 0);
  EXPECT_TRUE(fetch.status == 0 || fetch.status == 1403) << fetch.status;
  DB_stream_close(stream, 0, 0);
  EXPECT_EQ(stream->long_fetches, nullptr);
  EXPECT_EQ(stream->long_fetch_count, 0);
  db_execute_ddlsql(db.get(), "DROP TABLE long_rows", 0, DB_EXEC_RESET);
}

} // namespace
} // namespace vlmdb::test
