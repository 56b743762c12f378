// Index requests, rebuilds and optimizer statistics against the fake
// worker.
#include "test_connection.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_query_values.h"
#include "vlm_registration_api.h"
#include "vlm_table_index_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace index_requests_test
{

namespace
{

using fake::Long;
using fake::String;

fake::Options at(int32_t release)
{
  fake::Options options;
  options.release = release;
  return options;
}

fake::Step registration(int32_t flags)
{
  fake::Step step = fake::request(RegistrationGetByName, {String("ROADS")}, {Long(0)});
  step.answer_more = [flags](CHANLSYS *channel) {
    VL_REGINFO record{};
    VLS_initialize_reginfo(&record);
    record.reg_id = 8;
    std::strcpy(record.table_name, "ROADS");
    record.flags = flags;
    return CH_write_registration(channel, &record);
  };
  return step;
}

// A rebuild that sends `mask` and, when it is not 0, a registration.
fake::Step rebuild(int32_t mask)
{
  fake::Step step = fake::request(TableRebuildIndex, {String("ROADS"), Long(mask)}, {Long(0)});
  if (mask != 0)
    step.read_more = [](CHANLSYS *channel) {
      VL_REGINFO sent{};
      return CH_read_registration(channel, &sent) == 0 && sent.reg_id == 8 ? 0 : -1;
    };
  return step;
}

class Indexes : public ::testing::TestWithParam<CH_KIND>
{
};

TEST_P(Indexes, OneIndexTakesTheRequestOfTheWorkersRelease)
{
  const std::string column33(33, 'c');
  {
    TestConnection c(GetParam(),
                     {fake::request(TableCreateIndex,
                                    {String("ROADS"), String("A,B"), Long(1), Long(0),
                                     String("ROADS_IX"), String("")},
                                    {Long(0)})},
                     at(81099));
    EXPECT_EQ(VL_table_create_index(c.get(), "ROADS", column33.c_str(), 1, 0, "IX", ""), -66);
    EXPECT_EQ(VL_table_create_index(c.get(), "ROADS", "A,B", 1, 0, "ROADS_IX", nullptr), 0);
    EXPECT_TRUE(c.worker->failures().empty());
  }
  TestConnection c(GetParam(),
                   {fake::request(TableCreateLongIndex,
                                  {String("ROADS"), fake::DynamicString(column33), Long(0), Long(1),
                                   String("ROADS_IX"), String("DEFAULTS")},
                                  {Long(-63)})},
                   at(81100));
  EXPECT_EQ(VL_table_create_index(c.get(), "ROADS", "", 0, 1, "IX", nullptr), -66);
  EXPECT_EQ(VL_table_create_index(c.get(), "ROADS", "A", 0, 1, nullptr, nullptr), -65);
  EXPECT_EQ(VL_table_create_index(c.get(), "ROADS", "A", 0, 1, "IX", std::string(32, 'k').c_str()),
            -66);
  EXPECT_EQ(VL_table_create_index(c.get(), "ROADS", column33.c_str(), 0, 1, "ROADS_IX", "DEFAULTS"),
            -63);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(Indexes, DefinitionsAreCheckedBeforeAnythingIsSent)
{
  char slot[2][VL_INDEX_COLUMN_NAME_SIZE] = {"A", "B"};
  char *names[] = {slot[0], slot[1]};
  int32_t ascending[] = {1, 0};
  VL_INDEX_DEF definition{2, names, "ROADS_AB", 1, ascending};
  fake::Step step = fake::request(TableCreateIndexes, {String("ROADS"), fake::Short(1)}, {});
  step.read_more = [](CHANLSYS *channel) {
    int16_t count = 0;
    VL_INDEX_DEF *read = nullptr;
    if (CH_read_index_def(channel, &count, &read) != 0)
      return -1;
    const bool same = count == 1 && std::strcmp(read[0].index_name, "ROADS_AB") == 0 &&
                      std::strcmp(read[0].column_names[1], "B") == 0;
    VLS_free_index_defs(count, read);
    char keyword[32] = "";
    return same && CH_read_string(channel, keyword) == 0 && keyword[0] == '\0' ? 0 : -1;
  };
  step.answer = {Long(0)};
  TestConnection c(
      GetParam(), {step, fake::request(TableDeleteIndex, {String(""), String("IX")}, {Long(-64)})});
  VL_INDEX_DEF bad = definition;
  bad.ascending = nullptr;
  EXPECT_EQ(VL_table_create_indexes(c.get(), "ROADS", 1, &bad, nullptr), -65);
  bad = definition;
  std::memset(bad.index_name, 'n', sizeof bad.index_name);
  EXPECT_EQ(VL_table_create_indexes(c.get(), "ROADS", 1, &bad, nullptr), -66);
  EXPECT_EQ(VL_table_create_indexes(c.get(), "ROADS", 0, &definition, nullptr), -66);
  EXPECT_EQ(VL_table_create_indexes(c.get(), "ROADS", 1, &definition, nullptr), 0);
  EXPECT_EQ(VL_table_delete_index(c.get(), nullptr, std::string(193, 'i').c_str()), -66);
  EXPECT_EQ(VL_table_delete_index(c.get(), nullptr, "IX"), -64);
  VL_table_free_index_descriptions(3, nullptr);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(Indexes, RebuildMasksFollowTheRegistration)
{
  TestConnection c(GetParam(),
                   {registration(0x2000 | 0x4 | 0x3), rebuild(0x1a), registration(0x4),
                    fake::request(RegistrationGetByName, {String("ROADS")}, {Long(-220)}),
                    fake::request(TableGetPermissions, {String("ROADS")}, {Long(0), Long(0x1e)}),
                    rebuild(0),
                    fake::request(RegistrationGetByName, {String("ROADS")}, {Long(-220)}),
                    fake::request(TableGetPermissions, {String("ROADS")}, {Long(0), Long(0x1e)}),
                    fake::request(RegistrationGetByName, {String("ROADS")}, {Long(-220)}),
                    fake::request(TableGetPermissions, {String("ROADS")}, {Long(-37)})});
  EXPECT_EQ(VL_table_rebuild_index(c.get(), nullptr, 0x10), -65);
  EXPECT_EQ(VL_table_rebuild_index(c.get(), "ROADS", 0x20), -374);
  EXPECT_EQ(VL_table_rebuild_index(c.get(), "ROADS", 0x10), 0);
  EXPECT_EQ(VL_table_rebuild_index(c.get(), "ROADS", 0x01), -374);
  EXPECT_EQ(VL_table_rebuild_index(c.get(), "ROADS", 0x10), 0);
  EXPECT_EQ(VL_table_rebuild_index(c.get(), "ROADS", 0x02), -374);
  EXPECT_EQ(VL_table_rebuild_index(c.get(), "ROADS", 0x10), -37);
  EXPECT_TRUE(c.worker->failures().empty());
  EXPECT_EQ(c.worker->count(TableRebuildIndex), 2);
}

TEST_P(Indexes, RebuildsNeedRelease90000)
{
  TestConnection c(GetParam(), {}, at(89999));
  EXPECT_EQ(VL_table_rebuild_index(c.get(), "ROADS", 0x10), -88);
}

TEST_P(Indexes, TheWholeStatisticsMaskIsNarrowedForOlderWorkers)
{
  const std::pair<int32_t, int32_t> releases[] = {
      {90000, 0xf6}, {89999, 0x76}, {81199, 0x7e}, {80999, 0x3e}};
  for (const auto &[release, sent] : releases) {
    SCOPED_TRACE(release);
    fake::Step describe = fake::request(TableDescribe, {String("ROADS")}, {Long(-25)});
    TestConnection c(
        GetParam(),
        {describe, fake::request(TableUpdateDbmsStats,
                                 {String("ROADS"), fake::Any(fake::Kind::DynamicString),
                                  fake::DynamicString("COMPUTE"), Long(sent)},
                                 {Long(0)})},
        at(release));
    EXPECT_EQ(VL_table_update_dbms_stats(c.get(), "ROADS", nullptr, "COMPUTE", 0xf6), 0);
    for (const std::string &failure : c.worker->failures())
      ADD_FAILURE() << failure;
  }
  TestConnection c(GetParam(), {fake::request(TableDescribe, {String("GONE")}, {Long(-37)})});
  EXPECT_EQ(VL_table_update_dbms_stats(c.get(), "GONE", nullptr, nullptr, 0x01), -66);
  EXPECT_EQ(VL_table_update_dbms_stats(c.get(), "GONE", nullptr, nullptr, 0x02), -37);
  EXPECT_EQ(c.worker->count(TableUpdateDbmsStats), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Indexes, ::testing::Values(CH_KIND_SOCKET, CH_KIND_XDR),
                         [](const auto &info) {
                           return info.param == CH_KIND_XDR ? std::string("Xdr")
                                                            : std::string("Native");
                         });

} // namespace

} // namespace index_requests_test
