// Deletes under a state on hand-made versioned tables: PARCELS of
// registration 7 with its tables A7 and D7 and the state tree 0 -> 1 -> 2
// beside 0 -> 3.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "core/stream_parameters.h"
#include "core/tests/database/raster_catalogue.h"
#include "core/tests/database/superuser_link.h"
#include "core/trace/session_trace.h"
#include "logfiles/tests/database/fixture.h"
#include "rows/deletes/deletes.h"
#include "rows/state_deletes/state_delete.h"
#include "testing/versioned_tables.h"
#include "vlm_dbdeletes.h"
#include "vlm_dblog.h"
#include "vlm_dbstate_deletes.h"

namespace vlmdb::test
{
namespace
{

class StateDeletes : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    prepare_log_file_tests();
    make_state_tree();
  }
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0);
    drop_catalogue(c);
    ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
    make_versioned_tables(c.get(), "parcels", 7, "objectid INTEGER, name VARCHAR2(20)");
    // State 2 sees base rows 1, 3 and 4, row 2 as changed in state 1 and
    // row 6 added in 2; row 5 (added in 1) was deleted in 2.
    c.sql("INSERT INTO parcels SELECT g, 'base' FROM generate_series(1, 4) g");
    c.sql("INSERT INTO a7 VALUES (2, 'two', 1), (5, 'five', 1), (6, 'six', 2), (7, 'seven', 3)");
    c.sql("INSERT INTO d7 VALUES (0, 2, 1), (1, 5, 2), (0, 4, 3)");
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "delete", VL_STREAM_SPEC{}), 0);
    registration = versioned_registration(7, "PARCELS", 0x1 | 0x2 | 0x8);
    one_table_filter("PARCELS", 7, columns, 2, &table, &filter);
    read_state(c.get(), &filter, STATE_FILTER_NORMAL, 2);
  }
  void TearDown() override
  {
    c->session_trace = nullptr;
    std::free(filter.lineage_list);
    DB_stream_free(stream);
    std::free(stream);
  }
  std::string rows(const char *table, const char *order)
  {
    return ordered_rows(c.get(), table, order);
  }
  std::string adds()
  {
    return rows("a7", "objectid || ':' || vlm_state_id");
  }
  std::string deletes()
  {
    return deletes_rows(c.get(), "d7");
  }

  LogConnection c;
  DB_STREAM *stream = nullptr;
  VL_REGINFO registration{};
  char object_id[9] = "OBJECTID";
  char name[5] = "NAME";
  char *columns[2] = {object_id, name};
  StateFilterTable table{};
  StateFilter filter{};
};

TEST_F(StateDeletes, ARowOfTheStateLeavesTheAddsTableOthersGetADeletesRow)
{
  const std::string adds_before = adds(), deletes_before = deletes();
  EXPECT_EQ(DB_stream_delete_state_where(stream, &registration, " where OBJECTID = 6", &filter), 0)
      << c.log.text();
  EXPECT_EQ(adds(), "2:1 5:1 7:3");
  EXPECT_EQ(deletes(), deletes_before);

  EXPECT_EQ(
      DB_stream_delete_state_where(stream, &registration, "PARCELS.OBJECTID IN (1, 2)", &filter), 0)
      << c.log.text();
  EXPECT_EQ(adds(), "2:1 5:1 7:3");
  EXPECT_EQ(deletes(), "1:0@2 2:0@1 2:1@2 4:0@3 5:1@2");
  EXPECT_EQ(rows("parcels", "objectid || ''"), "1 2 3 4");
}

TEST_F(StateDeletes, NoVisibleRowDeletesNothing)
{
  const std::string adds_before = adds(), deletes_before = deletes();
  EXPECT_EQ(DB_stream_delete_state_where(stream, &registration, "OBJECTID IN (5, 7)", &filter),
            -1002);
  const int32_t none[] = {5};
  EXPECT_EQ(DB_stream_delete_state_by_ids(stream, &registration, none, 1, &filter), -1002);
  EXPECT_EQ(adds(), adds_before);
  EXPECT_EQ(deletes(), deletes_before);
}

TEST_F(StateDeletes, NoIdsSendNothing)
{
  SessionTrace trace;
  trace.level = 1;
  c->session_trace = &trace;
  EXPECT_EQ(DB_stream_delete_state_by_ids(stream, &registration, nullptr, 0, &filter), 0);
  EXPECT_EQ(trace.execute, 0);
}

// Without shapes, rasters or documents the rows are never read: one insert
// writes every deletes-table row and one delete empties the adds table.
TEST_F(StateDeletes, RowsOfAPlainTableAreWrittenByOneStatementEach)
{
  // 251 base rows seen through the lineage and 151 rows of state 2.
  c.sql("INSERT INTO parcels SELECT g, 'more' FROM generate_series(1001, 1251) g");
  c.sql("INSERT INTO a7 SELECT g, 'new', 2 FROM generate_series(2001, 2151) g");
  SessionTrace trace;
  trace.level = 1;
  c->session_trace = &trace;
  EXPECT_EQ(DB_stream_delete_state_where(stream, &registration, "OBJECTID > 1000", &filter), 0)
      << c.log.text();
  c->session_trace = nullptr;
  // The one select finds the table's layer; no row is read.
  EXPECT_LE(trace.selects, 1);
  EXPECT_EQ(trace.inserts, 1);
  EXPECT_EQ(trace.deletes, 1);
  EXPECT_EQ(scalar(c.get(), "SELECT count(*) FROM d7 WHERE deleted_at = 2 AND vlm_state_id = 0"),
            "251");
  EXPECT_EQ(scalar(c.get(), "SELECT count(*) FROM a7 WHERE objectid > 2000"), "0");
  EXPECT_EQ(adds(), "2:1 5:1 6:2 7:3");
}

// A failed write is the stream's error and leaves the other table alone.
TEST_F(StateDeletes, AFailedWriteIsReported)
{
  c.sql("ALTER TABLE d7 ADD CONSTRAINT d7_none CHECK (vlm_deletes_row_id <> 1)");
  const std::string adds_before = adds(), deletes_before = deletes();
  EXPECT_EQ(DB_stream_delete_state_where(stream, &registration, "OBJECTID IN (1, 6)", &filter),
            -51);
  EXPECT_EQ(DB_stream_get_xerr(stream).ext_error, 2290);
  EXPECT_EQ(adds(), adds_before);
  EXPECT_EQ(deletes(), deletes_before);
}

TEST_F(StateDeletes, LongIdListsGoThroughATemporaryLogFile)
{
  c.sql("INSERT INTO parcels SELECT g, 'more' FROM generate_series(1001, 1151) g");
  for (int32_t count : {150, 151}) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < count; ++i)
      ids.push_back(1001 + i);
    c.sql("DELETE FROM d7 WHERE vlm_deletes_row_id > 1000");
    EXPECT_EQ(DB_stream_delete_state_by_ids(stream, &registration, ids.data(), count, &filter), 0)
        << c.log.text();
    EXPECT_EQ(scalar(c.get(), "SELECT count(*) FROM d7 WHERE vlm_deletes_row_id > 1000"),
              std::to_string(count));
    EXPECT_EQ(scalar(c.get(), "SELECT count(*) FROM vlm_logfiles"), "0");
    EXPECT_EQ(scalar(c.get(), "SELECT count(*) FROM vlm_logfile_data"), "0");
  }
}

TEST_F(StateDeletes, APreparedDeleteRunsAgainWithNewValues)
{
  ASSERT_EQ(DB_stream_init_delete_table(stream, "PARCELS", "OBJECTID = ?"), 0);
  int32_t value = 1;
  VL_INPUT_DESC description{};
  description.vlm_type = VL_INT32_TYPE;
  void *values[] = {&value};
  DB_stream_set_parameter_info(stream, 1, &description, values);
  ASSERT_EQ(DB_stream_execute_delete_state(stream, &registration, &filter), 0) << c.log.text();
  ASSERT_NE(stream->state_delete, nullptr);
  const OCIStmt *prepared = stream->state_delete->set_deletes_insert.stmt;
  value = 3;
  ASSERT_EQ(DB_stream_execute_delete_state(stream, &registration, &filter), 0) << c.log.text();
  EXPECT_EQ(stream->state_delete->set_deletes_insert.stmt, prepared);
  value = 6;
  ASSERT_EQ(DB_stream_execute_delete_state(stream, &registration, &filter), 0);
  EXPECT_EQ(deletes(), "1:0@2 2:0@1 3:0@2 4:0@3 5:1@2");
  EXPECT_EQ(adds(), "2:1 5:1 7:3");
  value = 5;
  EXPECT_EQ(DB_stream_execute_delete_state(stream, &registration, &filter), -1002);
  // Another kept clause is prepared anew.
  ASSERT_EQ(DB_stream_init_delete_table(stream, "PARCELS", "NAME = 'base' AND OBJECTID > ?"), 0);
  value = 3;
  ASSERT_EQ(DB_stream_execute_delete_state(stream, &registration, &filter), 0) << c.log.text();
  EXPECT_EQ(deletes(), "1:0@2 2:0@1 3:0@2 4:0@2 4:0@3 5:1@2");
  DB_stream_close(stream, 0, 0);
  EXPECT_EQ(stream->state_delete, nullptr);
}

TEST_F(StateDeletes, KindThreeViewsBindTheirLineage)
{
  read_state(c.get(), &filter, STATE_FILTER_NORMAL_SL_JOIN, 2);
  EXPECT_EQ(DB_stream_delete_state_where(stream, &registration, "OBJECTID IN (2, 6)", &filter), 0)
      << c.log.text();
  EXPECT_EQ(adds(), "2:1 5:1 7:3");
  EXPECT_EQ(deletes(), "2:0@1 2:1@2 4:0@3 5:1@2");
}

TEST_F(StateDeletes, LayersAndRasterColumnsOfTheirCataloguesAreNeeded)
{
  // Layers wait for their catalogue; the raster catalogue has no raster
  // column of the table. The catalogue is made first: the session's reads
  // hold the spatial references that its tables refer to until it ends.
  ASSERT_EQ(superuser_in("", raster_catalogue_sql()), "");
  registration.flags |= 0x4;
  EXPECT_EQ(DB_stream_delete_state_where(stream, &registration, "OBJECTID = 1", &filter), -20);
  registration.flags = (registration.flags & ~0x4) | 0x40;
  EXPECT_EQ(DB_stream_delete_state_where(stream, &registration, "OBJECTID = 1", &filter), -226);
  EXPECT_EQ(deletes(), "2:0@1 4:0@3 5:1@2");
}

} // namespace
} // namespace vlmdb::test
