// Automatic logging switched on for a stream after the log file's table is
// checked against the stream's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/stream/stream.h"
#include "layers/tests/database/layers_fixture.h"
#include "query/stream_auto_log.h"
#include "rows/logfiles/open_files.h"
#include "rows/logfiles/tests/database/fixture.h"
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

TEST_F(StreamAutoLog, ADescriptorThatIsNotOpenIsRefused)
{
  EXPECT_EQ(DB_stream_set_auto_log(stream, 999), -45);
}

} // namespace
} // namespace vlmdb::test
