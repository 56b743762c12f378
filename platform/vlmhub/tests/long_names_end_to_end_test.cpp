// Long names and requests cut short, through the listener and a worker: a
// name longer than the request's form carries is refused before anything
// is sent and the connection stays in step; a request that is cut short
// all the same ends the link at once, so that neither side waits for the
// rest; and what follows a request the worker cannot read whole is never
// taken for a request.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "hub_session.h"
#include "vlm_channel_values.h"
#include "vlm_connection_api.h"
#include "vlm_fetch_api.h"
#include "vlm_query_api.h"
#include "vlm_queryinfo_api.h"
#include "vlm_request.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"

namespace long_names_end_to_end_test
{

namespace
{

using namespace hub_test;

constexpr char kTable[] = "E2E_LONG_NAMES";

// `call`'s status, or a failure when it has not returned within the time:
// the link is then shut down so that the call returns.
VL_ERROR_CODE within_seconds(VL_CONNECTION *connection, int seconds,
                             const std::function<VL_ERROR_CODE()> &call)
{
  std::packaged_task<VL_ERROR_CODE()> task(call);
  std::future<VL_ERROR_CODE> result = task.get_future();
  std::thread runner(std::move(task));
  if (result.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    ADD_FAILURE() << "the call waited more than " << seconds << " s";
    shutdown(connection->socket, SHUT_RDWR);
  }
  runner.join();
  return result.get();
}

// True once the process has ended, waiting up to five seconds.
bool ended(pid_t pid)
{
  for (int i = 0; i < 50; ++i) {
    if (kill(pid, 0) != 0)
      return true;
    usleep(100000);
  }
  return false;
}

class LongNames : public ClientSession
{
protected:
  void SetUp() override
  {
    ClientSession::SetUp();
    VL_table_delete(connection, kTable);
    VL_COLUMN_DEF id{};
    std::strcpy(id.column_name, "ID");
    id.vlm_type = 2;
    id.nulls_allowed = 1;
    id.row_id_type = 3;
    ASSERT_EQ(VL_table_create(connection, kTable, 1, &id, nullptr), 0)
        << connection->error.err_msg1;
  }
  void TearDown() override
  {
    ClientSession::TearDown();
    if (VL_CONNECTION *cleaner = connect_client(hub); cleaner != nullptr) {
      VL_table_delete(cleaner, kTable);
      VL_connection_free(cleaner);
    }
  }

  // A query of the table on a new stream: its set-up's status, then -4
  // from its first fetch, or what failed.
  std::string query_of_the_table()
  {
    VL_STREAM *stream = nullptr;
    if (VL_stream_create(connection, &stream) != 0)
      return "no stream";
    char table[] = "E2E_LONG_NAMES", id[] = "ID";
    char *tables[] = {table}, *columns[] = {id};
    const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
    std::string out = std::to_string(VL_stream_query(stream, 1, columns, &construct));
    if (out == "0" && VL_stream_execute(stream) == 0)
      out += " " + std::to_string(VL_stream_fetch(stream));
    VL_stream_free(stream);
    return out;
  }
};

// A table or column name up to the longest the query's form carries
// reaches the worker, which answers it; one character more is refused
// with -66 before anything is sent; the connection stays in step.
TEST_F(LongNames, ANameTheQueryCannotCarryIsRefusedBeforeSending)
{
  struct Case {
    size_t table;
    size_t column;
    bool refused;
  };
  const Case cases[] = {{193, 2, false}, {194, 2, true}, {226, 2, true},  {4100, 2, true},
                        {5, 259, false}, {5, 260, true}, {5, 300, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE("table " + std::to_string(c.table) + " column " + std::to_string(c.column));
    std::string table(c.table, 'T'), column(c.column, 'C');
    char *tables[] = {table.data()}, *columns[] = {column.data()};
    const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_stream_create(connection, &stream), 0);
    const VL_ERROR_CODE status = within_seconds(
        connection, 20, [&] { return VL_stream_query(stream, 1, columns, &construct); });
    if (c.refused)
      EXPECT_EQ(status, -66);
    else
      EXPECT_TRUE(status != 0 && status != -66 && status != -10) << status;
    EXPECT_EQ(within_seconds(connection, 20, [&] { return VL_stream_free(stream); }), 0);
    EXPECT_EQ(connection->link_lost, 0);
    EXPECT_EQ(query_of_the_table(), "0 -4");
  }
}

// The XPath and document-property names of a description travel in
// narrower fields than the description holds: one that does not fit is
// refused before sending.
TEST_F(LongNames, ADescriptionNameTheWireCannotCarryIsRefusedBeforeSending)
{
  struct Case {
    const char *what;
    std::function<VL_ERROR_CODE(VL_QUERYINFO *)> set;
  };
  const std::string long_table(226, 'T'), long_column(32, 'C');
  const Case cases[] = {
      {"XPath table", [&](VL_QUERYINFO *q) {
         return VL_queryinfo_set_xpath_constraint(q, long_table.c_str(), "DOC", "/a");
       }},
      {"XPath column", [&](VL_QUERYINFO *q) {
         return VL_queryinfo_set_xpath_constraint(q, kTable, long_column.c_str(), "/a");
       }},
      {"document property column", [&](VL_QUERYINFO *q) {
         return VL_queryinfo_set_xml_doc_property(q, kTable, long_column.c_str(), 1);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    VL_QUERYINFO *query = nullptr;
    ASSERT_EQ(VL_queryinfo_create(&query), 0);
    char table[] = "E2E_LONG_NAMES", id[] = "ID";
    char *tables[] = {table}, *columns[] = {id};
    ASSERT_EQ(VL_queryinfo_set_tables(query, 1, tables, nullptr), 0);
    ASSERT_EQ(VL_queryinfo_set_columns(query, 1, columns), 0);
    ASSERT_EQ(c.set(query), 0);
    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_stream_create(connection, &stream), 0);
    EXPECT_EQ(within_seconds(connection, 20,
                             [&] { return VL_stream_query_with_info(stream, query); }),
              -66);
    VL_stream_free(stream);
    VL_queryinfo_free(query);
    EXPECT_EQ(connection->link_lost, 0);
    EXPECT_EQ(query_of_the_table(), "0 -4");
  }
}

// A request cut short after its command code (as when a value cannot be
// written) ends the link: the connection's record holds -10, later
// requests answer -10 at once, and the worker, reading the end of its
// input, ends.
TEST_F(LongNames, ARequestCutShortEndsTheLinkAndLeavesNoSideWaiting)
{
  const pid_t worker = connection->server_pid;
  ASSERT_GT(worker, 0);
  ASSERT_EQ(VLS_connection_ok(connection), 0);
  ASSERT_EQ(VLS_srvr_command(connection->channel, QueryWithInfo), 0);
  ASSERT_EQ(CH_write_long(connection->channel, 1), 0);
  EXPECT_EQ(VLS_connection_return(connection, -10, 1), -10);
  EXPECT_EQ(connection->error.vlm_error, -10);
  EXPECT_STREQ(connection->error.err_msg1, "Network I/O error");
  EXPECT_EQ(connection->link_lost, 1);

  VL_ERROR error{};
  EXPECT_EQ(within_seconds(connection, 20,
                           [&] { return VL_connection_get_ext_error(connection, &error); }),
            -10);
  EXPECT_EQ(error.vlm_error, 0);
  EXPECT_STREQ(error.err_msg1, "");
  VL_STREAM *stream = nullptr;
  EXPECT_EQ(within_seconds(connection, 20, [&] { return VL_stream_create(connection, &stream); }),
            -10);
  EXPECT_TRUE(ended(worker));
}

// A stream request that fails on the link leaves -10 in the connection's
// record as well as the stream's.
TEST_F(LongNames, AStreamRequestThatLosesTheLinkTellsTheConnection)
{
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  shutdown(connection->socket, SHUT_RDWR);
  char table[] = "E2E_LONG_NAMES", id[] = "ID";
  char *tables[] = {table}, *columns[] = {id};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  EXPECT_EQ(VL_stream_query(stream, 1, columns, &construct), -10);
  EXPECT_EQ(stream->last_error.vlm_error, -10);
  EXPECT_EQ(connection->error.vlm_error, -10);
  EXPECT_STREQ(connection->error.err_msg1, "Network I/O error");
  VL_stream_free(stream);
}

// A request whose value the worker's reader refuses part-way (a column
// longer than its row) is answered -10 and ends the connection: the bytes
// after it, here the image of a whole request, are never served.
TEST_F(LongNames, WhatFollowsARequestTheWorkerCannotReadIsNeverServed)
{
  CHANLSYS *channel = connection->channel;
  std::vector<char> column(400, '\0'); // begins with command 0, GetConnectionError
  ASSERT_EQ(CH_write_command(channel, QueryWithInfo), 0);
  ASSERT_EQ(CH_write_long(channel, 1), 0);  // stream id
  ASSERT_EQ(CH_write_long(channel, 1), 0);  // one column ...
  ASSERT_EQ(CH_write_long(channel, static_cast<int32_t>(column.size())), 0);
  ASSERT_EQ(CH_write_block(channel, column.data(), static_cast<int32_t>(column.size())), 0);
  int32_t status = 0;
  ASSERT_EQ(CH_read_long(channel, &status), 0);
  EXPECT_EQ(status, -10);
  int32_t served = 0;
  EXPECT_NE(within_seconds(connection, 20, [&] { return CH_read_long(channel, &served); }), 0)
      << "the worker served " << served;
  EXPECT_TRUE(ended(connection->server_pid));
}

} // namespace

} // namespace long_names_end_to_end_test
