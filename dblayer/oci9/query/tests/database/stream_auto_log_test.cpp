// Automatic logging switched on for a stream after the log file's table is
// checked against the stream's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/layer_storage.h"
#include "core/stream/stream.h"
#include "layers/cache/layers_cache.h"
#include "logfiles/open_files.h"
#include "logfiles/tests/database/fixture.h"
#include "query/stream_auto_log.h"
#include "testing/layers_fixture.h"
#include "vlm_dblog.h"

namespace vlmdb::test
{
namespace
{

class StreamAutoLog : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    ensure_dbtune_table();
    set_keyword("LOGFILE_DEFAULTS", {});
    set_keyword(keyword_of_test_user(), {});
    recreate_table_registry();
    register_table(7, test_user(), "PARCELS", 2);
    recreate_layer_tables();
    register_table(8, test_user(), "ROADS", 2 | 8);
  }
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0);
    drop_catalogue(c);
    ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
    c->connection_id = 7402;
    ASSERT_EQ(db_layers_cache_create(c.get(), 10), 0);
    clear_layers();
    ASSERT_EQ(DB_stream_init(&stream, c.get(), test_user(), "s", VL_STREAM_SPEC{}), 0);
  }
  void TearDown() override
  {
    DB_stream_free(stream);
    std::free(stream);
    while (DB_LOGFILE_DESC *d = c->logfiles.open_logfiles)
      db_log_free_descriptor(c.get(), d);
  }
  // An open log file of a table of the test user.
  VL_LOG open_log(const char *name, const char *table)
  {
    VL_LOGINFO loginfo{};
    std::snprintf(loginfo.logfile_name, sizeof loginfo.logfile_name, "%s", name);
    std::snprintf(loginfo.table_name, sizeof loginfo.table_name, "%s.%s", test_user(), table);
    loginfo.flags = DB_LOG_PERSISTENT | DB_LOG_TABLE_TARGET;
    VL_LOG id = 0;
    EXPECT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_CLEAR, &id), 0) << c->error.err_msg1;
    return id;
  }
  // An open log file of the rows of a table's layer, found by its id.
  VL_LOG open_layer_log(const char *name, const char *table, int32_t layer_id)
  {
    VL_LOGINFO loginfo{};
    std::snprintf(loginfo.logfile_name, sizeof loginfo.logfile_name, "%s", name);
    std::snprintf(loginfo.table_name, sizeof loginfo.table_name, "%s.%s", test_user(), table);
    loginfo.flags = DB_LOG_PERSISTENT;
    DB_LOG_LAYER_ID(&loginfo) = layer_id;
    VL_LOG id = 0;
    EXPECT_EQ(DB_log_open(c.get(), &loginfo, DB_LOG_OPEN_CLEAR, &id), 0) << c->error.err_msg1;
    return id;
  }
  static void clear_layers()
  {
    superuser_ok("DELETE FROM vlm.layers; DELETE FROM vlm.spatial_references");
    add_spatial_reference(1, 1000);
  }
  static void add_layer_of(int32_t id, const char *table, int32_t eflags = 0x01000002)
  {
    LayerRow row;
    row.layer_id = id;
    row.owner = test_user();
    row.table = table;
    row.eflags = eflags;
    add_layer(row);
  }
  void stream_tables(std::vector<const char *> tables)
  {
    VL_SQL_CONSTRUCT construct{};
    construct.num_tables = static_cast<int32_t>(tables.size());
    construct.tables = const_cast<char **>(tables.data());
    const char *columns[] = {"NAME"};
    VL_QUERYINFO info{};
    info.num_columns = 1;
    info.columns = const_cast<char **>(columns);
    info.construct = &construct;
    ASSERT_EQ(db_set_queryinfo(stream, &info), 0);
  }
  void stream_table(const char *table)
  {
    std::snprintf(stream->layer_owner, sizeof stream->layer_owner, "%s", test_user());
    std::snprintf(stream->layer_table, sizeof stream->layer_table, "%s", table);
  }
  LogConnection c;
  DB_STREAM *stream = nullptr;
};

TEST_F(StreamAutoLog, TheLogFileMustBelongToTheStreamsTable)
{
  const VL_LOG parcels = open_log("PARCELS_LOG", "PARCELS");
  stream_table("STREETS");
  EXPECT_EQ(DB_stream_set_auto_log(stream, parcels), -24);
  EXPECT_EQ(stream->auto_log.on, 0);
  stream_table("PARCELS");
  ASSERT_EQ(DB_stream_set_auto_log(stream, parcels), 0);
  EXPECT_EQ(stream->auto_log.on, 1);
  EXPECT_EQ(stream->auto_log.descriptor, parcels);
  EXPECT_EQ(std::string(stream->auto_log.loginfo.logfile_name).find("PARCELS_LOG") !=
                std::string::npos,
            true);
}

TEST_F(StreamAutoLog, AStreamWithoutATableTakesTheLogFilesTable)
{
  const VL_LOG parcels = open_log("PARCELS_LOG", "PARCELS");
  ASSERT_EQ(DB_stream_set_auto_log(stream, parcels), 0);
  EXPECT_EQ(std::string(stream->layer_table), "PARCELS");
  EXPECT_EQ(std::string(stream->layer_owner), test_user());
}

TEST_F(StreamAutoLog, AMultiversionedTablesAddsTableIsItsOwn)
{
  const VL_LOG roads = open_log("ROADS_LOG", "ROADS");
  stream_table("A8");
  EXPECT_EQ(DB_stream_set_auto_log(stream, roads), 0);
  EXPECT_EQ(std::string(stream->layer_table), "A8");
  const VL_LOG parcels = open_log("PARCELS_LOG", "PARCELS");
  stream_table("A7"); // PARCELS is not multiversioned
  EXPECT_EQ(DB_stream_set_auto_log(stream, parcels), -24);
}

TEST_F(StreamAutoLog, ALayersLogFileGivesTheStreamItsLayer)
{
  add_layer_of(31, "PARCELS");
  const VL_LOG parcels = open_layer_log("PARCELS_LAYER_LOG", "PARCELS", 31);
  ASSERT_EQ(DB_stream_set_auto_log(stream, parcels), 0) << c->error.err_msg1;
  ASSERT_NE(stream->layer, nullptr);
  EXPECT_EQ(stream->layer->layer_id, 31);
  EXPECT_STREQ(stream->layer_table, "PARCELS");
  EXPECT_STREQ(stream->spatial_column, "SHAPE");
  EXPECT_EQ(std::string(stream->feature_table), std::string(test_user()) + ".F31");
  EXPECT_EQ(stream->auto_log.on, 1);
}

TEST_F(StreamAutoLog, ALayerIsCheckedAgainstTheStreamsTables)
{
  add_layer_of(31, "PARCELS");
  add_layer_of(32, "ROADS", 0x01000002 | DB_LAYER_LOAD_ONLY);
  const VL_LOG parcels = open_layer_log("PARCELS_LAYER_LOG", "PARCELS", 31);
  const VL_LOG roads = open_layer_log("ROADS_LAYER_LOG", "ROADS", 32);
  struct Case {
    std::vector<const char *> tables;
    VL_LOG log;
    int32_t expected;
  } cases[] = {
      {{"STREETS"}, parcels, -24},
      {{"STREETS", "parcels"}, parcels, 0},
      {{"ROADS"}, roads, -77},
      {{"STREETS"}, roads, -24},
  };
  for (const Case &c : cases) {
    stream_tables(c.tables);
    EXPECT_EQ(DB_stream_set_auto_log(stream, c.log), c.expected) << c.tables.back();
    EXPECT_EQ(stream->auto_log.on, c.expected == 0 ? 1 : 0);
  }
  // A stream of another table without a list of tables.
  db_free_queryinfo(stream);
  stream_table("STREETS");
  EXPECT_EQ(DB_stream_set_auto_log(stream, parcels), -24);
}

TEST_F(StreamAutoLog, ADescriptorThatIsNotOpenIsRefused)
{
  EXPECT_EQ(DB_stream_set_auto_log(stream, 999), -45);
}

} // namespace
} // namespace vlmdb::test
