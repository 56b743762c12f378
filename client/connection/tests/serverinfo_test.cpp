// The server configuration record, its check before sending, and the two
// requests that read and change the configuration.
#include "test_connection.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_serverinfo_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace serverinfo_test
{

namespace
{

using fake::Long;
using fake::String;

struct RecordDeleter {
  void operator()(VL_SERVERINFO *record) const
  {
    VL_serverinfo_free(record);
  }
};
using Record = std::unique_ptr<VL_SERVERINFO, RecordDeleter>;

Record fresh()
{
  VL_SERVERINFO *record = nullptr;
  EXPECT_EQ(VL_serverinfo_create(&record), 0);
  return Record(record);
}

// A record as a worker would send it: every limit set, a temporary folder.
VL_SERVERINFO filled()
{
  VL_SERVERINFO record{};
  VLS_initialize_serverinfo(&record);
  int32_t value = 1;
  for (int32_t *field : {&record.Max_connections, &record.Child_timeout, &record.Min_net_block_size,
                         &record.Max_net_block_size, &record.Min_net_obj_count,
                         &record.Max_blob_size, &record.Max_mem_blob, &record.Auto_commit_freq,
                         &record.Max_init_feats, &record.Max_distinct, &record.Stream_pool_size,
                         &record.ShPts_buf_size, &record.Attr_buf_size, &record.Raster_buf_size,
                         &record.Max_array_size, &record.Max_array_bytes, &record.Max_time_diff})
    *field = value++;
  std::strcpy(record.tmp_path, "/var/tmp/vlm");
  return record;
}

TEST(ServerInfoRecord, NeedsAConnectionExceptToBeFreed)
{
  VL_SERVERINFO *record = nullptr;
  EXPECT_EQ(VL_serverinfo_create(&record), -5);
  EXPECT_EQ(record, nullptr);
  int32_t value = 0;
  VL_SERVERINFO local{};
  EXPECT_EQ(VL_serverinfo_get_maxconnections(&local, &value), -5);
  EXPECT_EQ(VL_serverinfo_set_maxconnections(&local, 3), -5);
  // A record made before the last connection went is still freed (the
  // sanitizer's leak check would see it otherwise).
  VL_serverinfo_free(static_cast<VL_SERVERINFO *>(std::calloc(1, sizeof(VL_SERVERINFO))));
  VL_serverinfo_free(nullptr);
}

TEST(ServerInfoRecord, NewRecordValues)
{
  TestConnection c(CH_KIND_SOCKET, {});
  EXPECT_EQ(VL_serverinfo_create(nullptr), -358);
  const Record record = fresh();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Max_connections, -1);
  EXPECT_EQ(record->Child_timeout, -1);
  EXPECT_EQ(record->Max_array_bytes, -1);
  EXPECT_EQ(record->Max_time_diff, -99);
  EXPECT_EQ(record->Status, VL_INSTANCE_ACCEPTING);
  EXPECT_EQ(record->State_caching, 1);
  EXPECT_EQ(record->TCP_keepalive, 0);
  EXPECT_EQ(record->Default_precision, 32);
  EXPECT_EQ(record->Tlm_interval, 0);
  EXPECT_EQ(record->Min_standalone_logs, -1);
  EXPECT_EQ(record->Allow_session_logfile, 1);
  EXPECT_EQ(record->Hold_log_pool_tables, 1);
  EXPECT_EQ(record->dbms_id, -1);
  EXPECT_EQ(record->dbms_properties, -1);
  EXPECT_EQ(record->client_count, -1);
  EXPECT_EQ(record->LargeIdBlock, 0);
  EXPECT_STREQ(record->tmp_path, "");
  EXPECT_EQ(VLS_initialize_serverinfo(nullptr), -358);
  EXPECT_EQ(VLS_server_info_ok(nullptr), -358);
}

TEST(ServerInfoRecord, SettersCheckTheirRanges)
{
  TestConnection c(CH_KIND_SOCKET, {});
  using Setter = VL_ERROR_CODE (*)(VL_SERVERINFO *, int32_t);
  using Getter = VL_ERROR_CODE (*)(const VL_SERVERINFO *, int32_t *);
  struct Case {
    const char *name;
    Setter set;
    Getter get;
    std::vector<int32_t> accepted, refused;
  };
  const Case cases[] = {
      {"maxconnections",
       VL_serverinfo_set_maxconnections,
       VL_serverinfo_get_maxconnections,
       {0, 500},
       {-1}},
      {"maxtimediff",
       VL_serverinfo_set_maxtimediff,
       VL_serverinfo_get_maxtimediff,
       {-98, -1, 0, 300},
       {-99, -100}},
      {"tlm_interval",
       VL_serverinfo_set_tlm_interval,
       VL_serverinfo_get_tlm_interval,
       {-1, 1},
       {0, -2}},
      {"procstats", VL_serverinfo_set_procstats, VL_serverinfo_get_procstats, {-1, 0, 7}, {-2}},
      {"errlogmode", VL_serverinfo_set_errlogmode, VL_serverinfo_get_errlogmode, {-1, 3}, {-2}},
      {"defaultprecision",
       VL_serverinfo_set_defaultprecision,
       VL_serverinfo_get_defaultprecision,
       {32, 64},
       {0, 16}},
      {"allowsessionlogfile",
       VL_serverinfo_set_allowsessionlogfile,
       VL_serverinfo_get_allowsessionlogfile,
       {0, 1},
       {2, -1}},
      {"holdlogpooltables",
       VL_serverinfo_set_holdlogpooltables,
       VL_serverinfo_get_holdlogpooltables,
       {0, 1},
       {2}},
      {"maxstandalonelogs",
       VL_serverinfo_set_maxstandalonelogs,
       VL_serverinfo_get_maxstandalonelogs,
       {0, 9},
       {-1}},
      {"tcpkeepalive",
       VL_serverinfo_set_tcpkeepalive,
       VL_serverinfo_get_tcpkeepalive,
       {0, 1, -7},
       {}},
      {"largeidblock",
       VL_serverinfo_set_largeidblock,
       VL_serverinfo_get_largeidblock,
       {0, 400},
       {-1}},
      {"timeout", VLS_serverinfo_set_timeout, VLS_serverinfo_get_timeout, {0, 60}, {-1}},
      {"statecaching",
       VLS_serverinfo_set_statecaching,
       VLS_serverinfo_get_statecaching,
       {0, 5},
       {}},
      {"disabledc", VLS_serverinfo_set_disabledc, VLS_serverinfo_get_disabledc, {1}, {}},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    const Record record = fresh();
    int32_t value = 0;
    for (const int32_t accepted : test.accepted) {
      EXPECT_EQ(test.set(record.get(), accepted), 0) << accepted;
      EXPECT_EQ(test.get(record.get(), &value), 0);
      EXPECT_EQ(value, accepted);
    }
    for (const int32_t refused : test.refused) {
      EXPECT_EQ(test.set(record.get(), refused), -66) << refused;
      test.get(record.get(), &value);
      EXPECT_NE(value, refused);
    }
    EXPECT_EQ(test.get(record.get(), nullptr), -65);
    EXPECT_EQ(test.get(nullptr, &value), -358);
    EXPECT_EQ(test.set(nullptr, 1), -358);
  }
  // The minimum standalone logs bounds the maximum.
  const Record record = fresh();
  record->Min_standalone_logs = 5;
  EXPECT_EQ(VL_serverinfo_set_maxstandalonelogs(record.get(), 4), -66);
  EXPECT_EQ(VL_serverinfo_set_maxstandalonelogs(record.get(), 5), 0);
}

TEST(ServerInfoRecord, TemporaryFolder)
{
  TestConnection c(CH_KIND_SOCKET, {});
  const Record record = fresh();
  char folder[VL_SERVERINFO_PATH_SIZE] = "x";
  EXPECT_EQ(VL_serverinfo_get_tempdir(record.get(), folder), 0);
  EXPECT_STREQ(folder, "");
  EXPECT_EQ(VL_serverinfo_set_tempdir(record.get(), nullptr), -65);
  EXPECT_EQ(VL_serverinfo_set_tempdir(record.get(), ""), -66);
  const std::string longest(511, 'a');
  EXPECT_EQ(VL_serverinfo_set_tempdir(record.get(), (longest + "a").c_str()), -66);
  EXPECT_EQ(VL_serverinfo_set_tempdir(record.get(), "/scratch/long/path"), 0);
  EXPECT_EQ(VL_serverinfo_set_tempdir(record.get(), "/tmp"), 0);
  EXPECT_EQ(VL_serverinfo_get_tempdir(record.get(), folder), 0);
  EXPECT_STREQ(folder, "/tmp");
  EXPECT_EQ(std::string(record->tmp_path, sizeof record->tmp_path),
            std::string("/tmp") + std::string(508, '\0'));
  EXPECT_EQ(VL_serverinfo_set_tempdir(record.get(), longest.c_str()), 0);
  EXPECT_EQ(VL_serverinfo_get_tempdir(record.get(), folder), 0);
  EXPECT_EQ(folder, longest);
  EXPECT_EQ(VL_serverinfo_get_tempdir(record.get(), nullptr), -65);
}

TEST(ServerInfoRecord, VerifyNamesTheFirstPropertyThatFails)
{
  struct Case {
    const char *expected;
    int32_t value;
    void (*spoil)(VL_SERVERINFO &);
  };
  const Case cases[] = {
      {"TIMEOUT", -1, [](VL_SERVERINFO &r) { r.Child_timeout = -1, r.Max_connections = -1; }},
      {"CONNECTIONS", -4, [](VL_SERVERINFO &r) { r.Max_connections = -4; }},
      {"MINBUFSIZE", -2, [](VL_SERVERINFO &r) { r.Min_net_block_size = -2, r.Max_distinct = -1; }},
      {"MAXDISTINCT", -1, [](VL_SERVERINFO &r) { r.Max_distinct = -1; }},
      {"MAXARRAYBYTES", -3, [](VL_SERVERINFO &r) { r.Max_array_bytes = -3; }},
      {"MAXTIMEDIFF", -99, [](VL_SERVERINFO &r) { r.Max_time_diff = -99; }},
      {"STATUS", 3, [](VL_SERVERINFO &r) { r.Status = 3; }},
      {"TEMP", 0, [](VL_SERVERINFO &r) { r.tmp_path[0] = '\0'; }},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.expected);
    VL_SERVERINFO record = filled();
    test.spoil(record);
    VL_SERVERCONFIG_ERROR error{};
    std::strcpy(error.text, "left over");
    EXPECT_EQ(VLS_serverinfo_verify(&record, &error), -66);
    EXPECT_STREQ(error.property_name, test.expected);
    EXPECT_STREQ(error.text, "");
    EXPECT_EQ(error.value, test.value);
  }
  VL_SERVERINFO record = filled();
  record.Max_time_diff = -1;
  VL_SERVERCONFIG_ERROR untouched{};
  std::strcpy(untouched.property_name, "KEPT");
  EXPECT_EQ(VLS_serverinfo_verify(&record, &untouched), 0);
  EXPECT_STREQ(untouched.property_name, "KEPT");
  EXPECT_EQ(VLS_serverinfo_verify(nullptr, &untouched), -358);
}

class ServerConfigRequests : public ::testing::TestWithParam<CH_KIND>
{
};

TEST_P(ServerConfigRequests, ReadsTheConfigurationIntoAResetRecord)
{
  const VL_SERVERINFO sent = filled();
  fake::Step get = fake::request(TableSvrConfigGetInfo, {}, {Long(0)});
  get.answer_more = [sent](CHANLSYS *channel) { return CH_write_serverInfo(channel, &sent); };
  TestConnection c(GetParam(), {get, fake::request(TableSvrConfigGetInfo, {}, {Long(-25)})});
  const Record record = fresh();
  ASSERT_EQ(VL_serverconfig_get_info(c.get(), record.get()), 0);
  EXPECT_EQ(record->Max_connections, 1);
  EXPECT_EQ(record->Max_time_diff, 17);
  EXPECT_STREQ(record->tmp_path, "/var/tmp/vlm");
  // A refusal leaves the values of a new record.
  EXPECT_EQ(VL_serverconfig_get_info(c.get(), record.get()), -25);
  EXPECT_EQ(record->Max_connections, -1);
  EXPECT_STREQ(record->tmp_path, "");
  EXPECT_EQ(VL_serverconfig_get_info(c.get(), nullptr), -358);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures().front();
}

TEST_P(ServerConfigRequests, AlterSendsTheWholeRecordAndReadsARefusal)
{
  auto expect_record = [](CHANLSYS *channel) {
    VL_SERVERINFO got{};
    if (CH_read_serverInfo(channel, &got) != 0)
      return -1;
    return got.Max_connections == 1 && std::strcmp(got.tmp_path, "/var/tmp/vlm") == 0 ? 0 : -1;
  };
  fake::Step accepted = fake::request(TableSvrConfigAlter, {}, {Long(0)});
  accepted.read_more = expect_record;
  fake::Step refused = fake::request(
      TableSvrConfigAlter, {},
      {Long(-25), String("CONNECTIONS"), String("Insufficient permissions"), Long(1)});
  refused.read_more = expect_record;
  fake::Step numeric =
      fake::request(TableSvrConfigAlter, {},
                    {Long(-66), String("AUTOCOMMIT"), String("Numeric type data wrong"), Long(6)});
  numeric.read_more = expect_record;
  fake::Step read_only = fake::request(TableSvrConfigAlter, {}, {Long(-302)});
  read_only.read_more = expect_record;
  TestConnection c(GetParam(), {accepted, refused, numeric, read_only});

  const VL_SERVERINFO record = filled();
  VL_SERVERCONFIG_ERROR error{};
  std::strcpy(error.property_name, "KEPT");
  EXPECT_EQ(VL_serverconfig_alter(c.get(), &record, &error), 0);
  EXPECT_STREQ(error.property_name, "KEPT");
  EXPECT_EQ(VL_serverconfig_alter(c.get(), &record, &error), -25);
  EXPECT_STREQ(error.property_name, "CONNECTIONS");
  EXPECT_STREQ(error.text, "Insufficient permissions");
  EXPECT_EQ(error.value, 1);
  EXPECT_EQ(VL_serverconfig_alter(c.get(), &record, &error), -66);
  EXPECT_STREQ(error.property_name, "AUTOCOMMIT");
  EXPECT_STREQ(error.text, "");
  EXPECT_EQ(error.value, 6);
  std::strcpy(error.property_name, "KEPT");
  EXPECT_EQ(VL_serverconfig_alter(c.get(), &record, &error), -302);
  EXPECT_STREQ(error.property_name, "KEPT");
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures().front();
}

TEST_P(ServerConfigRequests, AlterChecksBeforeSendingAnything)
{
  TestConnection c(GetParam(), {});
  const Record record = fresh();
  VL_SERVERCONFIG_ERROR error{};
  EXPECT_EQ(VL_serverconfig_alter(c.get(), record.get(), &error), -66);
  EXPECT_STREQ(error.property_name, "TIMEOUT");
  EXPECT_STREQ(error.text, "");
  EXPECT_EQ(error.value, -1);

  VL_SERVERINFO no_folder = filled();
  no_folder.tmp_path[0] = '\0';
  EXPECT_EQ(VL_serverconfig_alter(c.get(), &no_folder, &error), -66);
  EXPECT_STREQ(error.property_name, "TEMP");
  const VL_SERVERINFO good = filled();
  EXPECT_EQ(VL_serverconfig_alter(c.get(), &good, nullptr), -65);
  EXPECT_EQ(VL_serverconfig_alter(c.get(), nullptr, &error), -358);
  EXPECT_EQ(c.worker->count(TableSvrConfigAlter), 0);
  EXPECT_EQ(c.get()->error.vlm_error, -358);
}

TEST_P(ServerConfigRequests, OlderWorkersAreNotAsked)
{
  fake::Options options;
  options.release = 89999;
  TestConnection c(GetParam(), {}, options);
  const Record record = fresh();
  const VL_SERVERINFO good = filled();
  VL_SERVERCONFIG_ERROR error{};
  EXPECT_EQ(VL_serverconfig_get_info(c.get(), record.get()), -88);
  EXPECT_EQ(VL_serverconfig_alter(c.get(), &good, &error), -88);
  EXPECT_EQ(c.worker->count(TableSvrConfigGetInfo), 0);
  EXPECT_EQ(c.worker->count(TableSvrConfigAlter), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ServerConfigRequests,
                         ::testing::Values(CH_KIND_SOCKET, CH_KIND_XDR, CH_KIND_MEMORY));

} // namespace

} // namespace serverinfo_test
