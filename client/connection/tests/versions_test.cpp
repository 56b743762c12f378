// Version records and requests against the fake worker.
#include "test_connection.h"

#include "connection/record_list_read.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_version_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace versions_test
{

namespace
{

using fake::Long;
using fake::String;

class Versions : public ::testing::TestWithParam<CH_KIND>
{
};

fake::Step answered(fake::Step step, fake::Hook more)
{
  step.answer_more = std::move(more);
  return step;
}

VL_VERSIONINFO worker_version(int32_t id, const char *name)
{
  VL_VERSIONINFO version{};
  std::memcpy(version.tag, "ZzZ", 4);
  version.version_id = id;
  version.state_id = 40 + id;
  std::strcpy(version.owner, "editor");
  std::strcpy(version.name, name);
  return version;
}

fake::Hook send_versions(int32_t count)
{
  return [count](CHANLSYS *channel) {
    std::vector<VL_VERSIONINFO> versions;
    for (int32_t i = 0; i < count; ++i)
      versions.push_back(worker_version(i + 1, ("v" + std::to_string(i + 1)).c_str()));
    return CH_write_version_list(channel, versions.data(), count);
  };
}

// Locks whose user names fill their field: without a NUL where the native
// image allows it, the 35 characters XDR carries otherwise.
fake::Hook send_locks(int32_t count, CH_KIND kind)
{
  return [count, kind](CHANLSYS *channel) {
    std::vector<VL_VERSION_LOCK> locks(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      std::memset(locks[i].username, 'u', sizeof locks[i].username - (kind == CH_KIND_XDR));
      locks[i].lock_type = i % 2;
    }
    return CH_write_vl_version_lock_list(channel, locks.data(), count);
  };
}

TEST(VersionChecks, RefusedArgumentsSendNothing)
{
  TestConnection c(CH_KIND_SOCKET, {});
  VL_CONNECTION *h = c.get();
  VL_VERSIONINFO *fresh = nullptr;
  VL_VERSIONINFO *named = nullptr;
  ASSERT_EQ(VL_versioninfo_create(&fresh), 0);
  ASSERT_EQ(VL_versioninfo_create(&named), 0);
  ASSERT_EQ(VL_versioninfo_set_name(named, "draft"), 0);
  const std::string long_name(97, 'n');
  struct Case {
    const char *what;
    std::function<VL_ERROR_CODE()> call;
    VL_ERROR_CODE expected;
  } cases[] = {
      {"lock mode 2", [&] { return VL_version_lock(h, "v", VL_VERSION_EXCLUSIVE_AUTOLOCK); }, -66},
      {"lock mode -1", [&] { return VL_version_lock(h, "v", -1); }, -66},
      {"rename to 97", [&] { return VL_version_rename(h, "v", long_name.c_str()); }, -171},
      {"rename from null", [&] { return VL_version_rename(h, nullptr, "v"); }, -65},
      {"id 0", [&] { return VL_version_get_info_by_id(h, 0, fresh); }, -298},
      {"create new record", [&] { return VL_version_create(h, named, 0, fresh); }, -181},
      {"create unnamed", [&] { return VL_version_create(h, fresh, 0, fresh); }, -171},
      {"alter unnamed", [&] { return VL_version_alter(h, fresh); }, -171},
      {"delete 97", [&] { return VL_version_delete(h, long_name.c_str()); }, -66},
      {"get null name", [&] { return VL_version_get_info(h, nullptr, fresh); }, -65},
      {"locks null", [&] { return VL_version_get_locks(h, "v", nullptr, nullptr); }, -65},
      {"list null", [&] { return VL_version_get_info_list(h, nullptr, nullptr, nullptr); }, -65},
  };
  for (const Case &each : cases) {
    EXPECT_EQ(each.call(), each.expected) << each.what;
    EXPECT_EQ(h->error.vlm_error, each.expected) << each.what;
  }
  VL_versioninfo_free(fresh);
  VL_versioninfo_free(named);
  EXPECT_TRUE(c.worker->requests().empty());
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(Versions, RecordsReadAreLive)
{
  const VL_VERSIONINFO stored = worker_version(5, "road_edits");
  auto send = [stored](CHANLSYS *channel) { return CH_write_version(channel, &stored); };
  fake::Step create = answered(fake::request(VersionCreate, {}, {Long(0)}), send);
  create.read_more = [](CHANLSYS *channel) {
    VL_VERSIONINFO sent{};
    int16_t rule = 0;
    if (CH_read_version(channel, &sent) != 0 || CH_read_short(channel, &rule) != 0)
      return -1;
    return std::strcmp(sent.name, "road_edits") == 0 && sent.state_id == 7 && rule == 1 ? 0 : -1;
  };
  TestConnection c(
      GetParam(),
      {create, answered(fake::request(VersionGet, {String("editor.road_edits")}, {Long(0)}), send),
       answered(fake::request(VersionGetById, {Long(5)}, {Long(0)}), send),
       fake::request(VersionGetById, {Long(6)}, {Long(-126)})});
  VL_VERSIONINFO *draft = nullptr;
  VL_VERSIONINFO *result = nullptr;
  ASSERT_EQ(VL_versioninfo_create(&draft), 0);
  ASSERT_EQ(VL_versioninfo_create(&result), 0);
  ASSERT_EQ(VL_versioninfo_set_name(draft, "road_edits"), 0);
  ASSERT_EQ(VL_versioninfo_set_state_id(draft, 7), 0);
  ASSERT_EQ(VL_version_create(c.get(), draft, 1, result), 0);
  char name[VL_VERSION_QUALIFIED_NAME_SIZE] = "";
  ASSERT_EQ(VL_versioninfo_get_name(result, name), 0);
  EXPECT_STREQ(name, "editor.road_edits");
  ASSERT_EQ(VL_version_get_info(c.get(), name, draft), 0);
  ASSERT_EQ(VL_version_get_info_by_id(c.get(), 5, draft), 0);
  int32_t id = 0;
  ASSERT_EQ(VL_versioninfo_get_id(draft, &id), 0);
  EXPECT_EQ(id, 5);
  EXPECT_EQ(VL_version_get_info_by_id(c.get(), 6, draft), -126);
  VL_versioninfo_free(draft);
  VL_versioninfo_free(result);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(Versions, ListsAndLocks)
{
  // A count whose block would fit 32 bits but exceeds the bound on what a
  // worker's count may claim is read and dropped like one that cannot.
  const auto above_bound =
      static_cast<int32_t>(record_list::max_announced_block / sizeof(VL_VERSION_LOCK) + 1);
  const fake::Value every =
      GetParam() == CH_KIND_XDR ? fake::DynamicString("") : fake::NullString();
  TestConnection c(
      GetParam(),
      {answered(fake::request(VersionGetList, {every}, {Long(0), Long(3)}), send_versions(3)),
       fake::request(VersionGetLocks, {String("v1")}, {Long(0), Long(0)}),
       answered(fake::request(VersionGetLocks, {String("v1")}, {Long(0), Long(2)}),
                send_locks(2, GetParam())),
       answered(fake::request(VersionGetLocks, {String("v1")}, {Long(0), Long(INT32_MAX)}),
                send_locks(3, GetParam())),
       answered(fake::request(VersionGetLocks, {String("v1")}, {Long(0), Long(above_bound)}),
                send_locks(3, GetParam())),
       fake::request(VersionLock, {String("v1"), fake::Short(1)}, {Long(0)})});
  VL_VERSIONINFO **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_version_get_info_list(c.get(), nullptr, &list, &count), 0);
  ASSERT_EQ(count, 3);
  int32_t state = 0;
  ASSERT_EQ(VL_versioninfo_get_state_id(list[2], &state), 0);
  EXPECT_EQ(state, 43);
  VL_version_free_info_list(count, list);
  VL_VERSION_LOCK *locks = nullptr;
  int32_t num_locks = -1;
  ASSERT_EQ(VL_version_get_locks(c.get(), "v1", &num_locks, &locks), 0);
  EXPECT_EQ(num_locks, 0);
  EXPECT_EQ(locks, nullptr);
  VL_version_free_locks(nullptr, 0);
  ASSERT_EQ(VL_version_get_locks(c.get(), "v1", &num_locks, &locks), 0);
  ASSERT_EQ(num_locks, 2);
  EXPECT_EQ(std::strlen(locks[1].username), sizeof locks[1].username - 1);
  EXPECT_EQ(locks[1].lock_type, 1);
  VL_version_free_locks(locks, num_locks);
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(VL_version_get_locks(c.get(), "v1", &num_locks, &locks), -13);
    EXPECT_EQ(locks, nullptr);
  }
  EXPECT_EQ(VL_version_lock(c.get(), "v1", VL_VERSION_EXCLUSIVE_LOCK), 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(Versions, AListCutShortLeavesNoList)
{
  // The list announces three versions and the link ends after its own
  // count.
  fake::Step close;
  close.end = fake::End::Close;
  TestConnection c(GetParam(),
                   {answered(fake::request(VersionGetList, {fake::Any(fake::Kind::DynamicString)},
                                           {Long(0), Long(3)}),
                             [](CHANLSYS *channel) { return CH_write_long(channel, 3); }),
                    close});
  VL_VERSIONINFO *marker[1] = {};
  VL_VERSIONINFO **list = marker;
  int32_t count = 7;
  EXPECT_EQ(VL_version_get_info_list(c.get(), "", &list, &count), -10);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);
}

TEST(VersionRecords, NamesAndAccessRules)
{
  VL_VERSIONINFO *version = nullptr;
  EXPECT_EQ(VL_versioninfo_create(&version), -5);
  TestConnection c(CH_KIND_SOCKET, {});
  ASSERT_EQ(VL_versioninfo_create(&version), 0);
  int32_t value = -1;
  ASSERT_EQ(VL_versioninfo_get_access(version, &value), 0);
  EXPECT_EQ(value, VL_VERSION_PUBLIC);
  ASSERT_EQ(VL_versioninfo_get_state_id(version, &value), 0);
  EXPECT_EQ(value, -1);
  struct NameCase {
    std::string name;
    VL_ERROR_CODE expected;
  } names[] = {{std::string(62, 'a'), 0}, {std::string(63, 'a'), -66}, {"a.b", -66}, {"", -66}};
  for (const NameCase &each : names)
    EXPECT_EQ(VL_versioninfo_set_name(version, each.name.c_str()), each.expected) << each.name;
  ASSERT_EQ(VL_versioninfo_set_name(version, "draft"), 0);
  char text[VL_VERSION_QUALIFIED_NAME_SIZE] = "";
  ASSERT_EQ(VL_versioninfo_get_name(version, text), 0);
  EXPECT_STREQ(text, ".draft");
  struct ParentCase {
    std::string parent;
    VL_ERROR_CODE expected;
    const char *owner;
    const char *name;
  } parents[] = {
      {"owner.name", 0, "owner", "name"},
      {".name", -66, "owner", "name"},
      {std::string(32, 'o') + ".n", -66, "owner", "name"},
      {std::string(64, 'p'), -66, "owner", "name"},
      {"bare", 0, "", "bare"},
  };
  for (const ParentCase &each : parents) {
    EXPECT_EQ(VL_versioninfo_set_parent_name(version, each.parent.c_str()), each.expected)
        << each.parent;
    EXPECT_STREQ(version->parent_owner, each.owner) << each.parent;
    EXPECT_STREQ(version->parent_name, each.name) << each.parent;
  }
  ASSERT_EQ(VL_versioninfo_get_parent_name(version, text), 0);
  EXPECT_STREQ(text, "");
  version->access |= 0x10;
  EXPECT_EQ(VL_versioninfo_set_access(version, 3), -66);
  EXPECT_EQ(VL_versioninfo_set_access(version, -1), -66);
  ASSERT_EQ(VL_versioninfo_set_access(version, VL_VERSION_PROTECTED), 0);
  EXPECT_EQ(version->access, 0x12u);
  EXPECT_EQ(VL_versioninfo_set_description(version, std::string(64, 'd').c_str()), -66);
  EXPECT_EQ(VL_versioninfo_set_state_id(version, -2), -181);
  // Fields filled by a native image without their NUL are cut inside.
  std::memset(version->owner, 'o', sizeof version->owner);
  std::memset(version->name, 'n', sizeof version->name);
  ASSERT_EQ(VL_versioninfo_get_name(version, text), 0);
  EXPECT_EQ(std::strlen(text), 31u + 1u + 63u);
  VL_versioninfo_free(version);
  VL_VERSIONINFO stale{};
  std::memcpy(stale.tag, "rEv", 4);
  VL_versioninfo_free(&stale); // a free() of this would fail under the sanitizer
}

INSTANTIATE_TEST_SUITE_P(Kinds, Versions, ::testing::Values(CH_KIND_SOCKET, CH_KIND_XDR),
                         [](const auto &info) {
                           return info.param == CH_KIND_XDR ? std::string("Xdr")
                                                            : std::string("Native");
                         });

} // namespace

} // namespace versions_test
