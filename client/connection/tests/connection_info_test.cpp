// Connection information and services: the cached name lists, names with
// and without a request, release gates, the switches and the server test.
#include "stream_steps.h"
#include "test_connection.h"
#include "vlm_connection_info.h"
#include "vlm_stream_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

namespace connection_info_test
{

namespace
{

using fake::Long;
using fake::String;

constexpr int32_t kNoRequest = -1;

TEST(ConnectionInfo, SqlFunctionNamesAreFetchedOnce)
{
  TestConnection c(CH_KIND_SOCKET, {fake::request(GetDbmsFunction, {},
                                                  {Long(0), Long(3), String("ST_AREA"),
                                                   String("NONE"), String(std::string(40, 'F'))})});
  char name[VL_NAME_SIZE] = {};
  EXPECT_EQ(VL_connection_get_sql_info(c.get(), 0, name), 0);
  EXPECT_STREQ(name, "ST_AREA");
  EXPECT_EQ(VL_connection_get_sql_info(c.get(), 1, name), -1008);
  EXPECT_STREQ(name, "NONE");
  // A longer name from the worker ends inside its 32-byte buffer.
  EXPECT_EQ(VL_connection_get_sql_info(c.get(), 2, name), 0);
  EXPECT_EQ(std::string(name), std::string(31, 'F'));
  for (const int32_t id : {-1, 3})
    EXPECT_EQ(VL_connection_get_sql_info(c.get(), id, name), -1009) << id;
  EXPECT_EQ(VL_connection_get_sql_info(c.get(), 0, nullptr), -65);
  EXPECT_EQ(c.worker->count(GetDbmsFunction), 1);
  c.free();
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(ConnectionInfo, FailedOrEmptyFetchLeavesTheCacheEmpty)
{
  TestConnection c(CH_KIND_SOCKET, {fake::request(GetDbmsFunction, {}, {Long(-51), Long(0)}),
                                    fake::request(GetDbmsFunction, {}, {Long(0), Long(0)})});
  char name[VL_NAME_SIZE] = "kept";
  EXPECT_EQ(VL_connection_get_sql_info(c.get(), 0, name), -51);
  EXPECT_EQ(VL_connection_get_sql_info(c.get(), 0, name), 0);
  EXPECT_STREQ(name, "kept");
  EXPECT_EQ(c->sql_functions, nullptr);
  c.free();
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(ConnectionInfo, ReservedWordsAreCopiedForTheCaller)
{
  TestConnection c(CH_KIND_XDR, {fake::request(GetDbmsResKeyword, {},
                                               {Long(0), Long(2), String("SELECT"),
                                                String(std::string(50, 'K'))})});
  for (int round = 0; round < 2; ++round) {
    int32_t count = 0;
    char **words = nullptr;
    ASSERT_EQ(VL_connection_get_keyword_info(c.get(), &count, &words), 0);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(words[0], "SELECT");
    EXPECT_EQ(std::string(words[1]), std::string(31, 'K'));
    EXPECT_NE(words[0], c->keywords[0]); // a copy, not the cache
    VL_connection_free_keyword_info(count, words);
  }
  VL_connection_free_keyword_info(0, nullptr);
  EXPECT_EQ(c.worker->count(GetDbmsResKeyword), 1);
  c.free();
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(ConnectionInfo, NamesByReleaseAndDbms)
{
  struct Case {
    int32_t release;
    const char *description;
    int32_t code; // the request sent, or none
    const char *user, *vlmdba;
  };
  const Case cases[] = {
      {80000, "Informix 9.3 fake worker", kNoRequest, "u", "vlm"},
      {80000, "Oracle 9i fake worker", kNoRequest, "u", "VLM"},
      {81000, "Oracle 9i fake worker", GetDbUserName, "SCOTT", "VLMADMIN"},
      {91003, "Kelvane fake worker", kNoRequest, "u", "VLMADMIN"},
  };
  for (const Case &k : cases) {
    fake::Script script;
    if (k.code != kNoRequest)
      script.push_back(fake::request(GetDbUserName, {}, {String(k.user)}));
    if (k.release >= 81000)
      script.push_back(fake::request(GetVlmdbaName, {}, {String(k.vlmdba)}));
    fake::Options options;
    options.release = k.release;
    TestConnection c(CH_KIND_SOCKET, script, options);
    std::strcpy(c->release.desc, k.description);
    std::strcpy(c->user, "u");
    char user[VL_NAME_SIZE] = {};
    char vlmdba[VL_NAME_SIZE] = {};
    EXPECT_EQ(VL_connection_get_user_name(c.get(), user), 0);
    EXPECT_EQ(VL_connection_get_vlmdba_name(c.get(), vlmdba), 0);
    EXPECT_STREQ(user, k.user) << k.description << " " << k.release;
    EXPECT_STREQ(vlmdba, k.vlmdba) << k.description << " " << k.release;
    c.free();
    EXPECT_TRUE(c.worker->wait_until_done());
    EXPECT_TRUE(c.worker->failures().empty()) << k.description;
    EXPECT_EQ(c.worker->steps_left(), 0);
  }
}

TEST(ConnectionInfo, ServerTimeIsALargePositiveNumber)
{
  const int32_t now = static_cast<int32_t>(std::time(nullptr));
  TestConnection c(CH_KIND_SOCKET, {fake::request(GetServerTime, {}, {Long(now)})});
  const VL_ERROR_CODE time = VL_connection_get_server_time(c.get());
  EXPECT_EQ(time, now);
  EXPECT_GT(time, 1000000000);
  EXPECT_EQ(c->error.vlm_error, 0);
}

TEST(ConnectionInfo, ReleaseGates)
{
  fake::Options options;
  options.release = 80000;
  TestConnection c(CH_KIND_SOCKET, {}, options);
  const int32_t id = VLS_accepted_application_id();
  VL_DBTUNE_ERROR error{};
  EXPECT_EQ(VL_connection_set_application_ids(c.get(), &id, 1), -88);
  EXPECT_EQ(VL_connection_import_dbtune(c.get(), "dbtune.vlm", &error), -88);
  EXPECT_EQ(VL_connection_export_dbtune(c.get(), "dbtune.vlm"), -88);
  EXPECT_EQ(VL_connection_disable_tlm_check(c.get()), -88);
  EXPECT_EQ(VL_connection_enable_tlm_check(c.get()), -88);
  EXPECT_EQ(VL_connection_test_server(c.get(), 0), -88);
  c.free();
  EXPECT_TRUE(c.worker->failures().empty()); // nothing was sent
}

TEST(ConnectionInfo, ApplicationIdsMustBeTheAcceptedOne)
{
  TestConnection c(CH_KIND_SOCKET,
                   {fake::request(ApplicationIdsSet, {Long(2), Long(1001), Long(1001)}, {Long(0)}),
                    fake::request(ApplicationIdsSet, {Long(1), Long(77)}, {Long(0)})});
  const int32_t accepted[] = {1001, 1001};
  EXPECT_EQ(VL_connection_set_application_ids(c.get(), accepted, 2), 0);
  const int32_t other[] = {1001, 5};
  EXPECT_EQ(VL_connection_set_application_ids(c.get(), other, 2), -501);
  EXPECT_EQ(VL_connection_set_application_ids(c.get(), nullptr, 1), -65);
  EXPECT_EQ(VL_connection_set_application_ids(c.get(), accepted, -1), -66);
  {
    // The setting replaces the built-in id.
    EnvSetting setting(VLS_APPLICATION_ID_SETTING, "77");
    const int32_t id = 77;
    EXPECT_EQ(VLS_accepted_application_id(), 77);
    EXPECT_EQ(VL_connection_set_application_ids(c.get(), &id, 1), 0);
    EXPECT_EQ(VL_connection_set_application_ids(c.get(), accepted, 1), -501);
  }
  EnvSetting garbage(VLS_APPLICATION_ID_SETTING, "77x");
  EXPECT_EQ(VLS_accepted_application_id(), VLS_DEFAULT_APPLICATION_ID);
  c.free();
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(ConnectionInfo, DbtuneImportNamesTheFailingEntry)
{
  TestConnection c(CH_KIND_XDR, {fake::request(DBTuneImport, {String("/srv/dbtune.vlm")},
                                               {Long(-374), String("DEFAULTS"),
                                                String("GEOMETRY_STORAGE"), String("BAD")}),
                                 fake::request(DBTuneExport, {String("/srv/out.vlm")}, {Long(0)})});
  VL_DBTUNE_ERROR error;
  std::memset(&error, 'x', sizeof error);
  EXPECT_EQ(VL_connection_import_dbtune(c.get(), "/srv/dbtune.vlm", &error), -374);
  EXPECT_STREQ(error.keyword, "DEFAULTS");
  EXPECT_STREQ(error.parameter_name, "GEOMETRY_STORAGE");
  EXPECT_STREQ(error.config_string, "BAD");
  EXPECT_EQ(VL_connection_export_dbtune(c.get(), "/srv/out.vlm"), 0);
  EXPECT_EQ(VL_connection_export_dbtune(c.get(), std::string(512, 'a').c_str()), -66);
  EXPECT_EQ(VL_connection_import_dbtune(c.get(), "x", nullptr), -65);
  c.free();
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(ConnectionInfo, BinaryConversionChecksComeFirst)
{
  TestConnection c(
      CH_KIND_SOCKET,
      {fake::request(ConvertBinaryLayer, {String("roads"), String("shape"), Long(1)}, {Long(0)}),
       fake::request(ConvertBinaryTable, {String("parcels"), Long(2)}, {Long(-37)})});
  EXPECT_EQ(VLS_convert_binary_layer(nullptr, "roads", "shape", 3), -66);
  EXPECT_EQ(VLS_convert_binary_table(nullptr, nullptr, 1), -65);
  EXPECT_EQ(VLS_convert_binary_layer(c.get(), "roads", "shape", 1), 0);
  EXPECT_EQ(VLS_convert_binary_table(c.get(), "parcels", 2), -37);
  EXPECT_EQ(VLS_list_blob_tables(), 0);
  c.free();
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(ConnectionInfo, ServerTestSkipsARecentRoundTripAndALostLink)
{
  TestConnection c(CH_KIND_SOCKET,
                   {fake::request(30, {}, {Long(0)}), fake::request(ServerTest, {}, {Long(0)}),
                    fake::request(DisableTLMCheck, {}, {Long(0)}),
                    fake::request(EnableTLMCheck, {}, {Long(0)})});
  ASSERT_EQ(road_request(c.get(), 30), 0);
  EXPECT_EQ(VL_connection_test_server(c.get(), 10), 0); // no request
  EXPECT_EQ(c.worker->count(ServerTest), 0);
  EXPECT_EQ(VL_connection_test_server(c.get(), 0), 0);
  EXPECT_EQ(VL_connection_disable_tlm_check(c.get()), 0);
  EXPECT_EQ(VL_connection_enable_tlm_check(c.get()), 0);

  const int32_t stamped = c->last_request_time;
  c->dbms_lost = 1;
  EXPECT_EQ(VL_connection_test_server(c.get(), 0), -409);
  c->link_lost = 1;
  EXPECT_EQ(VL_connection_test_server(c.get(), 0), -10);
  EXPECT_EQ(c->last_request_time, stamped); // these answers change nothing
  EXPECT_EQ(c.worker->count(ServerTest), 1);
  c.free();
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(ConnectionInfo, InvalidShapeModeIsSentOnlyWhenItChanges)
{
  for (const int32_t release : {89003, 91003}) {
    fake::Script script = {streamtest::create(7)};
    if (release >= 90000)
      script.push_back(fake::request(SetInvalidShapeMode, {Long(7), Long(1)}, {Long(0)}));
    fake::Options options;
    options.release = release;
    TestConnection c(CH_KIND_SOCKET, script, options);
    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_stream_create(c.get(), &stream), 0);
    stream->operation = VL_STREAM_OP_QUERY;
    stream->state = VL_STREAM_STATE_FETCHING;
    EXPECT_EQ(VL_stream_set_invalidshape_mode(stream, stream->invalid_shape_mode), 0);
    EXPECT_EQ(VL_stream_set_invalidshape_mode(stream, 1), release >= 90000 ? 0 : -88);
    int32_t mode = -1;
    EXPECT_EQ(VL_stream_get_invalidshape_mode(stream, &mode), 0);
    EXPECT_EQ(mode, release >= 90000 ? 1 : 0);
    EXPECT_EQ(VL_stream_get_invalidshape_mode(stream, nullptr), -65);
    stream->state = VL_STREAM_STATE_FINISHED;
    EXPECT_EQ(VL_stream_set_invalidshape_mode(stream, 0), -113);
    stream->state = VL_STREAM_STATE_FETCHING;
    stream->operation = VL_STREAM_OP_INSERT;
    EXPECT_EQ(VL_stream_set_invalidshape_mode(stream, 0), -128);
    stream->operation = VL_STREAM_OP_NONE;
    stream->state = VL_STREAM_STATE_FRESH;
    c.free(); // the connection deletes its streams
    EXPECT_TRUE(c.worker->failures().empty()) << release;
  }
}

TEST(ConnectionInfo, OwnNamesAndDbmsInfo)
{
  TestConnection c(CH_KIND_XDR, {fake::request(GetDbmsInfo, {}, {Long(0), Long(1), Long(0x1F)})});
  std::strcpy(c->server, "gis-host");
  std::strcpy(c->instance, "vlm:oracle9i");
  char name[VL_NAME_SIZE] = {};
  EXPECT_EQ(VL_connection_get_server_name(c.get(), name), 0);
  EXPECT_STREQ(name, "gis-host");
  EXPECT_EQ(VL_connection_get_instance_name(c.get(), name), 0);
  EXPECT_STREQ(name, "vlm:oracle9i");
  EXPECT_EQ(VL_connection_get_server_name(c.get(), nullptr), -65);
  int32_t id = 0, properties = 0;
  EXPECT_EQ(VL_connection_get_dbms_info(c.get(), &id, &properties), 0);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(properties, 0x1F);
  c.free();
  EXPECT_TRUE(c.worker->failures().empty());
}

} // namespace

} // namespace connection_info_test
