// Registration records and registration requests against the fake worker.
#include "test_connection.h"
#include "trace_capture.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_registration_api.h"
#include "vlm_trace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace registration_requests_test
{

namespace
{

using fake::Long;
using fake::String;

VL_REGINFO registered(int32_t id, const char *table, int32_t flags = 0x3)
{
  VL_REGINFO record{};
  VLS_initialize_reginfo(&record);
  record.reg_id = id;
  std::strncpy(record.table_name, table, sizeof record.table_name - 1);
  std::strncpy(record.owner, "GIS", sizeof record.owner - 1);
  std::strncpy(record.rowid_column, "OBJECTID", sizeof record.rowid_column - 1);
  record.flags = flags;
  return record;
}

// Reads the record a request carries and checks its id and table.
fake::Hook expect_record(int32_t id, const char *table, int32_t flags = -1)
{
  return [=](CHANLSYS *channel) {
    VL_REGINFO sent{};
    if (CH_read_registration(channel, &sent) != 0)
      return -1;
    return sent.reg_id == id && std::strcmp(sent.table_name, table) == 0 &&
                   (flags < 0 || sent.flags == flags)
               ? 0
               : -1;
  };
}

fake::Hook send_record(VL_REGINFO record)
{
  return [record](CHANLSYS *channel) { return CH_write_registration(channel, &record); };
}

fake::Step list_step(int32_t code, std::vector<fake::Value> reads, int32_t count)
{
  fake::Step step = fake::request(code, std::move(reads), {Long(0), Long(count)});
  if (count > 0)
    step.answer_more = [count](CHANLSYS *channel) {
      std::vector<VL_REGINFO> records;
      for (int32_t i = 0; i < count; ++i)
        records.push_back(registered(i + 1, ("T" + std::to_string(i + 1)).c_str()));
      return CH_write_registration_list(channel, records.data(), count);
    };
  return step;
}

class Registrations : public ::testing::TestWithParam<CH_KIND>
{
};

TEST(RegistrationRecords, FieldsFlagsAndTheirChecks)
{
  VL_REGINFO *record = nullptr;
  EXPECT_EQ(VL_reginfo_create(&record), -5);
  TestConnection c(CH_KIND_SOCKET, {});
  ASSERT_EQ(VL_reginfo_create(&record), 0);
  EXPECT_STREQ(record->tag, "ReG");
  EXPECT_EQ(record->minimum_id, 1u);
  EXPECT_EQ(record->flags, 0);
  uint32_t minimum = 9;
  ASSERT_EQ(VL_reginfo_get_minimum_id(record, &minimum), 0);
  EXPECT_EQ(minimum, 0u);

  char text[227] = "";
  int32_t kind = 0, value = 0;
  ASSERT_EQ(VL_reginfo_set_rowid_column(record, "OBJECTID", 1), 0);
  EXPECT_EQ(record->flags, 0x3);
  ASSERT_EQ(VL_reginfo_set_rowid_allocation(record, 1), 0);
  ASSERT_EQ(VL_reginfo_get_rowid_allocation(record, &value), 0);
  EXPECT_EQ(value, 1);
  ASSERT_EQ(VL_reginfo_set_rowid_column(record, nullptr, 3), 0);
  EXPECT_EQ(record->flags & 0x3, 0);
  ASSERT_EQ(VL_reginfo_get_rowid_column(record, text, &kind), 0);
  EXPECT_EQ(kind, 3);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(VL_reginfo_get_rowid_allocation(record, &value), -169);
  EXPECT_EQ(VL_reginfo_set_rowid_allocation(record, 3), -66);
  EXPECT_EQ(VL_reginfo_set_rowid_column(record, "   ", 2), -66);
  EXPECT_EQ(VL_reginfo_set_rowid_column(record, "X", 4), -66);

  EXPECT_EQ(VL_reginfo_set_interioredits(record, 1), -178);
  ASSERT_EQ(VL_reginfo_set_multiversion(record, 5), 0);
  ASSERT_EQ(VL_reginfo_set_interioredits(record, 1), 0);
  EXPECT_EQ(VL_reginfo_allows_interioredits(record), 0x8000);
  EXPECT_EQ(VL_reginfo_is_multiversion(record), 0x8);
  ASSERT_EQ(VL_reginfo_set_rowlocks(record, 1), 0);
  EXPECT_EQ(VL_reginfo_allow_rowlocks(record), 0x20);

  int32_t flag1 = 0, flag2 = 0;
  ASSERT_EQ(VL_reginfo_set_application_id(record, 1001, 1, 7), 0);
  EXPECT_EQ(record->flags & 0x600, 0x600);
  ASSERT_EQ(VL_reginfo_get_application_id(record, &value, &flag1, &flag2), 0);
  EXPECT_EQ(value, 1001);
  EXPECT_EQ(flag1 + flag2, 2);
  ASSERT_EQ(VL_reginfo_set_application_id(record, 1, 1, 1), 0);
  EXPECT_EQ(record->flags & 0x600, 0);
  EXPECT_EQ(VL_reginfo_set_application_id(record, 2, 0, 0), -501);

  EXPECT_EQ(VL_reginfo_set_table_name(record, "   "), -66);
  EXPECT_EQ(VL_reginfo_set_table_name(record, std::string(160, 't').c_str()), -66);
  ASSERT_EQ(VL_reginfo_set_table_name(record, "ROADS"), 0);
  EXPECT_EQ(VL_reginfo_set_description(record, std::string(64, 'd').c_str()), -66);
  ASSERT_EQ(VL_reginfo_set_creation_keyword(record, "DEFAULTS"), 0);
  ASSERT_EQ(VL_reginfo_set_creation_keyword(record, "  "), 0);
  EXPECT_STREQ(record->config_keyword, "");
  EXPECT_EQ(VL_reginfo_set_minimum_id(record, 0), -66);
  EXPECT_EQ(VL_reginfo_get_id(record, nullptr), -65);

  struct Name {
    const char *database, *owner, *expected;
  };
  for (const Name &n :
       {Name{"", "GIS", "GIS.ROADS"}, Name{"DB", "GIS", "DB.GIS.ROADS"},
        Name{" DB", "GIS", " DB:GIS.ROADS"}, Name{"", " GIS", "ROADS"}, Name{"", "", ".ROADS"}}) {
    std::strcpy(record->database, n.database);
    std::strcpy(record->owner, n.owner);
    ASSERT_EQ(VL_reginfo_get_table_name(record, text), 0);
    EXPECT_STREQ(text, n.expected);
  }
  VL_REGINFO copy{};
  EXPECT_EQ(VL_reginfo_duplicate(record, &copy), -189);
  VLS_initialize_reginfo(&copy);
  ASSERT_EQ(VL_reginfo_duplicate(record, &copy), 0);
  EXPECT_STREQ(copy.table_name, "ROADS");
  VL_reginfo_free(record);
  // A record that is not live is neither freed nor read.
  VL_REGINFO stale{};
  std::memcpy(stale.tag, "gEr", 4);
  VL_reginfo_free(&stale);
  EXPECT_EQ(VL_reginfo_has_layer(&stale), 0);
  EXPECT_EQ(VL_reginfo_set_hidden(&stale, 1), -189);
}

TEST_P(Registrations, RequestsCheckSendAndRead)
{
  const VL_REGINFO stored = registered(12, "ROADS", 0x23);
  fake::Step create = fake::request(RegistrationCreate, {}, {Long(0)});
  create.read_more = expect_record(0, "ROADS");
  fake::Step by_name = fake::request(RegistrationGetByName, {String("ROADS")}, {Long(0)});
  by_name.answer_more = send_record(stored);
  fake::Step by_id = fake::request(RegistrationGetById, {Long(12)}, {Long(-220)});
  fake::Step alter = fake::request(RegistrationAlter, {}, {Long(0)});
  alter.read_more = expect_record(12, "ROADS", 0x23);
  TestConnection c(GetParam(), {create, by_name, by_id, alter,
                                fake::request(RegistrationDelete, {String("ROADS")}, {Long(0)})});
  VL_REGINFO *record = nullptr;
  ASSERT_EQ(VL_reginfo_create(&record), 0);
  EXPECT_EQ(VL_registration_create(c.get(), record), -37);
  ASSERT_EQ(VL_reginfo_set_table_name(record, "ROADS"), 0);
  ASSERT_EQ(VL_registration_create(c.get(), record), 0);
  EXPECT_EQ(VL_registration_alter(c.get(), record), -219);
  EXPECT_EQ(VL_registration_get_info(c.get(), "   ", record), -37);
  ASSERT_EQ(VL_registration_get_info(c.get(), "ROADS", record), 0);
  EXPECT_EQ(record->reg_id, 12);
  EXPECT_STREQ(record->tag, "ReG");
  EXPECT_EQ(VL_reginfo_allow_rowlocks(record), 0x20);
  EXPECT_EQ(VL_registration_get_info_by_id(c.get(), 0, record), -219);
  EXPECT_EQ(VL_registration_get_info_by_id(c.get(), 12, record), -220);
  ASSERT_EQ(VL_registration_alter(c.get(), record), 0);
  EXPECT_EQ(VL_registration_delete(c.get(), nullptr), -65);
  EXPECT_EQ(VL_registration_delete(c.get(), std::string(160, 'x').c_str()), -37);
  EXPECT_EQ(VL_registration_delete(c.get(), "ROADS"), 0);
  VL_reginfo_free(record);
  EXPECT_TRUE(c.worker->failures().empty());
  EXPECT_EQ(c.worker->requests().size(), 5u);
}

TEST_P(Registrations, ListsComeInOneBlockWithEvenPointerSlots)
{
  TestConnection c(GetParam(), {list_step(RegistrationGetList, {}, 3),
                                list_step(RegistrationGetDiffList, {Long(1), Long(4)}, 0)});
  VL_REGINFO **list = nullptr;
  int32_t count = 0;
  EXPECT_EQ(VL_registration_get_difference_list(c.get(), -1, 4, &list, &count), -181);
  ASSERT_EQ(VL_registration_get_info_list(c.get(), &list, &count), 0);
  ASSERT_EQ(count, 3);
  // Four pointer slots, then the records.
  EXPECT_EQ(reinterpret_cast<char *>(list[0]), reinterpret_cast<char *>(list + 4));
  EXPECT_STREQ(list[2]->table_name, "T3");
  EXPECT_STREQ(list[2]->tag, "ReG");
  VL_registration_free_info_list(count, list);
  count = 5;
  ASSERT_EQ(VL_registration_get_difference_list(c.get(), 1, 4, &list, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(Registrations, DependentTablesKeepTheirNullNames)
{
  fake::Step step =
      fake::request(RegistrationGetDependentTab, {String("ROADS")}, {Long(0), Long(3)});
  step.answer_more = [](CHANLSYS *channel) {
    return CH_write_dynamic_string(channel, "A") != 0 ||
                   CH_write_dynamic_string(channel, nullptr) != 0 ||
                   CH_write_dynamic_string(channel, "C") != 0
               ? -1
               : 0;
  };
  TestConnection c(GetParam(), {step});
  char **tables = nullptr;
  int32_t count = 0;
  EXPECT_EQ(VL_registration_get_dependent_tables(c.get(), nullptr, &tables, &count), -65);
  ASSERT_EQ(VL_registration_get_dependent_tables(c.get(), "ROADS", &tables, &count), 0);
  ASSERT_EQ(count, 3);
  EXPECT_STREQ(tables[0], "A");
  EXPECT_EQ(tables[1], nullptr);
  EXPECT_STREQ(tables[2], "C");
  EXPECT_EQ(tables[3], nullptr);
  VL_registration_free_dependent_tables(tables, &count);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(Registrations, SingleVersionNeedsRelease90000AndNestsItsCalls)
{
  {
    fake::Options old;
    old.release = 89001;
    TestConnection c(GetParam(), {}, old);
    EXPECT_EQ(VL_registration_make_single_version(c.get(), "VLM.DEFAULT", "ROADS"), -88);
    EXPECT_EQ(VL_registration_make_single_version(c.get(), nullptr, "ROADS"), -171);
    EXPECT_EQ(VL_registration_make_single_version(c.get(), std::string(65, 'v').c_str(), "R"),
              -126);
    EXPECT_TRUE(c.worker->requests().empty());
  }
  const VL_REGINFO stored = registered(12, "ROADS", 0xB);
  fake::Step by_name = fake::request(RegistrationGetByName, {String("ROADS")}, {Long(0)});
  by_name.answer_more = send_record(stored);
  fake::Step single =
      fake::request(RegistrationMakeSingleVersion, {String("VLM.DEFAULT")}, {Long(0)});
  single.read_more = expect_record(12, "ROADS", 0xB);
  fake::Step alter = fake::request(RegistrationAlter, {}, {Long(0)});
  alter.read_more = expect_record(12, "ROADS", 0x3);
  TestConnection c(GetParam(), {by_name, single, alter});
  EXPECT_EQ(VL_registration_make_single_version(c.get(), "VLM.DEFAULT", "ROADS"), 0);
  EXPECT_TRUE(c.worker->failures().empty());
  EXPECT_EQ(c.worker->count(RegistrationAlter), 1);
}

using RegistrationTrace = TraceCapture;

TEST_F(RegistrationTrace, SingleVersionNestsItsCallsAndListsLogTheirElements)
{
  const VL_REGINFO stored = registered(12, "ROADS", 0xB);
  fake::Step by_name = fake::request(RegistrationGetByName, {String("ROADS")}, {Long(0)});
  by_name.answer_more = send_record(stored);
  fake::Step single =
      fake::request(RegistrationMakeSingleVersion, {String("VLM.DEFAULT")}, {Long(0)});
  single.read_more = expect_record(12, "ROADS");
  fake::Step alter = fake::request(RegistrationAlter, {}, {Long(0)});
  alter.read_more = expect_record(12, "ROADS");
  TestConnection c(CH_KIND_SOCKET, {by_name, single, alter, list_step(RegistrationGetList, {}, 2)});
  ASSERT_EQ(VL_registration_make_single_version(c.get(), "VLM.DEFAULT", "ROADS"), 0);
  VL_REGINFO **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_registration_get_info_list(c.get(), &list, &count), 0);
  VL_registration_free_info_list(count, list);
  const std::string text = trace_off();
  std::vector<std::string> order;
  for (size_t at = text.find("~~Function: "); at != std::string::npos;
       at = text.find("~~Function: ", at + 1))
    order.push_back(text.substr(at + 12, text.find('\n', at) - at - 12));
  EXPECT_EQ(order, (std::vector<std::string>{"VL_registration_make_single_version",
                                             "VL_reginfo_create", "VL_registration_get_info",
                                             "VL_reginfo_set_multiversion", "VL_registration_alter",
                                             "VL_reginfo_free", "VL_registration_get_info_list",
                                             "VL_registration_free_info_list"}));
  EXPECT_NE(text.find("*reg_list_addr[1]"), std::string::npos) << text;
  EXPECT_EQ(text.find("*reg_list_addr[2]"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Kinds, Registrations, ::testing::Values(CH_KIND_SOCKET, CH_KIND_XDR),
                         [](const auto &info) {
                           return info.param == CH_KIND_XDR ? std::string("Xdr")
                                                            : std::string("Native");
                         });

} // namespace

} // namespace registration_requests_test
