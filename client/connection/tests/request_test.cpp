// The common road of a request: the command code, the worker's status, the
// error record and the bookkeeping of the link; the error texts and records
// read back, and the release.
#include "test_connection.h"
#include "vlm_channel_values.h"
#include "vlm_connection_api.h"
#include "vlm_dbms_names.h"
#include "vlm_request.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

namespace request_test
{

namespace
{

using fake::Long;
using fake::String;

bool all_zero(const VL_ERROR &error)
{
  static const VL_ERROR zero{};
  return std::memcmp(&error, &zero, sizeof error) == 0;
}

TEST(Request, WorkerStatusGoesIntoTheErrorRecord)
{
  TestConnection c(CH_KIND_XDR, {fake::request(30, {}, {Long(-25)})});
  EXPECT_EQ(road_request(c.get(), 30), -25);
  EXPECT_EQ(c->error.vlm_error, -25);
  EXPECT_STREQ(c->error.err_msg1, "Insufficient permissions");
  EXPECT_EQ(c->last_request_time, 0); // stamped when written, cleared by the failure
  EXPECT_EQ(c->link_lost, 0);
}

TEST(Request, ClosedPeerLosesTheLink)
{
  TestConnection c(CH_KIND_SOCKET, {fake::request(30, {}, {}, fake::End::Close)});
  EXPECT_EQ(road_request(c.get(), 30), -10);
  EXPECT_EQ(c->error.vlm_error, -10);
  EXPECT_STREQ(c->error.err_msg1, "Network I/O error");
  EXPECT_EQ(c->link_lost, 1);
  // The extended error tries the worker, fails and leaves a zero record.
  VL_ERROR error;
  std::memset(&error, 0x5A, sizeof error);
  EXPECT_EQ(VL_connection_get_ext_error(c.get(), &error), -10);
  EXPECT_TRUE(all_zero(error));
  EXPECT_EQ(c->link_lost, 1);
}

TEST(Request, BookkeepingByStatus)
{
  struct Case {
    VL_ERROR_CODE status;
    bool time_kept;
    int32_t link_lost, dbms_lost;
    const char *text;
  };
  const Case cases[] = {
      {0, true, 0, 0, ""},
      {-4, true, 0, 0, "Stream finished"},
      {-10, true, 1, 0, "Network I/O error"},
      {-409, true, 0, 1, "VLM has lost its connection with the underlying DBMS"},
      {-1, false, 0, 0, "Operation Failed"},
      {7, false, 0, 0, ""},
      {-1000, false, 0, 0, nullptr},
      {-1011, true, 0, 0, "No localized error messages"},
  };
  TestConnection c(CH_KIND_SOCKET, {});
  for (const Case &test : cases) {
    SCOPED_TRACE(test.status);
    c->last_request_time = 12345;
    c->link_lost = c->dbms_lost = 0;
    VLS_clear_connection_error(c.get());
    ASSERT_EQ(VLS_connection_ok(c.get()), 0);
    EXPECT_EQ(VLS_connection_return(c.get(), test.status, 1), test.status);
    EXPECT_EQ(c->last_request_time, test.time_kept ? 12345 : 0);
    EXPECT_EQ(c->link_lost, test.link_lost);
    EXPECT_EQ(c->dbms_lost, test.dbms_lost);
    EXPECT_EQ(c->error.vlm_error, test.status < 0 ? test.status : 0);
    if (test.text != nullptr) {
      EXPECT_STREQ(c->error.err_msg1, test.text);
    }
  }
}

TEST(Request, CommandStampsOnlyListedConnections)
{
  TestConnection c(CH_KIND_SOCKET, {fake::request(31, {}, {Long(0)})});
  c->last_request_time = 0;
  EXPECT_EQ(road_request(c.get(), 31), 0);
  EXPECT_GE(c->last_request_time, static_cast<int32_t>(std::time(nullptr)) - 5);

  // A channel that no listed connection owns is written to, nothing stamped.
  fake::FakeWorker other(CH_KIND_SOCKET, {fake::request(32)});
  int socket = other.client_socket();
  CHANLSYS *channel = CH_create(CH_KIND_SOCKET, 0, &socket, nullptr);
  EXPECT_EQ(VLS_srvr_command(channel, 32), 0);
  CH_destroy(channel);
  close(socket);
  EXPECT_TRUE(other.wait_until_done());
  EXPECT_EQ(other.count(32), 1);
}

TEST(Request, CommandsAnOldPeerLacks)
{
  CH_COMMAND_CODE missing = 0;
  while (missing < CH_COMMAND_COUNT && CH_command_code_30(missing) != -1)
    ++missing;
  ASSERT_LT(missing, static_cast<CH_COMMAND_CODE>(CH_COMMAND_COUNT));
  TestConnection c(CH_KIND_SOCKET, {}, {.release = 30000, .vlm30 = 1});
  EXPECT_EQ(VLS_srvr_command(c->channel, missing), -88);
  EXPECT_EQ(VLS_srvr_command(c->channel, CH_COMMAND_COUNT), -10);
}

TEST(ExtendedError, ZeroRecordAfterASuccessWithoutAsking)
{
  TestConnection c(CH_KIND_SOCKET, {fake::request(31, {}, {Long(0)})});
  EXPECT_EQ(road_request(c.get(), 31), 0);
  VL_ERROR error;
  std::memset(&error, 0x5A, sizeof error);
  EXPECT_EQ(VL_connection_get_ext_error(c.get(), &error), 0);
  EXPECT_TRUE(all_zero(error));
  EXPECT_EQ(c.worker->count(0), 0);
  EXPECT_EQ(VL_connection_get_ext_error(c.get(), nullptr), -65);
}

TEST(ExtendedError, TheWorkersRecordOrTheConnections)
{
  const std::string long_text(4096, 'x');
  TestConnection c(
      CH_KIND_XDR,
      {fake::request(31, {}, {Long(-51)}), fake::request(0, {}, {Long(0)}),
       fake::request(31, {}, {Long(-51)}),
       fake::request(0, {}, {Long(-51), Long(1017), String(long_text), String(long_text)}),
       fake::request(31, {}, {Long(-51)}),
       fake::request(0, {}, {Long(-51), Long(942), String(""), String("select x")})});
  VL_ERROR error{};
  // Code 0: the worker has nothing of its own; the connection's record.
  EXPECT_EQ(road_request(c.get(), 31), -51);
  EXPECT_EQ(VL_connection_get_ext_error(c.get(), &error), 0);
  EXPECT_EQ(error.vlm_error, -51);
  EXPECT_STREQ(error.err_msg1, "Underlying DBMS error");
  // The worker's record, its texts cut to their fields.
  EXPECT_EQ(road_request(c.get(), 31), -51);
  EXPECT_EQ(VL_connection_get_ext_error(c.get(), &error), 0);
  EXPECT_EQ(error.ext_error, 1017);
  EXPECT_EQ(std::strlen(error.err_msg1), sizeof error.err_msg1 - 1);
  EXPECT_EQ(std::strlen(error.err_msg2), sizeof error.err_msg2 - 1);
  // An empty first text is the local one.
  EXPECT_EQ(road_request(c.get(), 31), -51);
  EXPECT_EQ(VL_connection_get_ext_error(c.get(), &error), 0);
  EXPECT_EQ(error.ext_error, 942);
  EXPECT_STREQ(error.err_msg1, "Underlying DBMS error");
  EXPECT_STREQ(error.err_msg2, "select x");
  EXPECT_EQ(c->error.vlm_error, -51); // reading it back clears nothing
}

TEST(ErrorString, LocalTexts)
{
  char buffer[VL_ERROR_MSG1_SIZE];
  for (VL_ERROR_CODE code : {-411, -999, 1, -1015}) {
    std::strcpy(buffer, "untouched");
    EXPECT_EQ(VL_error_get_string(code, buffer), -66) << code;
    EXPECT_STREQ(buffer, "untouched");
  }
  EXPECT_EQ(VL_error_get_string(0, buffer), 0);
  EXPECT_STREQ(buffer, "Success");
  EXPECT_EQ(VL_error_get_string(-1014, buffer), 0);
  EXPECT_EQ(VL_error_get_string(-410, buffer), 0);
  EXPECT_EQ(VL_error_get_string(-10, nullptr), -65);

  EnvSetting language("VLM_LANG", nullptr);
  EXPECT_EQ(VL_connection_get_error_string(nullptr, -5, buffer), 0);
  EXPECT_STREQ(buffer, "VLM not started");
}

TEST(ErrorString, InTheWorkersLanguage)
{
  EnvSetting language("VLM_LANG", "fr");
  TestConnection c(CH_KIND_SOCKET,
                   {fake::request(1, {Long(-5)}, {Long(0), String("VLM pas demarre")}),
                    fake::request(1, {Long(-10)}, {Long(-1011)}),
                    fake::request(1, {Long(-10)}, {Long(-1)})});
  char buffer[VL_ERROR_MSG1_SIZE];
  EXPECT_EQ(VL_connection_get_error_string(c.get(), -5, buffer), 0);
  EXPECT_STREQ(buffer, "VLM pas demarre");
  EXPECT_EQ(VL_connection_get_error_string(c.get(), -10, buffer), -1011);
  EXPECT_STREQ(buffer, "Network I/O error");
  EXPECT_EQ(c->error.vlm_error, -1011);
  EXPECT_STREQ(c->error.err_msg1, "No localized error messages");
  EXPECT_EQ(VL_connection_get_error_string(c.get(), -10, buffer), -1);
  // Checked before the handle, and without asking.
  EXPECT_EQ(VL_connection_get_error_string(c.get(), -10, nullptr), -65);
  EXPECT_EQ(VL_connection_get_error_string(c.get(), -411, buffer), -66);
  EXPECT_EQ(VL_connection_get_error_string(nullptr, -10, buffer), -92);
  EXPECT_EQ(c.worker->count(1), 3);
}

TEST(Release, CopiedWithoutAskingAndTheRecordCleared)
{
  TestConnection c(CH_KIND_SOCKET, {}, {.release = 89002});
  std::strcpy(c->release.desc, "Oracle 9i");
  c->error.vlm_error = -51;
  VL_RELEASE release{};
  EXPECT_EQ(VL_connection_get_release(c.get(), &release), 0);
  EXPECT_EQ(release.release, 89002);
  EXPECT_EQ(c->error.vlm_error, 0);
  int32_t id = 0;
  EXPECT_EQ(VLS_get_dbms_id(c.get(), &id), 0);
  EXPECT_EQ(id, VLS_DBMS_ORACLE);

  // A null record is refused before the lock: also while another thread
  // holds the connection.
  ASSERT_EQ(VL_connection_set_concurrency(c.get(), VL_TRYLOCK_POLICY), 0);
  ASSERT_EQ(VLS_connection_ok(c.get()), 0);
  VL_ERROR_CODE status = 0;
  std::thread([&] { status = VL_connection_get_release(c.get(), nullptr); }).join();
  EXPECT_EQ(status, -65);
  std::thread([&] { status = VLS_get_dbms_id(c.get(), &id); }).join();
  EXPECT_EQ(status, -111);
  EXPECT_EQ(id, -1);
  VLS_connection_return(c.get(), 0, 1);
}

// A stream in use of a connection, for the stream end of the road.
struct TestStream {
  VL_STREAM stream{};
  explicit TestStream(VL_CONNECTION *connection)
  {
    std::memcpy(stream.tag, "Oui", 4);
    stream.in_use = VL_STREAM_IN_USE;
    stream.connection = connection;
    stream.server_stream_id = 17;
  }
};

TEST(StreamRequest, CheckReturnAndExtendedError)
{
  TestConnection c(CH_KIND_SOCKET, {fake::request(2, {Long(17)},
                                                  {Long(-51), Long(904), String("bad column"),
                                                   String("select y")})});
  TestStream s(c.get());
  EXPECT_EQ(VLS_stream_ok(nullptr), -65);
  s.stream.in_use = VL_STREAM_IDLE;
  EXPECT_EQ(VLS_stream_ok(&s.stream), -107);
  s.stream.in_use = VL_STREAM_IN_USE;
  std::memcpy(s.stream.tag, "Non", 4);
  EXPECT_EQ(VLS_stream_ok(&s.stream), -107);
  std::memcpy(s.stream.tag, "Oui", 4);

  c->last_request_time = 99;
  ASSERT_EQ(VLS_stream_ok(&s.stream), 0);
  EXPECT_EQ(VLS_stream_return(&s.stream, -4, 1), -4);
  EXPECT_EQ(s.stream.last_error.vlm_error, -4);
  EXPECT_STREQ(s.stream.last_error.err_msg1, "Stream finished");
  EXPECT_EQ(c->last_request_time, 99);
  EXPECT_EQ(c->error.vlm_error, 0); // the stream's record, not the connection's

  VL_ERROR error{};
  EXPECT_EQ(VL_stream_get_ext_error(&s.stream, &error), 0);
  EXPECT_EQ(error.vlm_error, -51);
  EXPECT_EQ(error.ext_error, 904);
  EXPECT_STREQ(error.err_msg1, "bad column");

  ASSERT_EQ(VLS_stream_ok(&s.stream), 0);
  EXPECT_EQ(VLS_stream_return(&s.stream, -1, 1), -1);
  EXPECT_EQ(c->last_request_time, 0);
  ASSERT_EQ(VLS_stream_ok(&s.stream), 0);
  EXPECT_EQ(VLS_stream_return(&s.stream, 0, 1), 0);
  EXPECT_EQ(VL_stream_get_ext_error(&s.stream, &error), 0); // nothing to ask
  EXPECT_EQ(c.worker->count(2), 1);
}

} // namespace

} // namespace request_test
