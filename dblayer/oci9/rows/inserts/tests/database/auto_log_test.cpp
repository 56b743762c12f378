// Ids of written rows in the stream's automatic log: a table log gets the
// row ids of the rows an array execution wrote, a layer log the feature
// ids, a failed execution none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/stream/stream.h"
#include "logfiles/open_files.h"
#include "logfiles/tests/database/fixture.h"
#include "query/stream_auto_log.h"
#include "rows/inserts/insert_array.h"
#include "rows/inserts/tests/database/logged_ids.h"
#include "rows/values/auto_log_ids.h"
#include "rows/values/row_values.h"
#include "vlm_dblog.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

VL_COLUMN_DEF column_of(const char *name, int32_t type, int32_t size)
{
  VL_COLUMN_DEF c{};
  std::snprintf(c.column_name, sizeof c.column_name, "%s", name);
  c.vlm_type = type;
  c.size = size;
  return c;
}

class AutoLog : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    ensure_dbtune_table();
    set_keyword("LOGFILE_DEFAULTS", {});
    set_keyword(keyword_of_test_user(), {});
    recreate_layer_tables();
    recreate_table_registry();
    register_table(7, test_user(), "PARCELS", 2);
  }
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0);
    drop_catalogue(c);
    ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
    c->connection_id = 7403;
    c.sql("DROP TABLE parcels");
    ASSERT_EQ(c.sql("CREATE TABLE parcels (objectid INTEGER NOT NULL, name VARCHAR2(8))"), 0);
    ASSERT_EQ(c.sql("CREATE UNIQUE INDEX parcels_id ON parcels (objectid)"), 0);
    VL_LOGINFO loginfo{};
    std::snprintf(loginfo.logfile_name, sizeof loginfo.logfile_name, "WRITTEN");
    std::snprintf(loginfo.table_name, sizeof loginfo.table_name, "%s.PARCELS", test_user());
    loginfo.flags = DB_LOG_PERSISTENT | DB_LOG_TABLE_TARGET;
    ASSERT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_CLEAR, &log), 0) << c->error.err_msg1;
    logged = loginfo;

    VL_STREAM_SPEC spec{};
    spec.attribute_bytes = 10000;
    spec.max_array_size = 250;
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "s", spec), 0);
    ASSERT_EQ(DB_stream_set_auto_log(stream, log), 0);
    ASSERT_EQ(db_row_values_allocate(stream, columns, 2, 0), 0);
    stream->row_values.row_id_column = 0;
    stream->insert.binds_requested = 2;
    ASSERT_EQ(db_stream_prepare_stmt(stream, &stream->insert,
                                     "INSERT INTO parcels (objectid, name) VALUES (:a1, :a2)"),
              0);
    const int32_t sizes[] = {8, 16};
    ASSERT_EQ(S_allocate_insert_array(stream, sizes, columns, 24), 0);
  }
  void TearDown() override
  {
    DB_stream_free(stream);
    std::free(stream);
    while (DB_LOGFILE_DESC *d = c->logfiles.open_logfiles)
      db_log_free_descriptor(c.get(), d);
  }
  int32_t buffer(int32_t id)
  {
    char name[] = "n";
    void *values[] = {&id, name};
    const int16_t indicators[] = {VL_IND_VALUE, VL_IND_VALUE};
    int32_t feature_id = 0;
    return db_buffer_insert_row(stream, indicators, values, &feature_id);
  }
  // The ids of the log file, in order, once its writer is closed.
  std::vector<int32_t> logged_ids()
  {
    return read_logged_ids(c.get(), log, &logged);
  }
  const VL_COLUMN_DEF columns[2] = {column_of("OBJECTID", VL_INT32_TYPE, 4),
                                    column_of("NAME", VL_STRING_TYPE, 8)};
  LogConnection c;
  DB_STREAM *stream = nullptr;
  VL_LOG log = 0;
  VL_LOGINFO logged{};
};

TEST_F(AutoLog, ATableLogGetsTheRowIdsOfExecutedRowsOnly)
{
  ASSERT_EQ(buffer(11), 0);
  ASSERT_EQ(buffer(12), 0);
  ASSERT_EQ(DB_stream_flush_buffered_inserts(stream), 0) << c->error.err_msg1;
  ASSERT_EQ(buffer(13), 0);
  ASSERT_EQ(buffer(11), 0); // a duplicate: the execution fails
  EXPECT_EQ(db_execute_all_buffers(stream), -51);
  EXPECT_EQ(logged_ids(), (std::vector<int32_t>{11, 12}));
}

TEST_F(AutoLog, ALayerLogGetsFeatureIdsAndAnEmptyListNothing)
{
  stream->auto_log.loginfo.flags = DB_LOG_LAYER_TARGET;
  const int32_t features[] = {5, 6};
  const int32_t rows[] = {50, 60};
  EXPECT_EQ(db_stream_auto_log_ids(stream, features, 0, rows, 2), 0);
  EXPECT_EQ(db_stream_auto_log_ids(stream, features, 2, rows, 2), 0);
  stream->auto_log.loginfo.flags = DB_LOG_TABLE_TARGET;
  EXPECT_EQ(db_stream_auto_log_ids(stream, features, 2, rows, 0), 0);
  EXPECT_EQ(logged_ids(), (std::vector<int32_t>{5, 6}));
}

} // namespace
} // namespace vlmdb::test
