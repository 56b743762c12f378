// The connection, transaction and DBMS-information requests against a
// connection without a database: the operations they need are scripted
// through the table of entry points.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "handler_harness.h"
#include "vlm_channel_records.h"

namespace connection_handlers_test
{

namespace
{

using handler_test::Harness;

TEST(ConnectionRequests, ConnectionErrorIsOneZeroWithoutErrorAndTheDetailsWithOne)
{
  Harness h;
  h.run(0);
  EXPECT_EQ(h.read_long(), 0);
  EXPECT_EQ(h.waiting(), 0);

  h.conn.error.vlm_error = -51;
  h.conn.error.ext_error = 942;
  std::strcpy(h.conn.error.err_msg1, "ORA-00942: table or view does not exist");
  std::strcpy(h.conn.error.err_msg2, "SELECT 1 FROM nowhere");
  h.run(0);
  EXPECT_EQ(h.read_long(), -51);
  EXPECT_EQ(h.read_long(), 942);
  EXPECT_EQ(h.read_string(), "ORA-00942: table or view does not exist");
  EXPECT_EQ(h.read_string(), "SELECT 1 FROM nowhere");
}

TEST(ConnectionRequests, StreamErrorOfAnUnknownStreamIsStreamNotFoundAlone)
{
  Harness h;
  Server_Stream stream{};
  stream.stream_id = 4;
  stream.error.vlm_error = -1004;
  stream.error.ext_error = 7;
  h.conn.streams = &stream;
  ASSERT_EQ(CH_write_long(h.client, 5), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(2), -107);
  EXPECT_EQ(h.read_long(), -107);
  EXPECT_EQ(h.waiting(), 0);
  h.expect_next_command(43);

  ASSERT_EQ(CH_write_long(h.client, 4), 0);
  h.run(2);
  EXPECT_EQ(h.read_long(), -1004);
  EXPECT_EQ(h.read_long(), 7);
  EXPECT_EQ(h.read_string(), "");
  EXPECT_EQ(h.read_string(), "");
}

TEST(ConnectionRequests, TimeAndReleaseGoOutWithoutStatus)
{
  Harness h;
  const int32_t before = static_cast<int32_t>(time(nullptr));
  h.run(43);
  const int32_t clock = h.read_long();
  EXPECT_GE(clock, before);
  EXPECT_LE(clock, before + 5);
  EXPECT_EQ(h.waiting(), 0);

  h.conn.server_release.major = 9;
  h.conn.server_release.minor = 1;
  std::strcpy(h.conn.server_release.desc, "worker test");
  h.run(42);
  VL_RELEASE release{};
  ASSERT_EQ(CH_read_release(h.client, &release), 0);
  EXPECT_EQ(release.release, 91003);
  EXPECT_EQ(release.major, 9);
  EXPECT_STREQ(release.desc, "worker test");
  EXPECT_EQ(h.waiting(), 0);
}

VL_ERROR_CODE failing_get_autocommit(Server_Connection *, int32_t *interval)
{
  *interval = 250;
  return -51;
}

TEST(ConnectionRequests, AutoCommitIntervalFollowsEvenAFailingStatus)
{
  Harness h;
  SV_connection_operations.get_autocommit = failing_get_autocommit;
  EXPECT_EQ(h.run(248), -51);
  EXPECT_EQ(h.read_long(), -51);
  EXPECT_EQ(h.read_long(), 250);
}

TEST(ConnectionRequests, DbmsIdentityAndQualifyRules)
{
  Harness h;
  h.run(125);
  EXPECT_EQ(h.read_long(), 0);
  EXPECT_EQ(h.read_long(), 1);
  EXPECT_EQ(h.read_long(), 0x37006f);
  h.run(180);
  EXPECT_EQ(h.read_long(), 0);
  EXPECT_EQ(h.read_long(), 53);
  EXPECT_EQ(h.read_string(), " ..");
  EXPECT_EQ(h.waiting(), 0);
}

TEST(ConnectionRequests, FunctionNamesAndReservedWordsComeWithTheirCounts)
{
  const struct {
    int32_t code;
    int32_t count;
  } cases[] = {{167, 57}, {203, 115}};
  for (const auto &c : cases) {
    Harness h;
    h.run(c.code);
    EXPECT_EQ(h.read_long(), 0);
    ASSERT_EQ(h.read_long(), c.count);
    for (int32_t i = 0; i < c.count; ++i)
      h.read_string();
    EXPECT_EQ(h.waiting(), 0);
  }
}

TEST(ConnectionRequests, ClientReleaseSetsTheChannelsFormAndAnswersNothing)
{
  Harness h;
  ASSERT_EQ(CH_write_long(h.client, 89000), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  h.run(218);
  EXPECT_EQ(h.conn.peer_release, 89000);
  int32_t release = 0;
  CH_get_release(h.conn.channel, &release);
  EXPECT_EQ(release, 89000);
  h.expect_next_command(43);
  EXPECT_EQ(h.waiting(), 0);
}

TEST(ConnectionRequests, DatabaseSwitchIsUnsupportedAndApplicationIdsAreKept)
{
  {
    Harness h;
    ASSERT_EQ(CH_write_string(h.client, "sde_db"), 0);
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(29), -1008);
    EXPECT_EQ(h.read_long(), -1008);
    h.expect_next_command(43);
  }
  {
    Harness h;
    const int32_t ids[] = {3, 1001, 999};
    ASSERT_EQ(CH_write_long(h.client, 3), 0);
    ASSERT_EQ(CH_write_fid_array(h.client, ids, 3), 0);
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(194), 0);
    EXPECT_EQ(h.read_long(), 0);
    ASSERT_EQ(h.conn.application_id_count, 3);
    EXPECT_EQ(h.conn.application_ids[1], 1001);
    h.expect_next_command(43);
  }
}

VL_ERROR_CODE alter_fails_without_message(Server_Connection *, VL_SERVERINFO *info,
                                          SV_CONFIG_ERROR *error)
{
  std::strcpy(error->parameter_name, "MAXBLOBSIZE");
  error->code = info->Max_blob_size;
  return -26;
}

TEST(ConnectionRequests, ConfigurationChangeThatFailsWithoutMessageSaysNumericTypeData)
{
  Harness h;
  SV_connection_operations.server_config_alter = alter_fails_without_message;
  VL_SERVERINFO info{};
  info.Max_blob_size = -5;
  ASSERT_EQ(CH_write_serverInfo(h.client, &info), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(233), -26);
  EXPECT_EQ(h.read_long(), -26);
  EXPECT_EQ(h.read_string(), "MAXBLOBSIZE");
  EXPECT_EQ(h.read_string(), "Numeric type data");
  EXPECT_EQ(h.read_long(), -5);
  h.expect_next_command(43);
}

int calls = 0;
VL_ERROR_CODE counted_alter(Server_Connection *, VL_SERVERINFO *, SV_CONFIG_ERROR *)
{
  ++calls;
  return 0;
}
VL_ERROR_CODE counted_import(Server_Connection *, const char *, SV_DBTUNE_ERROR *)
{
  ++calls;
  return 0;
}
VL_ERROR_CODE counted_control(Server_Connection *, int32_t)
{
  ++calls;
  return 0;
}
VL_ERROR_CODE counted_start(Server_Connection *)
{
  ++calls;
  return 0;
}

TEST(ConnectionRequests, ReadOnlyRefusesEveryChangeAfterReadingItsRequest)
{
  Harness h;
  h.conn.read_only = 1;
  h.conn.read_only_status = -302;
  SV_connection_operations.server_config_alter = counted_alter;
  SV_connection_operations.import_dbtune = counted_import;
  SV_connection_operations.alter_instance_status = counted_control;
  calls = 0;
  VL_SERVERINFO info{};
  ASSERT_EQ(CH_write_serverInfo(h.client, &info), 0);
  EXPECT_EQ(h.run(233), -302);
  ASSERT_EQ(CH_write_string(h.client, "dbtune.vlm"), 0);
  EXPECT_EQ(h.run(215), -302);
  ASSERT_EQ(CH_write_long(h.client, 2), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(244), -302);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(h.read_long(), -302);
  EXPECT_EQ(h.waiting(), 0);
  h.expect_next_command(43);
  EXPECT_EQ(calls, 0);
}

TEST(ConnectionRequests, OverlongNamesAndNegativeCountsAreRefusedOnceRead)
{
  Harness h;
  SV_connection_operations.start_transaction = counted_start;
  calls = 0;
  ASSERT_EQ(CH_write_string(h.client, std::string(32, 'd').c_str()), 0);
  EXPECT_EQ(h.run(29), -66);
  ASSERT_EQ(CH_write_long(h.client, -1), 0);
  EXPECT_EQ(h.run(194), -66);
  ASSERT_EQ(CH_write_long(h.client, 70000), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(194), -66);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(h.read_long(), -66);
  h.expect_next_command(43);
}

VL_ERROR_CODE two_layer_locks(Server_Connection *, VL_INSTANCE_LOCK **list, int32_t *count)
{
  *list = static_cast<VL_INSTANCE_LOCK *>(calloc(2, sizeof(VL_INSTANCE_LOCK)));
  (*list)[0] = {101, 3, 1};
  (*list)[1] = {102, 4, 2};
  *count = 2;
  return 0;
}
VL_ERROR_CODE failing_layer_locks(Server_Connection *, VL_INSTANCE_LOCK **list, int32_t *count)
{
  *list = static_cast<VL_INSTANCE_LOCK *>(calloc(1, sizeof(VL_INSTANCE_LOCK)));
  *count = 1;
  return -51;
}

TEST(ConnectionRequests, InstanceListsFollowZeroOnlyAndAreFreedEitherWay)
{
  Harness h;
  SV_connection_operations.get_all_layer_locks = two_layer_locks;
  h.run(236);
  EXPECT_EQ(h.read_long(), 0);
  int32_t count = 2;
  VL_INSTANCE_LOCK locks[2]{};
  ASSERT_EQ(h.read_long(), 2);
  ASSERT_EQ(CH_read_vl_instance_layer_lock_list(h.client, locks, &count), 0);
  EXPECT_EQ(locks[1].pid, 102);
  EXPECT_EQ(locks[1].layer_id, 4);
  SV_connection_operations.get_all_layer_locks = failing_layer_locks;
  h.run(236);
  EXPECT_EQ(h.read_long(), -51);
  EXPECT_EQ(h.waiting(), 0);
}

TEST(ConnectionRequests, AReadThatFailsIsAnsweredMinus10Once)
{
  Harness h;
  shutdown(h.fds[0], SHUT_WR);
  EXPECT_EQ(h.run(37), -10);
  EXPECT_EQ(h.read_long(), -10);
  EXPECT_EQ(h.waiting(), 0);
}

} // namespace

} // namespace connection_handlers_test
