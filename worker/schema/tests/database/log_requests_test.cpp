// The log-file requests end to end on the live cluster: a table log file
// created, opened by its record, given ids and read back through the
// worker's handlers and operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "logfiles/tests/database/logfile_cases.h"
#include "main/handlers/tests/handler_harness.h"
#include "streams/server_stream.h"
#include "testing/layers_fixture.h"
#include "vlm_channel_records.h"
#include "vlm_dbstream.h"

namespace vlmdb::test
{
namespace
{

class LogRequests : public ::testing::Test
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
  }
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0);
    drop_catalogue(c);
    ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
    h.conn.dbms = c.get();
    h.conn.max_blob_size = 4096;
  }
  // 150 LogOpenByLoginfo: the descriptor, the record as opened.
  VL_LOG open(VL_LOGINFO &loginfo, int32_t mode)
  {
    EXPECT_EQ(CH_write_logfile(h.client, &loginfo), 0);
    EXPECT_EQ(CH_write_long(h.client, mode), 0);
    EXPECT_EQ(h.run(150), 0) << c->error.err_msg1;
    EXPECT_EQ(h.read_long(), 0);
    EXPECT_EQ(CH_read_logfile(h.client, &loginfo), 0);
    return h.read_long();
  }
  LogConnection c;
  handler_test::Harness h;
};

TEST_F(LogRequests, ATableLogFileTakesIdsAndGivesThemBackUntilItsEnd)
{
  VL_LOGINFO loginfo = parcels_logfile("WORKER_LOG", IdTable::Shared);
  std::memcpy(loginfo.tag, "LoG", 4);
  ASSERT_EQ(CH_write_logfile(h.client, &loginfo), 0);
  ASSERT_EQ(h.run(155), 0) << c->error.err_msg1;
  ASSERT_EQ(h.read_long(), 0);
  ASSERT_EQ(CH_read_logfile(h.client, &loginfo), 0);
  EXPECT_GT(loginfo.logfile_id, 0);

  const VL_LOG writer = open(loginfo, 2);
  ASSERT_GT(writer, 0);
  const int32_t ids[] = {3, 1, 2, 2};
  ASSERT_EQ(CH_write_long(h.client, writer), 0);
  ASSERT_EQ(CH_write_long(h.client, 4), 0);
  ASSERT_EQ(CH_write_fid_array(h.client, ids, 4), 0);
  EXPECT_EQ(h.run(19), 0) << c->error.err_msg1;
  EXPECT_EQ(h.read_long(), 0);
  ASSERT_EQ(CH_write_long(h.client, writer), 0);
  EXPECT_EQ(h.run(16), 0);
  EXPECT_EQ(h.read_long(), 0);

  // Four ids, three of them distinct: the count, then the sort keeps one of each.
  ASSERT_EQ(CH_write_logfile(h.client, &loginfo), 0);
  EXPECT_EQ(h.run(157), 0) << c->error.err_msg1;
  EXPECT_EQ(h.read_long(), 0);
  EXPECT_EQ(h.read_long(), 3);
  ASSERT_EQ(CH_write_string(h.client, "WORKER_LOG"), 0);
  EXPECT_EQ(h.run(33), 0) << c->error.err_msg1;
  EXPECT_EQ(h.read_long(), 0);
  EXPECT_EQ(h.read_long(), 3);
  EXPECT_EQ(stored_ids(loginfo), (std::multiset<int32_t>{1, 2, 3}));

  const VL_LOG reader = open(loginfo, 0);
  ASSERT_GT(reader, 0);
  std::vector<int32_t> read;
  VL_ERROR_CODE status = 0;
  for (int round = 0; round < 3 && status == 0; ++round) {
    ASSERT_EQ(CH_write_long(h.client, reader), 0);
    ASSERT_EQ(CH_write_long(h.client, 5000), 0);
    status = h.run(158);
    ASSERT_EQ(h.read_long(), status);
    const int32_t count = h.read_long();
    std::vector<int32_t> page(static_cast<size_t>(count));
    if (count > 0) {
      ASSERT_EQ(CH_read_fid_array(h.client, page.data(), count), 0);
    }
    read.insert(read.end(), page.begin(), page.end());
  }
  EXPECT_EQ(status, -4);
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, (std::vector<int32_t>{1, 2, 3}));
  ASSERT_EQ(CH_write_long(h.client, reader), 0);
  EXPECT_EQ(h.run(16), 0);
  EXPECT_EQ(h.read_long(), 0);

  // 40 copies, 39 combines (union: the count is the status), 17 deletes.
  ASSERT_EQ(CH_write_string(h.client, "WORKER_LOG"), 0);
  ASSERT_EQ(CH_write_string(h.client, "WORKER_COPY"), 0);
  EXPECT_EQ(h.run(40), 0) << c->error.err_msg1;
  EXPECT_EQ(h.read_long(), 0);
  ASSERT_EQ(CH_write_string(h.client, "WORKER_LOG"), 0);
  ASSERT_EQ(CH_write_string(h.client, "WORKER_COPY"), 0);
  ASSERT_EQ(CH_write_string(h.client, "WORKER_BOTH"), 0);
  ASSERT_EQ(CH_write_long(h.client, 2), 0);
  EXPECT_EQ(h.run(39), 3) << c->error.err_msg1;
  EXPECT_EQ(h.read_long(), 3);
  VL_LOGINFO both{};
  ASSERT_EQ(DB_log_get_by_name(c.get(), "WORKER_BOTH", &both), 0);
  EXPECT_EQ(stored_ids(both), (std::multiset<int32_t>{1, 2, 3}));
  ASSERT_EQ(CH_write_string(h.client, "WORKER_COPY"), 0);
  EXPECT_EQ(h.run(17), 0) << c->error.err_msg1;
  EXPECT_EQ(h.read_long(), 0);
  VL_LOGINFO gone{};
  EXPECT_EQ(DB_log_get_by_name(c.get(), "WORKER_COPY", &gone), -43);
  EXPECT_EQ(h.waiting(), 0);
}

TEST_F(LogRequests, SetLogFileSwitchesAStreamsAutomaticLoggingOn)
{
  VL_LOGINFO loginfo = parcels_logfile("STREAM_LOG", IdTable::Shared);
  std::memcpy(loginfo.tag, "LoG", 4);
  ASSERT_EQ(CH_write_logfile(h.client, &loginfo), 0);
  ASSERT_EQ(h.run(155), 0) << c->error.err_msg1;
  ASSERT_EQ(h.read_long(), 0);
  ASSERT_EQ(CH_read_logfile(h.client, &loginfo), 0);
  const VL_LOG descriptor = open(loginfo, 2);
  ASSERT_GT(descriptor, 0);

  const std::string owner = test_user();
  DB_STREAM *dbms_stream = nullptr;
  ASSERT_EQ(
      DB_stream_init(&dbms_stream, c.get(), owner.c_str(), "process_stream", VL_STREAM_SPEC{}), 0);
  Server_Stream stream{};
  stream.stream_id = 5;
  stream.connection = &h.conn;
  stream.dbms_stream = dbms_stream;
  h.conn.streams = &stream;
  // A descriptor that is not open is refused and leaves the stream as it was.
  for (VL_LOG asked : {descriptor + 100, descriptor}) {
    ASSERT_EQ(CH_write_long(h.client, 5), 0);
    ASSERT_EQ(CH_write_long(h.client, asked), 0);
    ASSERT_EQ(CH_write_long(h.client, 1), 0);
    const int status = h.run(58);
    EXPECT_EQ(h.read_long(), status);
    if (asked == descriptor) {
      EXPECT_EQ(status, 0) << c->error.err_msg1;
      EXPECT_EQ(stream.logfile_id, descriptor);
      EXPECT_EQ(stream.logfile_only, 1);
    } else {
      EXPECT_NE(status, 0);
      EXPECT_EQ(stream.logfile_id, 0);
    }
  }
  h.conn.streams = nullptr;
  DB_stream_free(dbms_stream);
  std::free(dbms_stream);
  ASSERT_EQ(CH_write_long(h.client, descriptor), 0);
  EXPECT_EQ(h.run(16), 0);
  EXPECT_EQ(h.read_long(), 0);
}

TEST_F(LogRequests, ALayerLogFileWaitsForItsLayer)
{
  ASSERT_EQ(CH_write_string(h.client, "LAYER_LOG"), 0);
  ASSERT_EQ(CH_write_long(h.client, 3), 0);
  ASSERT_EQ(CH_write_string(h.client, "PARCELS"), 0);
  ASSERT_EQ(CH_write_long(h.client, 1), 0);
  EXPECT_EQ(h.run(15), -20);
  EXPECT_EQ(h.read_long(), -20);
  EXPECT_EQ(h.waiting(), 0);
}

} // namespace
} // namespace vlmdb::test
