// Locator records, locator requests and the locators of a table against
// the fake worker, with their traces.
#include "test_connection.h"
#include "trace_capture.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_geocoding_api.h"
#include "vlm_locator_api.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace locator_requests_test
{

namespace
{

using fake::Long;
using fake::String;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// A locator as the worker keeps it, with its pairs.
struct Stored {
  VL_LOCATORINFO record{};
  std::vector<std::string> texts;
  std::vector<char *> names, values;
  Stored(int32_t id, const char *name, int32_t type, const Pairs &pairs)
  {
    VLS_initialize_locatorinfo(&record);
    record.locator_id = id;
    std::strcpy(record.name, name);
    std::strcpy(record.owner, "GIS");
    std::strcpy(record.category, "Address");
    record.type = type;
    texts.reserve(2 * pairs.size());
    for (const auto &[n, v] : pairs) {
      names.push_back(texts.emplace_back(n).data());
      values.push_back(texts.emplace_back(v).data());
    }
    record.num_properties = static_cast<int32_t>(pairs.size());
    record.property_names = names.data();
    record.property_values = values.data();
  }
};

fake::Hook answer_locator(int32_t id, const char *name, int32_t type, Pairs pairs = {})
{
  return [=](CHANLSYS *channel) {
    Stored stored(id, name, type, pairs);
    return CH_write_locator(channel, &stored.record);
  };
}

fake::Step get_info(const char *name, int32_t id, int32_t type = 0)
{
  fake::Step step = fake::request(LocatorGetInfo, {String(name)}, {Long(0)});
  step.answer_more = answer_locator(id, name, type);
  return step;
}

fake::Step get_by_id(int32_t id, Pairs pairs = {})
{
  fake::Step step = fake::request(LocatorGetInfoById, {Long(id)}, {Long(0)});
  const std::string name = "LOC" + std::to_string(id);
  step.answer_more = [=](CHANLSYS *channel) {
    Stored stored(id, name.c_str(), 0, pairs);
    return CH_write_locator(channel, &stored.record);
  };
  return step;
}

struct LocatorFree {
  void operator()(VL_LOCATORINFO *locator) const
  {
    VL_locatorinfo_free(locator);
  }
};
using Locator = std::unique_ptr<VL_LOCATORINFO, LocatorFree>;

Locator made(const char *name = "Streets", const char *category = "Address")
{
  VL_LOCATORINFO *locator = nullptr;
  EXPECT_EQ(VL_locatorinfo_create(&locator), 0);
  EXPECT_EQ(VL_locatorinfo_set_name(locator, name), 0);
  EXPECT_EQ(VL_locatorinfo_set_category(locator, category), 0);
  return Locator(locator);
}

std::vector<std::string> values_of(const VL_LOCATORINFO *locator, const char *name)
{
  int32_t count = 0;
  char **values = nullptr;
  EXPECT_EQ(VL_locatorinfo_get_property_value(locator, name, &count, &values), 0);
  std::vector<std::string> found(values, values + count);
  VL_locatorinfo_free_property_value(count, values);
  return found;
}

std::vector<std::string> names_of(const VL_LOCATORINFO *locator)
{
  return std::vector<std::string>(locator->property_names,
                                  locator->property_names + locator->num_properties);
}

class LocatorRequests : public ::testing::TestWithParam<CH_KIND>
{
};

TEST(LocatorRecords, FieldsKeepTheirLimits)
{
  VL_LOCATORINFO *locator = nullptr;
  EXPECT_EQ(VL_locatorinfo_create(&locator), -5);
  TestConnection c(CH_KIND_SOCKET, {});
  EXPECT_EQ(VL_locatorinfo_create(nullptr), -65);
  ASSERT_EQ(VL_locatorinfo_create(&locator), 0);
  EXPECT_STREQ(locator->tag, "LoC");
  struct Case {
    const char *what;
    VL_ERROR_CODE status, expected;
  };
  const std::string n31(31, 'n'), d63(63, 'd');
  for (const Case &k : {
           Case{"name with a point", VL_locatorinfo_set_name(locator, "gis.streets"), -274},
           Case{"name of 32", VL_locatorinfo_set_name(locator, (n31 + "n").c_str()), -66},
           Case{"name of 31", VL_locatorinfo_set_name(locator, n31.c_str()), 0},
           Case{"no name", VL_locatorinfo_set_name(locator, nullptr), -65},
           Case{"category of 32", VL_locatorinfo_set_category(locator, (n31 + "c").c_str()), -66},
           Case{"description of 64", VL_locatorinfo_set_description(locator, (d63 + "d").c_str()),
                -66},
           Case{"description of 63", VL_locatorinfo_set_description(locator, d63.c_str()), 0},
           Case{"type 3", VL_locatorinfo_set_type(locator, 3), -66},
           Case{"type 2", VL_locatorinfo_set_type(locator, 2), 0},
       })
    EXPECT_EQ(k.status, k.expected) << k.what;
  char text[64] = "";
  ASSERT_EQ(VL_locatorinfo_get_name(locator, text), 0);
  EXPECT_EQ(text, n31);
  int32_t type = 0;
  ASSERT_EQ(VL_locatorinfo_get_type(locator, &type), 0);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(VL_locatorinfo_get_id(locator, nullptr), -65);

  VL_LOCATORINFO stale{};
  EXPECT_EQ(VL_locatorinfo_get_name(&stale, text), -270);
  EXPECT_EQ(VL_locatorinfo_duplicate(locator, &stale), -270);
  VL_locatorinfo_free(locator);
}

TEST(LocatorRecords, PropertiesAreReplacedByNameWithoutRegardToCase)
{
  TestConnection c(CH_KIND_SOCKET, {});
  Locator locator = made();
  ASSERT_EQ(VL_locatorinfo_set_single_property(locator.get(), "Style", "US"), 0);
  char left[] = "Left", right[] = "Right";
  char *sides[] = {left, right};
  ASSERT_EQ(VL_locatorinfo_set_property(locator.get(), "Side", 2, sides), 0);
  ASSERT_EQ(VL_locatorinfo_set_single_property(locator.get(), "Spelling", "0"), 0);
  char buffer[256] = "";
  EXPECT_EQ(VL_locatorinfo_get_single_property_value(locator.get(), "side", buffer), -368);
  EXPECT_EQ(VL_locatorinfo_get_single_property_value(locator.get(), "Missing", buffer), -368);
  EXPECT_EQ(values_of(locator.get(), "SIDE"), (std::vector<std::string>{"Left", "Right"}));

  // Another case replaces the pair; the others keep their order.
  ASSERT_EQ(VL_locatorinfo_set_single_property(locator.get(), "sTYLE", "CA"), 0);
  EXPECT_EQ(names_of(locator.get()),
            (std::vector<std::string>{"Side", "Side", "Spelling", "sTYLE"}));
  ASSERT_EQ(VL_locatorinfo_get_single_property_value(locator.get(), "style", buffer), 0);
  EXPECT_STREQ(buffer, "CA");

  // A refused call leaves the pairs as they were.
  const std::string long_value(256, 'v'), long_name(33, 'n');
  char *nothing[] = {nullptr};
  EXPECT_EQ(VL_locatorinfo_set_property(locator.get(), "Side", 0, sides), -66);
  EXPECT_EQ(VL_locatorinfo_set_single_property(locator.get(), "", "x"), -66);
  EXPECT_EQ(VL_locatorinfo_set_single_property(locator.get(), "Side", long_value.c_str()), -66);
  EXPECT_EQ(VL_locatorinfo_set_single_property(locator.get(), long_name.c_str(), "x"), -66);
  EXPECT_EQ(VL_locatorinfo_set_property_values(locator.get(), -1, nothing, nothing), -66);
  EXPECT_EQ(VL_locatorinfo_set_property_values(locator.get(), 1, nothing, nothing), -65);
  EXPECT_EQ(locator->num_properties, 4);
  EXPECT_EQ(values_of(locator.get(), "Side"), (std::vector<std::string>{"Left", "Right"}));

  // A null value is stored empty; 0 pairs leaves none.
  char name[] = "Empty";
  char *names[] = {name};
  ASSERT_EQ(VL_locatorinfo_set_property_values(locator.get(), 1, names, nothing), 0);
  EXPECT_EQ(values_of(locator.get(), "empty"), (std::vector<std::string>{""}));
  ASSERT_EQ(VL_locatorinfo_set_property_values(locator.get(), 0, nullptr, nullptr), 0);
  EXPECT_EQ(locator->num_properties, 0);
  EXPECT_EQ(locator->property_names, nullptr);
}

TEST(LocatorRecords, CopiesOwnTheirPairs)
{
  TestConnection c(CH_KIND_SOCKET, {});
  Locator source = made(), target = made("Other");
  source->locator_id = 12;
  VL_LOCATORINFO *plain = nullptr;
  ASSERT_EQ(VL_locatorinfo_create(&plain), 0);
  ASSERT_EQ(VL_locatorinfo_duplicate(source.get(), plain), 0);
  EXPECT_EQ(plain->locator_id, 0);
  EXPECT_EQ(plain->num_properties, 0);
  EXPECT_EQ(plain->property_names, nullptr);
  EXPECT_STREQ(plain->name, "Streets");
  VL_locatorinfo_free(plain);

  ASSERT_EQ(VL_locatorinfo_set_single_property(source.get(), "Side", "Left"), 0);
  ASSERT_EQ(VL_locatorinfo_set_single_property(target.get(), "Old", "1"), 0);
  ASSERT_EQ(VL_locatorinfo_duplicate(source.get(), target.get()), 0);
  ASSERT_EQ(VL_locatorinfo_set_single_property(source.get(), "Side", "Right"), 0);
  EXPECT_EQ(names_of(target.get()), (std::vector<std::string>{"Side"}));
  EXPECT_EQ(values_of(target.get(), "Side"), (std::vector<std::string>{"Left"}));

  int32_t count = 7;
  char **names = nullptr, **values = nullptr;
  ASSERT_EQ(VL_locatorinfo_get_property_values(target.get(), &count, &names, &values), 0);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(names[0], "Side");
  EXPECT_STREQ(values[0], "Left");
  EXPECT_NE(names, target->property_names);
  VL_locatorinfo_free_property_values(count, names, values);
}

TEST_P(LocatorRequests, ChecksComeBeforeAnythingIsSent)
{
  TestConnection c(GetParam(), {});
  Locator locator = made();
  Locator no_category = made("Streets", "");
  VL_LOCATORINFO stale{};
  VL_LOCATORINFO **list = nullptr;
  int32_t count = 7;
  const std::string name65(65, 'n'), name64(64, 'n');
  struct Case {
    const char *what;
    VL_ERROR_CODE status, expected;
  };
  for (const Case &k : {
           Case{"65 characters", VL_locator_get_info(c.get(), name65.c_str(), locator.get()), -275},
           Case{"blanks", VL_locator_get_info(c.get(), "   ", locator.get()), -275},
           Case{"no name", VL_locator_get_info(c.get(), nullptr, locator.get()), -65},
           Case{"stale record", VL_locator_get_info(c.get(), "Streets", &stale), -270},
           Case{"stale by id", VL_locator_get_info_by_id(c.get(), 3, &stale), -270},
           Case{"no category", VL_locator_create(c.get(), no_category.get()), -273},
           Case{"stale create", VL_locator_alter(c.get(), &stale), -270},
           Case{"no count", VL_locator_get_info_list(c.get(), nullptr, &list, nullptr), -65},
           Case{"no list", VL_locator_get_info_list(c.get(), nullptr, nullptr, &count), -65},
           Case{"add stale", VL_table_add_locator(c.get(), "ROADS", &stale), -270},
           Case{"add to no table", VL_table_add_locator(c.get(), nullptr, locator.get()), -65},
           Case{"add to blank table", VL_table_add_locator(c.get(), " ", locator.get()), -37},
       })
    EXPECT_EQ(k.status, k.expected) << k.what;
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(c.worker->requests().empty());
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(LocatorRequests, LocatorsTravelAndAreReadBack)
{
  fake::Step create = fake::request(LocatorCreate, {}, {Long(0)});
  create.read_more = [](CHANLSYS *channel) {
    VL_LOCATORINFO sent{};
    const int rc = CH_read_locator(channel, &sent);
    const bool ok = rc == 0 && sent.num_properties == 1 &&
                    std::strcmp(sent.property_values[0], "Left") == 0 && sent.type == 0;
    std::free(sent.property_names);
    std::free(sent.property_values);
    return ok ? 0 : -1;
  };
  fake::Step found = fake::request(LocatorGetInfo, {String("Streets")}, {Long(0)});
  found.answer_more = answer_locator(31, "Streets", 0, {{"Side", "Right"}, {"Style", "US"}});
  TestConnection c(GetParam(),
                   {create, found, fake::request(LocatorGetInfoById, {Long(44)}, {Long(-275)})});
  Locator locator = made();
  ASSERT_EQ(VL_locatorinfo_set_single_property(locator.get(), "Side", "Left"), 0);
  // Type 0: no locator manager before the request.
  ASSERT_EQ(VL_locator_create(c.get(), locator.get()), 0);
  ASSERT_EQ(VL_locator_get_info(c.get(), "Streets", locator.get()), 0);
  EXPECT_STREQ(locator->tag, "LoC");
  EXPECT_EQ(locator->locator_id, 31);
  EXPECT_EQ(values_of(locator.get(), "Side"), (std::vector<std::string>{"Right"}));
  EXPECT_EQ(VL_locator_get_info_by_id(c.get(), 44, locator.get()), -275);
  EXPECT_EQ(locator->locator_id, 31);
  EXPECT_EQ(locator->num_properties, 2);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(LocatorRequests, DeleteLooksTheLocatorUpByName)
{
  TestConnection c(GetParam(),
                   {get_info("Streets", 7), fake::request(LocatorDelete, {Long(7)}, {Long(0)}),
                    fake::request(LocatorGetInfo, {String("Gone")}, {Long(-275)})});
  EXPECT_EQ(VL_locator_delete(c.get(), "Streets"), 0);
  EXPECT_EQ(VL_locator_delete(c.get(), "Gone"), -275);
  EXPECT_EQ(c.worker->count(LocatorDelete), 1);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(LocatorRequests, ListsComeInOneBlock)
{
  fake::Step two = fake::request(LocatorGetInfoList, {fake::NullString()}, {Long(0), Long(2)});
  two.answer_more = [](CHANLSYS *channel) {
    Stored first(1, "A", 0, {{"Side", "Left"}}), second(2, "B", 1, {});
    VL_LOCATORINFO list[] = {first.record, second.record};
    return CH_write_locator_list(channel, list, 2);
  };
  TestConnection c(GetParam(),
                   {two, fake::request(LocatorGetInfoList, {fake::DynamicString("type = 1")},
                                       {Long(0), Long(0)})});
  VL_LOCATORINFO **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_locator_get_info_list(c.get(), nullptr, &list, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(reinterpret_cast<char *>(list[0]), reinterpret_cast<char *>(list + 2));
  EXPECT_STREQ(list[0]->tag, "LoC");
  EXPECT_STREQ(list[1]->name, "B");
  EXPECT_EQ(values_of(list[0], "side"), (std::vector<std::string>{"Left"}));
  VL_locator_free_info_list(count, list);
  list = nullptr;
  ASSERT_EQ(VL_locator_get_info_list(c.get(), "type = 1", &list, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_TRUE(c.worker->failures().empty());
}

fake::Step locator_ids(const char *table, std::vector<int32_t> ids)
{
  fake::Step step = fake::request(TableGetLocator, {String(table)},
                                  {Long(0), Long(static_cast<int32_t>(ids.size()))});
  if (!ids.empty())
    step.answer_more = [ids](CHANLSYS *channel) {
      return CH_write_fid_array(channel, ids.data(), static_cast<int32_t>(ids.size()));
    };
  return step;
}

TEST_P(LocatorRequests, TableLocatorsAreReadOneByOne)
{
  TestConnection c(GetParam(),
                   {locator_ids("ROADS", {3, 5, 9}), get_by_id(3), get_by_id(5, {{"Side", "Left"}}),
                    get_by_id(9), locator_ids("ROADS", {3, 5}), get_by_id(3),
                    fake::request(LocatorGetInfoById, {Long(5)}, {Long(-275)}),
                    locator_ids("EMPTY", {}),
                    fake::request(TableGetLocator, {String("HUGE")}, {Long(0), Long(INT32_MAX)})});
  VL_LOCATORINFO **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_table_get_locator_list(c.get(), "ROADS", &list, &count), 0);
  ASSERT_EQ(count, 3);
  // Four pointer slots, then three records.
  EXPECT_EQ(reinterpret_cast<char *>(list[0]), reinterpret_cast<char *>(list + 4));
  EXPECT_EQ(list[1], list[0] + 1);
  EXPECT_STREQ(list[2]->name, "LOC9");
  EXPECT_EQ(values_of(list[1], "Side"), (std::vector<std::string>{"Left"}));
  VL_table_free_locator_list(count, list);

  // A look-up that fails leaves no list.
  list = nullptr;
  EXPECT_EQ(VL_table_get_locator_list(c.get(), "ROADS", &list, &count), -275);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, nullptr);

  count = 4;
  VL_LOCATORINFO **untouched = reinterpret_cast<VL_LOCATORINFO **>(&count);
  list = untouched;
  ASSERT_EQ(VL_table_get_locator_list(c.get(), "EMPTY", &list, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, untouched);

  // A count no block could hold is not believed.
  count = 4;
  EXPECT_EQ(VL_table_get_locator_list(c.get(), "HUGE", &list, &count), -10);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, untouched);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(LocatorRequests, TableLocatorsAreAddedAndRemovedById)
{
  fake::Step add = fake::request(TableAddLocator, {String("ROADS")}, {Long(0)});
  add.read_more = [](CHANLSYS *channel) {
    VL_LOCATORINFO sent{};
    const int rc = CH_read_locator(channel, &sent);
    return rc == 0 && std::strcmp(sent.name, "Streets") == 0 ? 0 : -1;
  };
  TestConnection c(GetParam(),
                   {add, get_info("Streets", 8),
                    fake::request(TableDeleteLocator, {String("ROADS"), Long(8)}, {Long(0)}),
                    fake::request(LocatorGetInfo, {String("Gone")}, {Long(-275)})});
  Locator locator = made();
  EXPECT_EQ(VL_table_add_locator(c.get(), "ROADS", locator.get()), 0);
  EXPECT_EQ(VL_table_delete_locator(c.get(), "ROADS", "Streets"), 0);
  EXPECT_EQ(VL_table_delete_locator(c.get(), "ROADS", "Gone"), -275);
  EXPECT_EQ(c.worker->count(TableDeleteLocator), 1);
  EXPECT_TRUE(c.worker->failures().empty());
}

TEST_P(LocatorRequests, ARematchNeedsTheTablesOneLocator)
{
  // Two locators, none: -272 before the plug-in is called.
  TestConnection c(GetParam(), {locator_ids("FOUND", {3, 5}), get_by_id(3), get_by_id(5),
                                fake::request(TableGetLocator, {String("BARE")}, {Long(-272)})});
  EXPECT_EQ(VL_table_rematch(c.get(), nullptr, "FOUND", ""), -272);
  EXPECT_EQ(VL_table_rematch(c.get(), nullptr, "BARE", ""), -272);
  EXPECT_EQ(c.worker->count(TableGetLocator), 2);
  EXPECT_TRUE(c.worker->failures().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, LocatorRequests, ::testing::Values(CH_KIND_SOCKET, CH_KIND_XDR),
                         [](const auto &info) {
                           return info.param == CH_KIND_XDR ? std::string("Xdr")
                                                            : std::string("Native");
                         });

using LocatorTrace = TraceCapture;

TEST_F(LocatorTrace, ListsAndPairsAreLoggedByElement)
{
  fake::Step two =
      fake::request(LocatorGetInfoList, {fake::DynamicString("type = 0")}, {Long(0), Long(2)});
  two.answer_more = [](CHANLSYS *channel) {
    Stored first(1, "A", 0, {}), second(2, "B", 0, {});
    VL_LOCATORINFO list[] = {first.record, second.record};
    return CH_write_locator_list(channel, list, 2);
  };
  TestConnection c(CH_KIND_SOCKET, {two, get_info("Streets", 7),
                                    fake::request(LocatorDelete, {Long(7)}, {Long(0)})});
  VL_LOCATORINFO **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_locator_get_info_list(c.get(), "type = 0", &list, &count), 0);
  VL_locator_free_info_list(count, list);
  Locator locator = made();
  for (const char *name : {"Alpha", "Beta", "Gamma"})
    ASSERT_EQ(VL_locatorinfo_set_single_property(locator.get(), name, "v"), 0);
  int32_t pairs = 0;
  char **names = nullptr, **values = nullptr;
  ASSERT_EQ(VL_locatorinfo_get_property_values(locator.get(), &pairs, &names, &values), 0);
  VL_locatorinfo_free_property_values(pairs, names, values);
  ASSERT_EQ(VL_locator_delete(c.get(), "Streets"), 0);
  const std::string text = trace_off();

  const size_t list_call = text.find("VL_locator_get_info_list");
  const size_t list_end = text.find("~~Function:", list_call + 1);
  const std::string list_block = text.substr(list_call, list_end - list_call);
  EXPECT_NE(list_block.find("*locator_list[0]"), std::string::npos) << list_block;
  EXPECT_NE(list_block.find("*locator_list[1]"), std::string::npos) << list_block;
  EXPECT_EQ(list_block.find("*locator_list[2]"), std::string::npos) << list_block;
  EXPECT_EQ(list_block.find("Output Value: count_addr"), std::string::npos) << list_block;

  // The count, then name before value for each pair.
  const size_t pairs_call = text.find("VL_locatorinfo_get_property_values");
  const size_t count_line = text.find("num_props", pairs_call);
  size_t at = count_line;
  for (const char *name : {"Alpha", "Beta", "Gamma"}) {
    const size_t name_line = text.find("properties", at);
    const size_t value_line = text.find("values", name_line);
    EXPECT_NE(text.find(name, name_line), std::string::npos);
    EXPECT_LT(name_line, value_line);
    at = value_line;
  }

  // The nested look-up stands between the delete's inputs and its return.
  const size_t delete_call = text.find("VL_locator_delete");
  const size_t nested = text.find("VL_locator_get_info", delete_call);
  const size_t delete_return = text.find("Return:", delete_call);
  EXPECT_LT(nested, text.find("Return:", nested));
  EXPECT_LT(text.find("Return:", nested), text.rfind("Return:"));
  EXPECT_LT(nested, delete_return);
}

} // namespace
} // namespace locator_requests_test
