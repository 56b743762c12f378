// The in-place update of adds rows on hand-made versioned tables: PARCELS
// of registration 7 with its adds table A7, updated by a fetched row as the
// versioned update hands it over.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "core/trace/session_trace.h"
#include "query/stream_auto_log.h"
#include "rows/inserts/tests/database/logged_ids.h"
#include "rows/inserts/tests/database/row_write_fixture.h"
#include "rows/logfiles/tests/database/fixture.h"
#include "rows/state_updates/in_place/in_place_state.h"
#include "rows/updates/tests/database/update_fixture.h"
#include "versions/state_select/tests/database/versioned_tables.h"
#include "vlm_dblog.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

class InPlaceUpdate : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    prepare_log_file_tests();
  }
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0);
    make_versioned_tables(c.get(), "parcels", 7,
                          "objectid INTEGER, name VARCHAR2(10), shape INTEGER, notes CLOB");
    // Row 1 lives in the base table, in state 1 and in state 2; row 2 in
    // state 2 only.
    c.sql("INSERT INTO parcels VALUES (1, 'base', 5, 'base')");
    c.sql("INSERT INTO a7 VALUES (1, 'one', 5, 'one', 1), (1, 'two', 5, 'two', 2), "
          "(2, 'two', NULL, 'two', 2)");
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "update", VL_STREAM_SPEC{}), 0);
    registration = versioned_registration(7, "PARCELS", 0x1 | 0x2 | 0x8);
    table_name = std::string(test_user()) + ".PARCELS";
    adds_name = std::string(test_user()) + ".A7";
    row.registration = &registration;
    row.table_name = table_name.c_str();
    row.adds_table_name = adds_name.c_str();
    row.spatial_index = -1;
    row.row_id_position = 0;
    row.spatial_position = -1;
    row.fetched_indicators = fetched_indicators;
    row.fetched_values = fetched_values;
  }
  void TearDown() override
  {
    c->session_trace = nullptr;
    db_state_update_in_place_free(kept);
    DB_stream_free(stream);
    std::free(stream);
    db_transaction_rollback(c.get());
  }
  // Updates the columns of fetched row `id` of state `state` with the
  // values (indicators: all present when not given).
  int32_t update(const std::vector<VL_COLUMN_DEF> &defs, std::vector<void *> values, int32_t id,
                 int32_t state, std::vector<int16_t> indicators = {})
  {
    columns = defs;
    caller_values = std::move(values);
    caller_indicators = indicators.empty()
                            ? std::vector<int16_t>(caller_values.size(), VL_IND_VALUE)
                            : std::move(indicators);
    fetched_id = id;
    row.update_columns = columns.data();
    row.update_column_count = static_cast<int16_t>(columns.size());
    row.values = caller_values.data();
    row.indicators = caller_indicators.data();
    row.row_id = id;
    row.state_id = state;
    return db_state_update_in_place(stream, &kept, &row, &result);
  }
  std::string adds(const char *column)
  {
    const std::string order = "objectid || ':' || vlm_state_id";
    return scalar(c.get(), "SELECT string_agg(" + order + " || '=' || coalesce(" + column +
                               ", '-'), ' ' ORDER BY " + order + ") FROM a7");
  }

  LogConnection c;
  DB_STREAM *stream = nullptr;
  VL_REGINFO registration{};
  std::string table_name, adds_name;
  std::vector<VL_COLUMN_DEF> columns;
  std::vector<void *> caller_values;
  std::vector<int16_t> caller_indicators;
  int32_t fetched_id = 0;
  int16_t fetched_indicators[2] = {VL_IND_VALUE, VL_IND_VALUE};
  void *fetched_values[2] = {&fetched_id, nullptr};
  StateUpdateInPlaceRow row{};
  StateUpdateInPlaceResult result{};
  StateUpdateInPlace *kept = nullptr;
};

TEST_F(InPlaceUpdate, OnlyTheAddsRowOfTheStateChanges)
{
  char name[] = "changed";
  ASSERT_EQ(update({column("NAME", VL_COLUMN_STRING, 10)}, {name}, 1, 2), 0)
      << stream->error.err_msg1;
  EXPECT_EQ(adds("name"), "1:1=one 1:2=changed 2:2=two");
  EXPECT_EQ(scalar(c.get(), "SELECT name FROM parcels"), "base");
  EXPECT_EQ(result.logged_feature_id, 0);
  EXPECT_EQ(result.feature_updated, 0);
}

TEST_F(InPlaceUpdate, RowModeNamesTheRowByItsFetchedId)
{
  // The caller's last value is the row-id column; the UPDATE takes the
  // fetched row id.
  char name[] = "again";
  int32_t caller_id = 1;
  row.row_mode = 1;
  row.expected_row_id = 1;
  ASSERT_EQ(update({column("NAME", VL_COLUMN_STRING, 10), column("OBJECTID", VL_COLUMN_INT32, 4)},
                   {name, &caller_id}, 1, 1),
            0)
      << stream->error.err_msg1;
  EXPECT_EQ(adds("name"), "1:1=again 1:2=two 2:2=two");
}

TEST_F(InPlaceUpdate, LaterRowsReuseThePreparedStatement)
{
  char first[] = "first", second[] = "second", null_name[] = "";
  const std::vector<VL_COLUMN_DEF> defs = {column("NAME", VL_COLUMN_STRING, 10)};
  ASSERT_EQ(update(defs, {first}, 1, 2), 0) << stream->error.err_msg1;
  SessionTrace trace;
  trace.level = 1;
  c->session_trace = &trace;
  ASSERT_EQ(update(defs, {second}, 2, 2), 0) << stream->error.err_msg1;
  ASSERT_EQ(update(defs, {null_name}, 1, 2, {VL_IND_NULL}), 0) << stream->error.err_msg1;
  c->session_trace = nullptr;
  EXPECT_EQ(trace.parse, 0);
  EXPECT_EQ(trace.updates, 2);
  EXPECT_EQ(adds("name"), "1:1=one 1:2=- 2:2=second");
}

TEST_F(InPlaceUpdate, AClobIsWrittenIntoTheAddsRowOfTheStateOnly)
{
  LobValue notes("new notes", true);
  ASSERT_EQ(update({column("NOTES", VL_COLUMN_CLOB)}, {&notes.info}, 1, 2), 0)
      << stream->error.err_msg1;
  EXPECT_EQ(adds("notes"), "1:1=one 1:2=new notes 2:2=two");
  EXPECT_EQ(scalar(c.get(), "SELECT notes FROM parcels"), "base");
}

TEST_F(InPlaceUpdate, ARowThatIsGoneIsNotUpdated)
{
  char name[] = "none";
  const std::vector<VL_COLUMN_DEF> defs = {column("NAME", VL_COLUMN_STRING, 10)};
  EXPECT_EQ(update(defs, {name}, 9, 2), -1005);
  // Row 2 has no version in state 1.
  EXPECT_EQ(update(defs, {name}, 2, 1), -1005);
  EXPECT_EQ(adds("name"), "1:1=one 1:2=two 2:2=two");
}

TEST_F(InPlaceUpdate, AMissingAddsTableIsReported)
{
  c.sql("DROP TABLE a7");
  char name[] = "none";
  EXPECT_EQ(update({column("NAME", VL_COLUMN_STRING, 10)}, {name}, 1, 2), -37);
  EXPECT_EQ(kept->adds_update, nullptr);
}

TEST_F(InPlaceUpdate, ATableLogReceivesTheRowId)
{
  drop_catalogue(c);
  ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
  VL_LOGINFO loginfo{};
  std::snprintf(loginfo.logfile_name, sizeof loginfo.logfile_name, "UPDATED");
  std::snprintf(loginfo.table_name, sizeof loginfo.table_name, "%s.PARCELS", test_user());
  loginfo.flags = DB_LOG_PERSISTENT | DB_LOG_TABLE_TARGET;
  VL_LOG log = 0;
  ASSERT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_CLEAR, &log), 0) << c->error.err_msg1;
  ASSERT_EQ(DB_stream_set_auto_log(stream, log), 0) << stream->error.err_msg1;
  char name[] = "logged";
  const std::vector<VL_COLUMN_DEF> defs = {column("NAME", VL_COLUMN_STRING, 10)};
  ASSERT_EQ(update(defs, {name}, 2, 2), 0) << stream->error.err_msg1;
  EXPECT_EQ(update(defs, {name}, 9, 2), -1005);
  stream->auto_log.on = 0;
  EXPECT_EQ(read_logged_ids(c.get(), log, &loginfo), std::vector<int32_t>{2});
}

} // namespace
} // namespace vlmdb::test
