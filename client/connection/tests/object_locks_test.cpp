// Object lock records and requests against the fake worker.
#include "test_connection.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_objectlock_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace object_locks_test
{

namespace
{

using fake::Long;

class ObjectLocks : public ::testing::TestWithParam<CH_KIND>
{
};

// Reads the record a request carries and checks its three keys.
fake::Hook expect_keys(int32_t object_id, int32_t object_type, int32_t application)
{
  return [=](CHANLSYS *channel) {
    VL_OBJECTLOCKINFO sent{};
    if (CH_read_object_lock(channel, &sent) != 0)
      return -1;
    return sent.object_id == object_id && sent.object_type == object_type &&
                   sent.application == application
               ? 0
               : -1;
  };
}

VL_OBJECTLOCKINFO held(int32_t object_id, const char *owner)
{
  VL_OBJECTLOCKINFO lock{};
  VLS_initialize_objectlockinfo(&lock);
  lock.object_id = object_id;
  lock.pid = 4000 + object_id;
  lock.lock_type = VL_OBJECTLOCK_EXCLUSIVE_LOCK;
  std::strncpy(lock.owner, owner, sizeof lock.owner);
  return lock;
}

// Answers a list request: the count announced, then (after a count above
// 0) a list of `sent` locks.
fake::Step list_step(int32_t announced, int32_t sent)
{
  fake::Step step = fake::request(ObjectLockGetList, {}, {Long(0), Long(announced)});
  step.read_more = [](CHANLSYS *channel) {
    VL_OBJECTLOCKINFO example{};
    return CH_read_object_lock(channel, &example);
  };
  if (announced <= 0)
    return step;
  step.answer_more = [sent](CHANLSYS *channel) {
    std::vector<VL_OBJECTLOCKINFO> locks;
    for (int32_t i = 0; i < sent; ++i)
      locks.push_back(held(i + 1, "gis_editor"));
    return CH_write_object_lock_list(channel, locks.data(), sent);
  };
  return step;
}

TEST_P(ObjectLocks, OnlySharedAndExclusiveLocksAreAskedFor)
{
  fake::Step lock = fake::request(ObjectLockLock, {}, {Long(0)});
  lock.read_more = [](CHANLSYS *channel) {
    int16_t mode = -1;
    if (expect_keys(12, 3, 1)(channel) != 0 || CH_read_short(channel, &mode) != 0)
      return -1;
    return mode == VL_OBJECTLOCK_EXCLUSIVE_LOCK ? 0 : -1;
  };
  fake::Step unlock = fake::request(ObjectLockUnlock, {}, {Long(-25)});
  unlock.read_more = expect_keys(12, 3, 1);
  TestConnection c(GetParam(), {lock, unlock});
  VL_OBJECTLOCKINFO *record = nullptr;
  ASSERT_EQ(VL_objectlockinfo_create(&record), 0);
  ASSERT_EQ(VL_objectlockinfo_set_object_id(record, 12), 0);
  ASSERT_EQ(VL_objectlockinfo_set_object_type(record, 3), 0);
  EXPECT_EQ(VL_objectlock_lock(c.get(), record, VL_OBJECTLOCK_EXCLUSIVE_AUTOLOCK), -66);
  EXPECT_EQ(VL_objectlock_lock(c.get(), record, VL_OBJECTLOCK_NO_LOCK_SET), -66);
  EXPECT_EQ(c->error.vlm_error, -66);
  EXPECT_EQ(VL_objectlock_lock(c.get(), record, VL_OBJECTLOCK_EXCLUSIVE_LOCK), 0);
  EXPECT_EQ(VL_objectlock_free_lock(c.get(), record), -25);
  VL_objectlockinfo_free(record);
  EXPECT_TRUE(c.worker->failures().empty());
  EXPECT_EQ(c.worker->count(ObjectLockLock), 1);
}

TEST_P(ObjectLocks, ANullExampleAsksForTheUserApplicationOnAnyObject)
{
  fake::Step step = list_step(3, 3);
  step.read_more = expect_keys(0, 0, VL_OBJECTLOCK_APPLICATION_USER);
  TestConnection c(GetParam(), {step});
  VL_OBJECTLOCKINFO **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_objectlock_get_list(c.get(), nullptr, &list, &count), 0);
  ASSERT_EQ(count, 3);
  int32_t id = 0;
  ASSERT_EQ(VL_objectlockinfo_get_object_id(list[2], &id), 0);
  EXPECT_EQ(id, 3);
  char owner[32] = "";
  int32_t pid = 0;
  ASSERT_EQ(VL_objectlockinfo_get_owner(list[0], owner, &pid), 0);
  EXPECT_STREQ(owner, "gis_editor");
  EXPECT_EQ(pid, 4001);
  VL_objectlock_free_list(count, list);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(ObjectLocks, ListsAreFreedWithTheCountTheyCameWith)
{
  // A count of 0 leaves the list; a list shorter than announced gets a
  // block of its own size; one that cannot be held is read and dropped,
  // and the next request works; one longer than announced is refused.
  TestConnection c(GetParam(), {list_step(0, 0), list_step(5, 2), list_step(INT32_MAX, 3),
                                list_step(1, 1), list_step(2, 3)});
  VL_OBJECTLOCKINFO *marker[2] = {};
  VL_OBJECTLOCKINFO **list = marker;
  int32_t count = 7;
  EXPECT_EQ(VL_objectlock_get_list(c.get(), nullptr, &list, &count), 0);
  EXPECT_EQ(list, marker);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(VL_objectlock_get_list(c.get(), nullptr, &list, &count), 0);
  ASSERT_EQ(count, 2);
  int32_t mode = 0;
  ASSERT_EQ(VL_objectlockinfo_get_lock_mode(list[1], &mode), 0);
  EXPECT_EQ(mode, VL_OBJECTLOCK_EXCLUSIVE_LOCK);
  VL_objectlock_free_list(count, list);
  EXPECT_EQ(VL_objectlock_get_list(c.get(), nullptr, &list, &count), -13);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(VL_objectlock_get_list(c.get(), nullptr, &list, &count), 0);
  EXPECT_EQ(count, 1);
  VL_objectlock_free_list(count, list);
  VL_objectlock_free_list(0, nullptr);
  EXPECT_EQ(VL_objectlock_get_list(c.get(), nullptr, &list, &count), -10);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(ObjectLockRecords, FreshRecordsAndTheirChecks)
{
  VL_OBJECTLOCKINFO *record = nullptr;
  EXPECT_EQ(VL_objectlockinfo_create(&record), -5);
  EXPECT_EQ(record, nullptr);
  TestConnection c(CH_KIND_SOCKET, {});
  ASSERT_EQ(VL_objectlockinfo_create(&record), 0);
  int32_t value = 0;
  ASSERT_EQ(VL_objectlockinfo_get_lock_mode(record, &value), 0);
  EXPECT_EQ(value, VL_OBJECTLOCK_NO_LOCK_SET);
  ASSERT_EQ(VL_objectlockinfo_get_application_id(record, &value), 0);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(VL_objectlockinfo_get_object_id(record, nullptr), -65);
  EXPECT_EQ(VL_objectlockinfo_get_owner(record, nullptr, &value), -65);
  // An owner of 32 characters without a NUL is copied out cut inside.
  std::memset(record->owner, 'o', sizeof record->owner);
  char owner[32];
  ASSERT_EQ(VL_objectlockinfo_get_owner(record, owner, &value), 0);
  EXPECT_EQ(std::string(owner), std::string(31, 'o'));
  VL_OBJECTLOCKINFO copy{};
  EXPECT_EQ(VL_objectlockinfo_duplicate(record, &copy), -293);
  VLS_initialize_objectlockinfo(&copy);
  ASSERT_EQ(VL_objectlockinfo_set_application_id(record, 999), 0);
  ASSERT_EQ(VL_objectlockinfo_duplicate(record, &copy), 0);
  EXPECT_EQ(copy.application, 999);
  VL_objectlockinfo_free(record);
  VL_OBJECTLOCKINFO stale{};
  std::memcpy(stale.tag, "lBo", 4);
  VL_objectlockinfo_free(&stale); // a free() of this would fail under the sanitizer
  EXPECT_EQ(VL_objectlockinfo_set_object_id(&stale, 1), -293);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ObjectLocks, ::testing::Values(CH_KIND_SOCKET, CH_KIND_XDR),
                         [](const auto &info) {
                           return info.param == CH_KIND_XDR ? std::string("Xdr")
                                                            : std::string("Native");
                         });

} // namespace

} // namespace object_locks_test
