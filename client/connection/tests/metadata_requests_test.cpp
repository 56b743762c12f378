// Metadata records and metadata requests against the fake worker.
#include "test_connection.h"
#include "trace_capture.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_metadata_api.h"
#include "vlm_xdr_record_lists.h"
#include "vlm_xdr_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace metadata_requests_test
{

namespace
{

using fake::Long;
using fake::String;

VL_METADATAINFO stored(int32_t id, const char *class_name, const char *value)
{
  VL_METADATAINFO record{};
  VLS_initialize_metadatainfo(&record);
  record.record_id = id;
  std::strcpy(record.object_name, "PARCELS");
  std::strcpy(record.object_database, "GISDB");
  std::strcpy(record.object_owner, "GIS");
  record.object_type = 1;
  std::strcpy(record.class_name, class_name);
  std::strcpy(record.property, "area");
  std::strcpy(record.value, value);
  return record;
}

// Reads the records an add or an alter carries and checks their values.
fake::Hook expect_records(std::vector<std::string> values)
{
  return [values](CHANLSYS *channel) {
    for (const std::string &value : values) {
      VL_METADATAINFO sent{};
      if (CH_read_metadata(channel, &sent) != 0 || value != sent.value)
        return -1;
    }
    return 0;
  };
}

fake::Step list_step(int32_t code, std::vector<fake::Value> reads, int32_t count)
{
  fake::Step step = fake::request(code, std::move(reads), {Long(0), Long(count)});
  if (count > 0)
    step.answer_more = [count](CHANLSYS *channel) {
      std::vector<VL_METADATAINFO> records;
      for (int32_t i = 0; i < count; ++i)
        records.push_back(stored(i + 1, i % 2 == 0 ? "A" : "B", std::to_string(i).c_str()));
      return CH_write_metadata_list(channel, records.data(), count);
    };
  return step;
}

class MetadataRequests : public ::testing::TestWithParam<CH_KIND>
{
};

TEST(MetadataRecords, FieldsKeepTheirLimitsAndTheRecordItsTag)
{
  VL_METADATAINFO *record = nullptr;
  EXPECT_EQ(VL_metadatainfo_create(nullptr), -65);
  EXPECT_EQ(VL_metadatainfo_create(&record), -5);
  TestConnection c(CH_KIND_SOCKET, {});
  EXPECT_EQ(VL_metadatainfo_create(nullptr), -65);
  ASSERT_EQ(VL_metadatainfo_create(&record), 0);
  EXPECT_STREQ(record->tag, "MtD");

  struct Limit {
    VL_ERROR_CODE (*set)(VL_METADATAINFO *, const char *);
    VL_ERROR_CODE (*get)(const VL_METADATAINFO *, char *);
    size_t longest;
  };
  for (const Limit &l :
       {Limit{VL_metadatainfo_set_value, VL_metadatainfo_get_value, 254},
        Limit{VL_metadatainfo_set_classname, VL_metadatainfo_get_classname, 31},
        Limit{VL_metadatainfo_set_property, VL_metadatainfo_get_property, 31},
        Limit{VL_metadatainfo_set_description, VL_metadatainfo_get_description, 63}}) {
    const std::string longest(l.longest, 'v');
    ASSERT_EQ(l.set(record, longest.c_str()), 0);
    EXPECT_EQ(l.set(record, (longest + "w").c_str()), -66);
    char text[256] = "";
    ASSERT_EQ(l.get(record, text), 0);
    EXPECT_EQ(text, longest);
    EXPECT_EQ(l.set(record, nullptr), -65);
    EXPECT_EQ(l.get(record, nullptr), -65);
  }
  ASSERT_EQ(VL_metadatainfo_set_object_type(record, 1), 0);
  EXPECT_EQ(VL_metadatainfo_set_object_type(record, 2), -265);
  int32_t type = 0;
  ASSERT_EQ(VL_metadatainfo_get_object_type(record, &type), 0);
  EXPECT_EQ(type, 1);

  EXPECT_EQ(VL_metadatainfo_set_object_name(record, std::string(160, 'n').c_str()), -66);
  ASSERT_EQ(VL_metadatainfo_set_object_name(record, "PARCELS"), 0);
  struct Name {
    const char *database, *owner, *expected;
  };
  for (const Name &n : {Name{"", "", "PARCELS"}, Name{"", "GIS", "GIS.PARCELS"},
                        Name{"DB", "GIS", "DB.GIS.PARCELS"}, Name{" DB", "GIS", " DB:GIS.PARCELS"},
                        Name{"", " GIS", "PARCELS"}}) {
    std::strcpy(record->object_database, n.database);
    std::strcpy(record->object_owner, n.owner);
    char text[227] = "";
    ASSERT_EQ(VL_metadatainfo_get_object_name(record, text), 0);
    EXPECT_STREQ(text, n.expected);
  }
  // Fields filled to their last byte still come out ended inside them.
  std::memset(record->object_database, 'd', sizeof record->object_database);
  std::memset(record->object_owner, 'o', sizeof record->object_owner);
  std::memset(record->object_name, 'n', sizeof record->object_name);
  char longest[227] = "";
  ASSERT_EQ(VL_metadatainfo_get_object_name(record, longest), 0);
  EXPECT_EQ(std::strlen(longest), 31u + 1 + 31 + 1 + 159);

  VL_METADATAINFO copy{};
  EXPECT_EQ(VL_metadatainfo_duplicate(record, &copy), -264);
  VLS_initialize_metadatainfo(&copy);
  ASSERT_EQ(VL_metadatainfo_duplicate(record, &copy), 0);
  EXPECT_EQ(std::memcmp(&copy, record, sizeof copy), 0);

  // A record whose tag says it was freed is not freed again, nor read.
  std::memcpy(record->tag, "DtM", 4);
  VL_metadatainfo_free(record);
  char text[256];
  EXPECT_EQ(VL_metadatainfo_get_value(record, text), -264);
  std::memcpy(record->tag, "MtD", 4);
  VL_metadatainfo_free(record);
}

TEST_P(MetadataRequests, ChecksComeBeforeAnythingIsSent)
{
  TestConnection c(GetParam(), {});
  VL_METADATAINFO *record = nullptr;
  ASSERT_EQ(VL_metadatainfo_create(&record), 0);
  VL_METADATAINFO *records[] = {record};
  int32_t ids[] = {4};
  const std::string table226(226, 't');
  VL_METADATAINFO stale{};
  VL_METADATAINFO *stale_records[] = {record, &stale};
  const std::string where_too_long(XDR_MAX_DYNAMIC_STRING, 'w');
  VL_METADATAINFO **list = nullptr;
  int32_t count = 7;
  struct Case {
    const char *what;
    VL_ERROR_CODE status, expected;
  };
  for (const Case &k : {
           Case{"count 0", VL_table_metadata_add(c.get(), "PARCELS", 0, records), -66},
           Case{"226 characters", VL_table_metadata_add(c.get(), table226.c_str(), 1, records),
                -37},
           Case{"blank table", VL_table_metadata_alter(c.get(), "  ", 1, records), -37},
           Case{"no table", VL_table_metadata_delete(c.get(), nullptr, 1, ids), -65},
           Case{"no records", VL_table_metadata_alter(c.get(), "PARCELS", 1, nullptr), -65},
           Case{"freed record", VL_table_metadata_add(c.get(), "PARCELS", 2, stale_records), -264},
           Case{"no ids", VL_table_metadata_delete(c.get(), "PARCELS", 1, nullptr), -65},
           Case{"delete count 0", VL_table_metadata_delete(c.get(), "PARCELS", 0, ids), -66},
           Case{"where too long",
                VL_table_metadata_delete_where(c.get(), "PARCELS", where_too_long.c_str()), -66},
           Case{"id 0", VL_metadata_get_info_by_id(c.get(), 0, record), -263},
           Case{"no count", VL_metadata_get_info_list(c.get(), nullptr, &list, nullptr), -65},
           Case{"list where too long",
                VL_metadata_get_info_list(c.get(), where_too_long.c_str(), &list, &count), -66},
       })
    EXPECT_EQ(k.status, k.expected) << k.what;
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, nullptr);
  VL_metadatainfo_free(record);
  EXPECT_TRUE(c.worker->requests().empty());
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(MetadataRequests, RecordsAndIdsTravelAndOneRowIsReadBack)
{
  fake::Step add = fake::request(TableMetadataAdd, {String("PARCELS"), Long(2)}, {Long(0)});
  add.read_more = expect_records({"12", "13"});
  fake::Step alter = fake::request(TableMetadataAlter, {String("PARCELS"), Long(1)}, {Long(-25)});
  alter.read_more = expect_records({"12"});
  fake::Step remove = fake::request(TableMetadataDelete, {String("PARCELS"), Long(2)}, {Long(0)});
  remove.read_more = [](CHANLSYS *channel) {
    int32_t ids[2] = {};
    return CH_read_fid_array(channel, ids, 2) == 0 && ids[0] == 4 && ids[1] == 9 ? 0 : -1;
  };
  fake::Step by_id = fake::request(MetadataGetById, {Long(9)}, {Long(0)});
  by_id.answer_more = [](CHANLSYS *channel) {
    const VL_METADATAINFO record = stored(9, "A", "77");
    return CH_write_metadata(channel, &record);
  };
  TestConnection c(
      GetParam(),
      {add, alter, remove,
       fake::request(TableMetadataDeleteWhere,
                     {String("PARCELS"), fake::DynamicString("class_name = 'A'")}, {Long(-66)}),
       by_id, fake::request(MetadataGetById, {Long(10)}, {Long(-267)})});
  VL_METADATAINFO *first = nullptr, *second = nullptr;
  ASSERT_EQ(VL_metadatainfo_create(&first), 0);
  ASSERT_EQ(VL_metadatainfo_create(&second), 0);
  ASSERT_EQ(VL_metadatainfo_set_value(first, "12"), 0);
  ASSERT_EQ(VL_metadatainfo_set_value(second, "13"), 0);
  VL_METADATAINFO *records[] = {first, second};
  EXPECT_EQ(VL_table_metadata_add(c.get(), "PARCELS", 2, records), 0);
  EXPECT_EQ(VL_table_metadata_alter(c.get(), "PARCELS", 1, records), -25);
  int32_t ids[] = {4, 9};
  EXPECT_EQ(VL_table_metadata_delete(c.get(), "PARCELS", 2, ids), 0);
  EXPECT_EQ(VL_table_metadata_delete_where(c.get(), "PARCELS", "class_name = 'A'"), -66);
  ASSERT_EQ(VL_metadata_get_info_by_id(c.get(), 9, first), 0);
  EXPECT_STREQ(first->tag, "MtD");
  EXPECT_EQ(first->record_id, 9);
  char name[227] = "";
  ASSERT_EQ(VL_metadatainfo_get_object_name(first, name), 0);
  EXPECT_STREQ(name, "GISDB.GIS.PARCELS");
  EXPECT_EQ(VL_metadata_get_info_by_id(c.get(), 10, first), -267);
  EXPECT_EQ(first->record_id, 9);
  VL_metadatainfo_free(first);
  VL_metadatainfo_free(second);
  EXPECT_TRUE(c.worker->failures().empty());
  EXPECT_EQ(c.worker->requests().size(), 6u);
}

TEST_P(MetadataRequests, ListsComeInOneBlockAndFailuresLeaveNone)
{
  TestConnection c(
      GetParam(),
      {list_step(TableMetadataGetList, {String("PARCELS")}, 3),
       list_step(MetadataGetList, {fake::NullString()}, 0),
       fake::request(MetadataGetList, {fake::DynamicString("class_name = 'A'")}, {Long(-266)})});
  VL_METADATAINFO **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_table_metadata_get_info_list(c.get(), "PARCELS", &list, &count), 0);
  ASSERT_EQ(count, 3);
  // Four pointer slots, then the records.
  EXPECT_EQ(reinterpret_cast<char *>(list[0]), reinterpret_cast<char *>(list + 4));
  EXPECT_STREQ(list[2]->value, "2");
  EXPECT_STREQ(list[2]->tag, "MtD");
  char value[256] = "";
  EXPECT_EQ(VL_metadatainfo_get_value(list[1], value), 0);
  VL_table_metadata_free_info_list(count, list);
  count = 5;
  ASSERT_EQ(VL_metadata_get_info_list(c.get(), nullptr, &list, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, nullptr);
  count = 5;
  EXPECT_EQ(VL_metadata_get_info_list(c.get(), "class_name = 'A'", &list, &count), -266);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, nullptr);
  VL_metadata_free_info_list(0, nullptr);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST(MetadataLists, AnXdrCountAboveWhatAListCarriesBreaksTheLink)
{
  TestConnection c(CH_KIND_XDR, {fake::request(MetadataGetList, {fake::NullString()},
                                               {Long(0), Long(XDR_MAX_RECORD_LIST + 1)})});
  VL_METADATAINFO **list = nullptr;
  int32_t count = 0;
  EXPECT_EQ(VL_metadata_get_info_list(c.get(), nullptr, &list, &count), -10);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_NE(c->link_lost, 0);
}

TEST_P(MetadataRequests, AWorkerOf81199TakesAndGivesTheOlderForm)
{
  fake::Options old;
  old.release = 81199;
  fake::Step add = fake::request(TableMetadataAdd, {String("PARCELS"), Long(1)}, {Long(0)});
  add.read_more = expect_records({"12"});
  fake::Step list = list_step(TableMetadataGetList, {String("PARCELS")}, 1);
  TestConnection c(GetParam(), {add, list}, old);
  VL_METADATAINFO *record = nullptr;
  ASSERT_EQ(VL_metadatainfo_create(&record), 0);
  ASSERT_EQ(VL_metadatainfo_set_value(record, "12"), 0);
  EXPECT_EQ(VL_table_metadata_add(c.get(), "PARCELS", 1, &record), 0);
  VL_metadatainfo_free(record);
  VL_METADATAINFO **rows = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_table_metadata_get_info_list(c.get(), "PARCELS", &rows, &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(rows[0]->object_database, "");
  EXPECT_STREQ(rows[0]->object_owner, "GIS");
  EXPECT_STREQ(rows[0]->value, "0");
  VL_table_metadata_free_info_list(count, rows);
  // The worker reads the older form: a record of the current form would
  // not give it the value at its place.
  EXPECT_TRUE(c.worker->failures().empty());
}

using MetadataTrace = TraceCapture;

TEST_F(MetadataTrace, TextsAreLoggedByAddressAndListsByElement)
{
  fake::Step remove = fake::request(TableMetadataDelete, {String("PARCELS"), Long(3)}, {Long(0)});
  remove.read_more = [](CHANLSYS *channel) {
    int32_t ids[3] = {};
    return CH_read_fid_array(channel, ids, 3);
  };
  TestConnection c(
      CH_KIND_SOCKET,
      {remove, list_step(MetadataGetList, {fake::DynamicString("class_name = 'A'")}, 2)});
  int32_t ids[] = {41, 42, 43};
  ASSERT_EQ(VL_table_metadata_delete(c.get(), "PARCELS", 3, ids), 0);
  EXPECT_EQ(VL_table_metadata_delete(c.get(), "PARCELS", 0, ids), -66);
  VL_METADATAINFO **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_metadata_get_info_list(c.get(), "class_name = 'A'", &list, &count), 0);
  VL_metadata_free_info_list(count, list);
  const std::string text = trace_off();
  // The table shows as its address; the rows read back name it.
  EXPECT_EQ(text.substr(0, text.find("Output Value")).find("PARCELS"), std::string::npos) << text;
  EXPECT_EQ(text.find("class_name = 'A'"), std::string::npos) << text;
  EXPECT_NE(text.find("record_id_list[2]"), std::string::npos) << text;
  EXPECT_EQ(text.find("record_id_list[3]"), std::string::npos) << text;
  const size_t count_line = text.find("record_count", text.find("VL_metadata_get_info_list"));
  const size_t element = text.find("*metadata_list[1]");
  EXPECT_NE(element, std::string::npos) << text;
  EXPECT_LT(count_line, element);
  EXPECT_EQ(text.find("*metadata_list[2]"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Kinds, MetadataRequests, ::testing::Values(CH_KIND_SOCKET, CH_KIND_XDR),
                         [](const auto &info) {
                           return info.param == CH_KIND_XDR ? std::string("Xdr")
                                                            : std::string("Native");
                         });

} // namespace

} // namespace metadata_requests_test
