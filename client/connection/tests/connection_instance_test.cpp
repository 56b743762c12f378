// Instance information and control through an open connection.
#include "test_connection.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_instance_api.h"
#include "vlm_objectlock_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace connection_instance_test
{

namespace
{

using fake::Long;

class ConnectionInstance : public ::testing::TestWithParam<CH_KIND>
{
};

// Answers a list request with the count announced and a list of `locks`.
fake::Step layer_locks(int32_t announced, std::vector<VL_INSTANCE_LOCK> locks)
{
  fake::Step step = fake::request(GetAllLayerLocks, {}, {Long(0), Long(announced)});
  if (announced > 0)
    step.answer_more = [locks](CHANLSYS *channel) {
      return CH_write_vl_instance_layer_lock_list(channel, locks.data(),
                                                  static_cast<int32_t>(locks.size()));
    };
  return step;
}

TEST_P(ConnectionInstance, ListsAndTheirCounts)
{
  const std::vector<VL_INSTANCE_LOCK> locks{{11, 3, 1}, {12, 4, 0}};
  TestConnection c(GetParam(), {layer_locks(2, locks), layer_locks(0, {}), layer_locks(-12, {}),
                                layer_locks(3, locks)});
  VL_INSTANCE_LOCK *list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_connection_get_instance_layerlocks(c.get(), &list, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[1].pid, 12);
  EXPECT_EQ(list[1].layer_id, 4);
  VL_instance_free_locks(list, count);
  EXPECT_EQ(VL_connection_get_instance_layerlocks(c.get(), &list, &count), 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);
  count = 5;
  EXPECT_EQ(VL_connection_get_instance_layerlocks(c.get(), &list, &count), -12);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(c.get()->error.vlm_error, -12);
  // A second count other than the first is refused; the link is lost.
  EXPECT_EQ(VL_connection_get_instance_layerlocks(c.get(), &list, &count), -10);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(c.get()->link_lost, 1);
  EXPECT_EQ(VL_connection_get_instance_layerlocks(c.get(), nullptr, &count), -65);
}

TEST_P(ConnectionInstance, UsersStatusAndObjectLocks)
{
  fake::Step users = fake::request(GetAllUsersList, {}, {Long(0), Long(1)});
  users.answer_more = [](CHANLSYS *channel) {
    VL_INSTANCE_USER user{};
    user.svrpid = 99;
    std::strcpy(user.nodename, "gis-host");
    return CH_write_vl_instance_user_list(channel, &user, 1);
  };
  fake::Step status = fake::request(GetInstanceStatus, {}, {Long(0)});
  status.answer_more = [](CHANLSYS *channel) {
    VL_INSTANCE_STATUS sent{};
    sent.release = {9, 1, 3, "worker", 91003, 0};
    sent.connections = 6;
    sent.system_mode = VL_INSTANCE_ACCEPTING;
    return CH_write_vl_instance_status(channel, &sent);
  };
  fake::Step objects = fake::request(GetAllObjectLocks, {}, {Long(0), Long(2)});
  objects.answer_more = [](CHANLSYS *channel) {
    std::vector<VL_OBJECTLOCKINFO> locks(2);
    for (int32_t i = 0; i < 2; ++i) {
      VLS_initialize_objectlockinfo(&locks[i]);
      locks[i].object_id = 30 + i;
      std::strcpy(locks[i].owner, "gis");
    }
    return CH_write_object_lock_list(channel, locks.data(), 2);
  };
  TestConnection c(GetParam(), {users, status, objects});
  VL_INSTANCE_USER *list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_connection_get_instance_users(c.get(), &list, &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(list[0].svrpid, 99);
  EXPECT_STREQ(list[0].nodename, "gis-host");
  VL_instance_free_users(list, count);
  VL_INSTANCE_STATUS got{};
  ASSERT_EQ(VL_connection_get_instance_status(c.get(), &got), 0);
  EXPECT_EQ(got.connections, 6);
  EXPECT_EQ(got.release.release, 91003);
  VL_OBJECTLOCKINFO **locks = nullptr;
  ASSERT_EQ(VL_connection_get_instance_objectlocks(c.get(), &locks, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(locks[1]->object_id, 31);
  EXPECT_EQ(VLS_objectlock_info_ok(locks[1]), 0);
  VL_objectlock_free_list(count, locks);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures().front();
}

TEST_P(ConnectionInstance, ControlSendsTheStatusValue)
{
  TestConnection c(GetParam(), {fake::request(InstanceControl, {Long(1)}, {Long(0)}),
                                fake::request(InstanceControl, {Long(2)}, {Long(-25)})});
  EXPECT_EQ(VL_connection_instance_control(c.get(), 3), 0);
  EXPECT_EQ(VL_connection_instance_control(c.get(), 2), -25);
  EXPECT_EQ(VL_connection_instance_control(c.get(), 0), -65);
  EXPECT_EQ(VL_connection_instance_control(c.get(), 4), -66);
  EXPECT_EQ(c.worker->count(InstanceControl), 2);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures().front();
}

TEST_P(ConnectionInstance, OlderWorkersAreNotAsked)
{
  fake::Options options;
  options.release = 89003;
  TestConnection c(GetParam(), {}, options);
  VL_INSTANCE_LOCK *layer = nullptr;
  VL_INSTANCE_STATE_LOCK *state = nullptr;
  VL_INSTANCE_TABLE_LOCK *table = nullptr;
  VL_INSTANCE_VERSION_LOCK *version = nullptr;
  VL_INSTANCE_STATS *stats = nullptr;
  VL_INSTANCE_USER *users = nullptr;
  VL_OBJECTLOCKINFO **objects = nullptr;
  VL_INSTANCE_STATUS status{};
  int32_t count = 0;
  EXPECT_EQ(VL_connection_get_instance_layerlocks(c.get(), &layer, &count), -88);
  EXPECT_EQ(VL_connection_get_instance_statelocks(c.get(), &state, &count), -88);
  EXPECT_EQ(VL_connection_get_instance_tablelocks(c.get(), &table, &count), -88);
  EXPECT_EQ(VL_connection_get_instance_versionlocks(c.get(), &version, &count), -88);
  EXPECT_EQ(VL_connection_get_instance_statistics(c.get(), &stats, &count), -88);
  EXPECT_EQ(VL_connection_get_instance_users(c.get(), &users, &count), -88);
  EXPECT_EQ(VL_connection_get_instance_objectlocks(c.get(), &objects, &count), -88);
  EXPECT_EQ(VL_connection_get_instance_status(c.get(), &status), -88);
  EXPECT_EQ(VL_connection_instance_control(c.get(), 2), -88);
  EXPECT_TRUE(c.worker->requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConnectionInstance,
                         ::testing::Values(CH_KIND_SOCKET, CH_KIND_XDR, CH_KIND_MEMORY));

// A list cut off after its first record leaves nothing and loses the link.
TEST(ConnectionInstanceLink, FailedReadMidListLeavesNoList)
{
  for (const CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR}) {
    fake::Step cut = fake::request(GetAllStateLocks, {}, {Long(0), Long(2)});
    cut.answer_more = [](CHANLSYS *channel) {
      CH_write_long(channel, 2);
      CH_flush(channel);
      return -1; // the worker closes its end
    };
    TestConnection c(kind, {cut});
    VL_INSTANCE_STATE_LOCK *list = nullptr;
    int32_t count = 0;
    EXPECT_EQ(VL_connection_get_instance_statelocks(c.get(), &list, &count), -10);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(c.get()->link_lost, 1);
  }
}

} // namespace

} // namespace connection_instance_test
