// Client-side geocoding before the worker is asked: the locator's
// property string, the names of a geocoded table's columns, arguments
// refused without a request, and the keys of rule files.
#include "stream_steps.h"
#include "test_connection.h"
#include "worker_answers.h"

#include "gk_coordref.h"
#include "schema/geocoding/gcdrule_names.h"
#include "schema/geocoding/location_ssa_call.h"
#include "schema/geocoding/output_columns.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_coordref_api.h"
#include "vlm_geocoding_api.h"
#include "vlm_locator_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace geocoding_test
{

namespace
{

VL_LOCATORINFO *made_locator()
{
  VL_LOCATORINFO *locator = nullptr;
  EXPECT_EQ(VL_locatorinfo_create(&locator), 0);
  EXPECT_EQ(VL_locatorinfo_set_name(locator, "Streets"), 0);
  EXPECT_EQ(VL_locatorinfo_set_category(locator, "Address"), 0);
  return locator;
}

TEST(Geocoding, ThePropertyStringCountsEachValuesBytes)
{
  TestConnection c(CH_KIND_SOCKET, {});
  VL_LOCATORINFO *locator = made_locator();
  std::string text = "x";
  ASSERT_EQ(location_ssa::property_string(*locator, &text), 0);
  EXPECT_EQ(text, "");
  ASSERT_EQ(VL_locatorinfo_set_single_property(locator, "Side", "Left"), 0);
  ASSERT_EQ(VL_locatorinfo_set_single_property(locator, "Empty", ""), 0);
  const std::string long_value(255, 'q');
  ASSERT_EQ(VL_locatorinfo_set_single_property(locator, "Quote", "a\"b;c"), 0);
  ASSERT_EQ(VL_locatorinfo_set_single_property(locator, "Long", long_value.c_str()), 0);
  ASSERT_EQ(location_ssa::property_string(*locator, &text), 0);
  EXPECT_EQ(text, "Side=04\"Left\";Empty=00\"\";Quote=05\"a\"b;c\";Long=FF\"" + long_value + "\";");

  // A value that fills its slot without an end is refused before any
  // request.
  std::memset(locator->property_values[0], 'v', VL_LOCATOR_PROPERTY_VALUE_SIZE);
  EXPECT_EQ(location_ssa::property_string(*locator, &text), -367);
  VL_STREAM *stream = nullptr;
  EXPECT_EQ(VL_locator_refresh(c.get(), locator, "Streets"), -367);
  EXPECT_EQ(stream, nullptr);
  EXPECT_TRUE(c.worker->requests().empty());
  VL_locatorinfo_free(locator);
}

TEST(Geocoding, ArgumentsAreRefusedWithoutARequest)
{
  TestConnection c(CH_KIND_SOCKET, {});
  VL_LOCATORINFO *locator = made_locator();
  VL_STREAM *stream = nullptr;
  int32_t value = 1;
  char text[] = "Elm St";
  EXPECT_EQ(location_ssa::call_with(c.get(), locator, &stream, true, 1, {{6, text}}), -66);
  EXPECT_EQ(location_ssa::call_with(c.get(), locator, &stream, true, 1, {{0, &value}}), -66);
  location_ssa::Arguments many(32, {VL_INT32_TYPE, &value});
  EXPECT_EQ(location_ssa::call_with(c.get(), locator, &stream, true, 1, many), -66);
  EXPECT_EQ(location_ssa::call_with(c.get(), locator, nullptr, true, 1, {}), -65);
  VL_LOCATORINFO stale{};
  EXPECT_EQ(location_ssa::call_with(c.get(), &stale, &stream, true, 1, {}), -270);
  char *columns[] = {text};
  EXPECT_EQ(VL_table_locate(c.get(), locator, "PLACES", "", 1, columns, 1, columns, -1, nullptr,
                            "FOUND", nullptr),
            -66);
  int32_t count = 0;
  char **names = nullptr, **aliases = nullptr;
  int16_t *required = nullptr;
  int32_t *sizes = nullptr;
  EXPECT_EQ(
      VL_locator_describe_inputs(c.get(), locator, &count, nullptr, &aliases, &required, &sizes),
      -65);
  EXPECT_EQ(
      VL_locator_describe_inputs(c.get(), &stale, &count, &names, &aliases, &required, &sizes),
      -270);
  EXPECT_EQ(stream, nullptr);
  EXPECT_TRUE(c.worker->requests().empty());
  VL_locatorinfo_free(locator);
}

// The plug-in call of a description: a new stream, request 126 with the
// function code, the property string and the argument 0, the result
// columns the worker gives, the execute, and the stream closed.
fake::Script describe_call(int32_t code, std::vector<VL_COLUMN_DEF> columns, int32_t executed = 0)
{
  constexpr int32_t id = 6;
  fake::Step invoke = fake::request(
      StreamInvokeSsa, {fake::Long(id), fake::Short(1), fake::Short(3)}, {fake::Long(0)});
  invoke.read_more = [code](CHANLSYS *channel) {
    int16_t count = 0;
    VL_INPUT_DESC *desc = nullptr;
    int32_t function = 0, argument = -1;
    char *properties = nullptr;
    char name[CH_STRING_BUFFER_SIZE] = "";
    int rc = CH_read_input_desc(channel, &count, &desc) | CH_read_long(channel, &function) |
             CH_read_dynamic_string(channel, &properties) | CH_read_long(channel, &argument) |
             CH_read_string(channel, name);
    const bool same = rc == 0 && count == 3 && desc[1].vlm_type == VL_STRING_TYPE &&
                      function == code && argument == 0 && std::string(name) == "geocodeext" &&
                      properties != nullptr && std::string(properties) == "Side=04\"Left\";";
    std::free(desc);
    std::free(properties);
    return same ? 0 : -1;
  };
  invoke.answer_more = [columns](CHANLSYS *channel) {
    VL_COORDREF *coordref = nullptr;
    GkCoordRefCreate(&coordref);
    const int rc =
        CH_write_column_def(channel, static_cast<int16_t>(columns.size()), columns.data()) |
        CH_write_coordref(channel, coordref);
    GkCoordRefFree(coordref);
    return rc;
  };
  fake::Script script{streamtest::create(id), invoke,
                      fake::request(SsaExecute, {fake::Long(id)}, {fake::Long(executed)})};
  // A failure's record is asked of the worker.
  if (executed != 0)
    script.push_back(
        fake::request(GetstreamError, {fake::Long(id)},
                      {fake::Long(executed), fake::Long(-515),
                       fake::String("Cannot load dynamic library"), fake::String("")}));
  script.push_back(streamtest::close(id, 1));
  return script;
}

TEST(Geocoding, DescribedInputsMustComeInFourColumns)
{
  using queryanswers::column;
  TestConnection c(CH_KIND_SOCKET, describe_call(3, {column("Name", VL_STRING_TYPE, 32),
                                                     column("Required", VL_INT16_TYPE),
                                                     column("Alias", VL_STRING_TYPE, 32)}));
  VL_LOCATORINFO *locator = made_locator();
  ASSERT_EQ(VL_locatorinfo_set_single_property(locator, "Side", "Left"), 0);
  int32_t count = 5;
  char **names = nullptr, **aliases = nullptr;
  int16_t *required = nullptr;
  int32_t *sizes = nullptr;
  EXPECT_EQ(
      VL_locator_describe_inputs(c.get(), locator, &count, &names, &aliases, &required, &sizes),
      -188);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(names, nullptr);
  EXPECT_EQ(c.worker->count(CloseStream), 1);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
  VL_locatorinfo_free(locator);
}

TEST(Geocoding, AFailedPluginCallKeepsItsMessageAndFreesItsStream)
{
  using queryanswers::column;
  TestConnection c(CH_KIND_SOCKET,
                   describe_call(4, {column("SampleShape", VL_SHAPE_TYPE)}, -188));
  VL_LOCATORINFO *locator = made_locator();
  ASSERT_EQ(VL_locatorinfo_set_single_property(locator, "Side", "Left"), 0);
  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(VL_coordref_create(&coordref), 0);
  int32_t types = 9, is_3D = 9, measured = 9;
  EXPECT_EQ(VL_locator_describe_shape(c.get(), locator, &types, coordref, &is_3D, &measured), -271);
  EXPECT_EQ(types, 0);
  EXPECT_EQ(c->error.vlm_error, -271);
  EXPECT_EQ(c->error.ext_error, -515);
  EXPECT_STREQ(c->error.err_msg1, "Locator cannot be validated");
  EXPECT_STREQ(c->error.err_msg2, "Cannot load dynamic library");
  EXPECT_EQ(c.worker->count(CloseStream), 1);
  EXPECT_TRUE(c.worker->failures().empty());
  VL_coordref_free(coordref);
  VL_locatorinfo_free(locator);
}

std::vector<std::string> unique(std::vector<std::string> names)
{
  std::vector<VL_COLUMN_DEF> columns(names.size());
  for (size_t i = 0; i < names.size(); ++i)
    std::strncpy(columns[i].column_name, names[i].c_str(), output_columns::longest_name);
  output_columns::make_unique(columns);
  std::vector<std::string> made;
  for (const VL_COLUMN_DEF &column : columns)
    made.emplace_back(column.column_name);
  return made;
}

TEST(Geocoding, OutputColumnNamesAreMadeUnique)
{
  const std::string n31(31, 'N'), n29(29, 'N');
  struct Case {
    std::vector<std::string> names, expected;
  };
  for (const Case &k : {
           Case{{"ID", "ID", "id"}, {"ID", "ID_0", "id_1"}},
           Case{{"ID", "SCORE", "Shape"}, {"ID", "SCORE", "Shape"}},
           // A rename that meets another name is renamed again.
           Case{{"A", "A_0", "A"}, {"A", "A_0", "A_0_1"}},
           // The suffix overwrites the end of a name that is too long for it.
           Case{{n31, n31}, {n31, n29 + "_0"}},
       })
    EXPECT_EQ(unique(k.names), k.expected);
}

TEST(Geocoding, RuleFileNamesGiveTheirRowsKey)
{
  struct Case {
    const char *name, *style, *type;
  };
  for (const Case &k : {
           Case{"/data/rules/US_Addr.STN", "us_addr", "stn"},
           Case{"US_Addr.STN", "us_addr", "stn"},
           Case{"rules/plain", "plain", ""},
           Case{"a.b/Name.Tar.MAT", "name.tar", "mat"},
           Case{"O'Neil.stn", "o'neil", "stn"},
           Case{"dir/", "", ""},
       }) {
    const gcdrule::Key key = gcdrule::key_of(k.name);
    EXPECT_EQ(key.style, k.style) << k.name;
    EXPECT_EQ(key.type, k.type) << k.name;
  }
}

TEST(Geocoding, RuleFilesAreReadWhole)
{
  char bytes[] = "rules\0with a nul";
  FILE *file = fmemopen(bytes, sizeof bytes - 1, "rb");
  ASSERT_NE(file, nullptr);
  std::fgetc(file);
  std::vector<unsigned char> read;
  ASSERT_EQ(gcdrule::read_whole(file, &read), 0);
  EXPECT_EQ(std::string(read.begin(), read.end()), std::string(bytes, sizeof bytes - 1));
  std::fclose(file);
}

TEST(Geocoding, RuleFileCallsRefuseMissingNames)
{
  TestConnection c(CH_KIND_SOCKET, {});
  TempFolder folder;
  EXPECT_EQ(VL_connection_import_gcdrule_file(c.get(), nullptr, 0), -269);
  EXPECT_EQ(VL_connection_export_gcdrule_file(c.get(), nullptr, "/tmp", 0), -269);
  EXPECT_EQ(VL_connection_delete_gcdrule_file(c.get(), nullptr), -269);
  EXPECT_EQ(VL_connection_import_gcdrule_file(c.get(), (folder.path / "none.stn").c_str(), 0),
            -361);
  EXPECT_TRUE(c.worker->requests().empty());
}

} // namespace
} // namespace geocoding_test
