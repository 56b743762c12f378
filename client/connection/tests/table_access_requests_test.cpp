// Grants, schema locks, row-id ranges and edited states of a table
// against the fake worker.
#include "test_connection.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_lock_types.h"
#include "vlm_registration_api.h"
#include "vlm_table_access_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace table_access_requests_test
{

namespace
{

using fake::Long;
using fake::Short;
using fake::String;

class TableAccess : public ::testing::TestWithParam<CH_KIND>
{
};

TEST_P(TableAccess, GranteesAreCheckedAndTheFlagTravelsAs16Bits)
{
  const std::string longest(31, 'u');
  TestConnection c(
      GetParam(),
      {fake::request(TableGrantAccess, {String("ROADS"), Long(0x6), Short(1), String(longest)},
                     {Long(0)}),
       fake::request(TableRevokeAccess, {String("ROADS"), Long(0x2), String("ann")}, {Long(-25)})});
  EXPECT_EQ(VL_table_grant_access(c.get(), "ROADS", 0x6, 7, longest.c_str()), 0);
  EXPECT_EQ(VL_table_grant_access(c.get(), "ROADS", 0x6, 1, (longest + "u").c_str()), -9);
  EXPECT_EQ(VL_table_grant_access(c.get(), "ROADS", 0x6, 1, "   "), -9);
  EXPECT_EQ(VL_table_grant_access(c.get(), "ROADS", 0x6, 1, nullptr), -65);
  EXPECT_EQ(VL_table_grant_access(c.get(), "", 0x6, 1, "ann"), -37);
  EXPECT_EQ(VL_table_revoke_access(c.get(), "ROADS", 0x2, ""), -9);
  EXPECT_EQ(VL_table_revoke_access(c.get(), "ROADS", 0x2, "ann"), -25);
  EXPECT_TRUE(c.worker->failures().empty());
  EXPECT_EQ(c.worker->requests().size(), 2u);
}

TEST_P(TableAccess, LocksTakeTwoModesAndListTheHolders)
{
  fake::Step list = fake::request(TableGetLocks, {String("ROADS")}, {Long(0), Long(2)});
  list.answer_more = [](CHANLSYS *channel) {
    VL_TABLE_LOCK locks[2]{};
    std::strcpy(locks[0].username, "ann");
    locks[0].lock_type = 1;
    std::strcpy(locks[1].username, "bob");
    locks[1].lock_type = 2;
    return CH_write_vl_table_lock_list(channel, locks, 2);
  };
  TestConnection c(GetParam(), {fake::request(TableLock, {String("ROADS"), Long(2)}, {Long(0)}),
                                list, fake::request(TableFreeLock, {String("ROADS")}, {Long(0)})});
  for (int32_t mode : {0, 3})
    EXPECT_EQ(VL_table_lock(c.get(), "ROADS", mode), -34) << mode;
  EXPECT_EQ(VL_table_lock(c.get(), "", 1), -66);
  EXPECT_EQ(VL_table_lock(c.get(), "ROADS", VL_TABLE_EXCLUSIVE_SCHEMA_LOCK), 0);
  int32_t count = 0;
  VL_TABLE_LOCK *locks = nullptr;
  ASSERT_EQ(VL_table_get_locks(c.get(), "ROADS", &count, &locks), 0);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(locks[1].username, "bob");
  EXPECT_EQ(locks[1].lock_type, 2);
  VL_table_free_locks(locks, count);
  EXPECT_EQ(VL_table_free_lock(c.get(), "ROADS"), 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(TableAccess, RowIdRangesAreAskedForAndGivenBack)
{
  TestConnection c(GetParam(), {fake::request(RowIdsGetRangeByName, {String("ROADS"), Long(10)},
                                              {Long(0), Long(101), Long(10)}),
                                fake::request(RowIdsReturnRangeByName,
                                              {String("ROADS"), Long(105), Long(6)}, {Long(0)})});
  int32_t start = 0, count = 0;
  EXPECT_EQ(VL_table_get_ids(c.get(), "ROADS", 0, &start, &count), -66);
  ASSERT_EQ(VL_table_get_ids(c.get(), "ROADS", 10, &start, &count), 0);
  EXPECT_EQ(start, 101);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(VL_table_return_ids(c.get(), "ROADS", -1, 6), -66);
  EXPECT_EQ(VL_table_return_ids(c.get(), "ROADS", 105, 0), -66);
  EXPECT_EQ(VL_table_return_ids(c.get(), "ROADS", 105, 6), 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(TableAccess, EditedStatesAreSelectedByTheRegistrationId)
{
  auto registration = [](int32_t flags) {
    fake::Step step = fake::request(RegistrationGetByName, {String("ROADS")}, {Long(0)});
    step.answer_more = [flags](CHANLSYS *channel) {
      VL_REGINFO record{};
      VLS_initialize_reginfo(&record);
      record.reg_id = 42;
      std::strcpy(record.table_name, "ROADS");
      record.flags = flags;
      return CH_write_registration(channel, &record);
    };
    return step;
  };
  TestConnection c(
      GetParam(),
      {registration(0x3), registration(0xB),
       fake::request(StateGetList,
                     {fake::DynamicString("state_id IN (SELECT state_id FROM   "
                                          "vlm.mvtables_modified WHERE  registration_id = 42)")},
                     {Long(0), Long(0)}),
       fake::request(RegistrationGetByName, {String("ROADS")}, {Long(-220)}),
       fake::request(TableGetPermissions, {String("ROADS")}, {Long(-37)})});
  VL_STATEINFO **states = nullptr;
  int32_t count = 3;
  EXPECT_EQ(VL_table_get_mvedit_states(c.get(), "ROADS", &states, &count), -178);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(VL_table_get_mvedit_states(c.get(), "ROADS", &states, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(VL_table_get_mvedit_states(c.get(), "ROADS", &states, &count), -37);
  EXPECT_TRUE(c.worker->failures().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, TableAccess, ::testing::Values(CH_KIND_SOCKET, CH_KIND_XDR),
                         [](const auto &info) {
                           return info.param == CH_KIND_XDR ? std::string("Xdr")
                                                            : std::string("Native");
                         });

} // namespace

} // namespace table_access_requests_test
