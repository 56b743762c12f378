// The address locator geocoding in a worker through the plug-in: a street
// layer loaded through the client library, a locator over it with the
// sample rule files, and addresses located one by one, by table and in
// reverse through the listener, a worker and the live cluster.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client_statements.h"
#include "geocode_hub.h"
#include "hub_fixture.h"
#include "vlm_column_values_api.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_fetch_api.h"
#include "vlm_geocoding_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_locator_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_ssa_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_write_api.h"

namespace address_locator_end_to_end_test
{
namespace
{

using namespace geocode_hub_test;
using stream_test::client_statement;
using stream_test::client_table;

const VL_ENVELOPE kExtent = {-1000, -1000, 1000, 1000};

VL_COLUMN_DEF column(const char *name, int32_t type, int32_t size = 0)
{
  VL_COLUMN_DEF definition{};
  std::strncpy(definition.column_name, name, sizeof definition.column_name - 1);
  definition.vlm_type = type;
  definition.size = size;
  definition.nulls_allowed = 1;
  definition.row_id_type = 3;
  return definition;
}

// The street layer GX_ROADS (made once for the program) and the address
// locator over it through the table candidate generator.
class AddressLocator : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(connect_through_geocode_hub(&connection));
    ASSERT_EQ(VL_stream_create(connection, &stream), 0);
    // A worker's locator reads its rules from the rule table; the match
    // rule file is also read from the geocode folder for its fields.
    char table[VL_QUALIFIED_NAME_SIZE] = "";
    ASSERT_EQ(VLS_connection_get_gcdrule_table_name(connection, table), 0) << error();
    std::string rule_table;
    for (const char c : std::string(table))
      rule_table += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(worker_test::worker_database->superuser(
                  "CREATE TABLE IF NOT EXISTS " + rule_table +
                  " (style VARCHAR(32), type VARCHAR(32), data BYTEA); GRANT ALL ON " + rule_table +
                  " TO PUBLIC"),
              "");
    for (const char *rules : {"us_addr.stn", "us_addr.mat"})
      ASSERT_EQ(VL_connection_import_gcdrule_file(
                    connection,
                    geocode_hub().engine_home.file(std::string("geocode/") + rules).c_str(), 1),
                0)
          << error();
    static bool loaded = false;
    if (!loaded) {
      load_streets();
      loaded = !HasFatalFailure();
    }
  }
  void TearDown() override
  {
    if (stream != nullptr)
      VL_stream_free(stream);
    if (connection != nullptr)
      VL_connection_free(connection);
  }
  std::string error()
  {
    VL_ERROR last{};
    VL_stream_get_ext_error(stream, &last);
    return std::to_string(connection->error.vlm_error) + " " + connection->error.err_msg1 + " | " +
           connection->error.err_msg2 + " | stream " + std::to_string(last.vlm_error) + " " +
           last.err_msg1 + " | " + last.err_msg2;
  }

  // MAIN ST with the prefix N from (0, 0) to (100, 0), odd numbers on the
  // left; OAK AVE above it; SNDX holds the Soundex code of the name.
  void load_streets()
  {
    VL_table_delete(connection, "GX_ROADS");
    const VL_COLUMN_DEF columns[] = {
        column("OBJECTID", VL_INT32_TYPE),    column("FL", VL_INT32_TYPE),
        column("TL", VL_INT32_TYPE),          column("FR", VL_INT32_TYPE),
        column("TR", VL_INT32_TYPE),          column("PREDIR", VL_STRING_TYPE, 2),
        column("STNAME", VL_STRING_TYPE, 40), column("STTYPE", VL_STRING_TYPE, 4),
        column("SUFDIR", VL_STRING_TYPE, 2),  column("SNDX", VL_STRING_TYPE, 4)};
    ASSERT_EQ(VL_table_create(connection, "GX_ROADS", 10, columns, nullptr), 0) << error();
    VL_COORDREF *coordref = nullptr;
    ASSERT_EQ(VL_coordref_create(&coordref), 0);
    ASSERT_EQ(VL_coordref_set_xy_by_envelope(coordref, &kExtent), 0);
    VL_LAYERINFO *layer = nullptr;
    ASSERT_EQ(VL_layerinfo_create(coordref, &layer), 0);
    ASSERT_EQ(VL_layerinfo_set_spatial_column(layer, "GX_ROADS", "SHAPE"), 0);
    ASSERT_EQ(VL_layerinfo_set_shape_types(layer, 0x04), 0);
    ASSERT_EQ(VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY), 0);
    ASSERT_EQ(VL_layerinfo_set_grid_sizes(layer, 200, 0, 0), 0);
    ASSERT_EQ(VL_layerinfo_set_envelope(layer, &kExtent), 0);
    ASSERT_EQ(VL_layer_create(connection, layer, 3, 1), 0) << error();
    VL_layerinfo_free(layer);
    VL_SHAPE *shape = nullptr;
    ASSERT_EQ(VL_shape_create(coordref, &shape), 0);
    std::vector<std::string> names = {"OBJECTID", "FL",     "TL",     "FR",    "TR",  "PREDIR",
                                      "STNAME",   "STTYPE", "SUFDIR", "SHAPE", "SNDX"};
    std::vector<char *> name_list;
    for (std::string &name : names)
      name_list.push_back(name.data());
    ASSERT_EQ(VL_stream_insert_table(stream, "GX_ROADS", 11, name_list.data()), 0) << error();
    const struct {
      int32_t numbers[5];
      const char *predir, *name, *type, *soundex;
      VL_POINT from, to;
    } segments[] = {{{1, 101, 199, 100, 198}, "N", "MAIN", "ST", "M500", {0, 0}, {100, 0}},
                    {{2, 1, 99, 2, 98}, "", "OAK", "AVE", "O200", {0, 100}, {100, 100}}};
    for (const auto &s : segments) {
      for (int16_t i = 0; i < 5; ++i)
        ASSERT_EQ(VL_stream_set_integer(stream, static_cast<int16_t>(i + 1), &s.numbers[i]), 0);
      ASSERT_EQ(VL_stream_set_string(stream, 6, s.predir), 0);
      ASSERT_EQ(VL_stream_set_string(stream, 7, s.name), 0);
      ASSERT_EQ(VL_stream_set_string(stream, 8, s.type), 0);
      ASSERT_EQ(VL_stream_set_string(stream, 9, ""), 0);
      const VL_POINT points[] = {s.from, s.to};
      const int32_t parts[] = {0};
      ASSERT_EQ(VL_shape_generate_line(2, 1, parts, points, nullptr, nullptr, shape), 0);
      ASSERT_EQ(VL_stream_set_shape(stream, 10, shape), 0);
      ASSERT_EQ(VL_stream_set_string(stream, 11, s.soundex), 0);
      ASSERT_EQ(VL_stream_execute(stream), 0) << error();
    }
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    VL_shape_free(shape);
    VL_coordref_free(coordref);
  }

  // The locator's properties in order, repeated names kept; the classes are
  // the geocoder, the table generator and the database environment.
  static Pairs locator_pairs(const char *where = "$S.STNAME = '%SN%'", const Pairs &extra = {})
  {
    Pairs pairs = {
        {"Locator.Library", "korageo"},
        {"Locator.CLSID", "{D9052385-AB46-11D2-AADA-00C04FA379E3}"},
        {"Query.Library", "korageo"},
        {"Query.CLSID", "{1845B140-FC3B-11D2-AAFA-00C04FA379E3}"},
        {"DBEnv.Library", "korageo"},
        {"DBEnv.CLSID", "{78E9FDDC-001A-11D4-AB58-00C04FA379E3}"},
        {"GeocodePath", geocode_hub().engine_home.file("geocode")},
        {"FileMAT", "us_addr.mat"},
        {"FileSTN", "us_addr.stn"},
        {"Fields", "Address"},
        {"FieldsRequired", "TRUE"},
        {"FieldSizes", "60"},
        {"MKeyField", "XX"},
        {"Interpolate", "TRUE"},
        {"WriteReferenceIDField", "TRUE"},
        {"ReverseDistance", "20"},
        {"RD.Table", "S,\"Street segments\""},
        {"RD.VAL.S", "GX_ROADS"},
        {"RD.Query", "Q"},
        {"RD.Q.Where", where},
        {"RD.Q.MF", "Shape,S.SHAPE"},
        {"RD.Q.MF", "ID,S.OBJECTID"},
    };
    for (const char *name : {"OBJECTID", "FL", "TL", "FR", "TR", "PREDIR", "STNAME", "STTYPE",
                             "SUFDIR", "SHAPE", "SNDX"}) {
      pairs.emplace_back("RD.S.Column", std::string(name) + ",text,,TRUE");
      pairs.emplace_back(std::string("RD.VAL.S.") + name, name);
    }
    for (const char *field : {"FL", "TL", "FR", "TR", "PREDIR", "STNAME", "STTYPE", "SUFDIR"})
      pairs.emplace_back("RD.Q.MF", std::string(field) + ",S." + field);
    pairs.insert(pairs.end(), extra.begin(), extra.end());
    return pairs;
  }
  using Locator = std::unique_ptr<VL_LOCATORINFO, void (*)(VL_LOCATORINFO *)>;
  // A locator record named `name` holding the pairs.
  Locator locator(const char *name, const Pairs &pairs)
  {
    VL_LOCATORINFO *made = nullptr;
    EXPECT_EQ(VL_locatorinfo_create(&made), 0);
    Locator held(made, VL_locatorinfo_free);
    EXPECT_EQ(VL_locatorinfo_set_name(made, name), 0);
    EXPECT_EQ(VL_locatorinfo_set_category(made, "Address"), 0);
    std::vector<char *> names, values;
    for (const auto &[property, value] : pairs) {
      names.push_back(const_cast<char *>(property.c_str()));
      values.push_back(const_cast<char *>(value.c_str()));
    }
    EXPECT_EQ(VL_locatorinfo_set_property_values(made, static_cast<int32_t>(pairs.size()),
                                                 names.data(), values.data()),
              0);
    return held;
  }
  // The text of every column of the stream's current row by name; integers
  // as decimals.
  std::map<std::string, std::string> row_texts()
  {
    std::map<std::string, std::string> row;
    int16_t count = 0;
    EXPECT_EQ(VL_stream_num_result_columns(stream, &count), 0);
    for (int16_t i = 1; i <= count; ++i) {
      VL_COLUMN_DEF definition{};
      EXPECT_EQ(VL_stream_describe_column(stream, i, &definition), 0);
      if (definition.vlm_type == VL_STRING_TYPE) {
        std::vector<char> text(static_cast<size_t>(definition.size) + 1, '\0');
        if (VL_stream_get_string(stream, i, text.data()) == 0)
          row[definition.column_name] = text.data();
      } else if (definition.vlm_type == VL_INT32_TYPE) {
        int32_t value = 0;
        if (VL_stream_get_integer(stream, i, &value) == 0)
          row[definition.column_name] = std::to_string(value);
      } else if (definition.vlm_type == VL_INT16_TYPE) {
        int16_t value = 0;
        if (VL_stream_get_smallint(stream, i, &value) == 0)
          row[definition.column_name] = std::to_string(value);
      }
    }
    return row;
  }

  VL_CONNECTION *connection = nullptr;
  VL_STREAM *stream = nullptr;
};

TEST_F(AddressLocator, AddressesAreLocatedOneByOneInTheWorker)
{
  const Locator streets = locator("GX_ROADS_LOC", locator_pairs());
  const struct {
    const char *address;
    bool matched;
    bool exact;
  } cases[] = {
      {"123 N MAIN ST", true, true},
      {"123 N MAIN AVE", true, false}, // another street type scores lower
      {"5 NOWHERE LN", false, false},  // no street: no row
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.address);
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    char address[64];
    std::strcpy(address, c.address);
    const int32_t kinds[] = {VL_STRING_TYPE};
    void *values[] = {address};
    ASSERT_EQ(VL_stream_locate_single(stream, streets.get(), 1, kinds, values), 0) << error();
    if (!c.matched) {
      EXPECT_EQ(VL_stream_fetch(stream), -4) << error();
      continue;
    }
    ASSERT_EQ(VL_stream_fetch(stream), 0) << error();
    auto row = row_texts();
    EXPECT_EQ(row["Status"], "M");
    EXPECT_EQ(row["Ref_ID"], "1");
    if (c.exact) {
      EXPECT_EQ(row["Score"], "100");
      EXPECT_EQ(row["Side"], "L");
    } else {
      EXPECT_LT(std::stoi(row["Score"]), 100);
    }
    // The point lies on MAIN ST, interpolated along its left range.
    VL_SHAPE *shape = nullptr;
    ASSERT_EQ(VL_shape_create(nullptr, &shape), 0);
    ASSERT_EQ(VL_stream_get_shape(stream, 1, shape), 0) << error();
    VL_POINT point{};
    int32_t offsets[2]{};
    ASSERT_EQ(VL_shape_get_all_points(shape, VL_DEFAULT_ROTATION, offsets, nullptr, &point, nullptr,
                                      nullptr),
              0);
    EXPECT_NEAR(point.x, 22.4, 1.0);
    EXPECT_NEAR(point.y, 0.0, 1e-3);
    VL_shape_free(shape);
  }
}

TEST_F(AddressLocator, ASoundexColumnFindsAMisspelledStreet)
{
  // The candidates are the segments whose code is the typed name's, bound
  // as the built-in's result.
  const Locator streets =
      locator("GX_SOUNDEX_LOC",
              locator_pairs("$S.SNDX = '@SOUNDEX(%SN%)'", {{"RD.Func", "SOUNDEX,Builtin,SX"}}));
  const struct {
    const char *address;
    bool exact;
  } cases[] = {{"123 N MAIN ST", true}, {"123 N MANE ST", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.address);
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    char address[64];
    std::strcpy(address, c.address);
    const int32_t kinds[] = {VL_STRING_TYPE};
    void *values[] = {address};
    ASSERT_EQ(VL_stream_locate_single(stream, streets.get(), 1, kinds, values), 0) << error();
    ASSERT_EQ(VL_stream_fetch(stream), 0) << error();
    auto row = row_texts();
    EXPECT_EQ(row["Status"], "M");
    EXPECT_EQ(row["Ref_ID"], "1");
    if (c.exact)
      EXPECT_EQ(row["Score"], "100");
    else
      EXPECT_LT(std::stoi(row["Score"]), 100);
  }
  // Compared by name, the misspelled street has no candidate.
  const Locator by_name = locator("GX_NAMES_LOC", locator_pairs());
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  char misspelled[] = "123 N MANE ST";
  const int32_t kinds[] = {VL_STRING_TYPE};
  void *values[] = {misspelled};
  ASSERT_EQ(VL_stream_locate_single(stream, by_name.get(), 1, kinds, values), 0) << error();
  EXPECT_EQ(VL_stream_fetch(stream), -4);
}

TEST_F(AddressLocator, ATableOfAddressesIsLocatedIntoANewTable)
{
  ASSERT_EQ(
      client_statement(connection, "CREATE TABLE gx_dwellings (ID INTEGER, ADDR VARCHAR2(60))"), 0);
  for (const char *row : {"(1, '123 N MAIN ST')", "(2, '50 OAK AVE')", "(3, '7 NOWHERE LN')"})
    ASSERT_EQ(client_statement(connection, std::string("INSERT INTO gx_dwellings VALUES ") + row),
              0);
  const Locator streets = locator("GX_DWELLINGS_LOC", locator_pairs());
  char in_column[] = "ADDR", key[] = "ID";
  char *in_columns[] = {in_column};
  char *keys[] = {key};
  ASSERT_EQ(VL_table_locate(connection, streets.get(), "GX_DWELLINGS", "ID > 0", 1, in_columns, 1,
                            keys, 0, nullptr, "GX_DWELLINGS_FOUND", nullptr),
            0)
      << error();
  // Every row is written: the unmatched one with status U and score 0.
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT string_agg(id || ':' || status || ':' || score, ';' ORDER BY id) FROM " +
                client_table("gx_dwellings_found")),
            "1:M:100;2:M:100;3:U:0");
}

TEST_F(AddressLocator, APointIsReverseGeocodedInTheWorker)
{
  const std::string properties = property_string(locator_pairs());
  VL_SHAPE *point = nullptr;
  ASSERT_EQ(VL_shape_create(nullptr, &point), 0);
  const VL_POINT at{50, 7};
  ASSERT_EQ(VL_shape_generate_point(1, &at, nullptr, nullptr, point), 0);
  int32_t code = 6;
  int16_t intersection = 0;
  VL_INPUT_DESC desc[] = {{2, 4}, {5, static_cast<int32_t>(properties.size())}, {8, 0}, {1, 2}};
  void *data[] = {&code, const_cast<char *>(properties.c_str()), point, &intersection};
  ASSERT_EQ(VL_stream_invoke_ssa(stream, 1, 4, desc, data, "geocodeext"), 0) << error();
  ASSERT_EQ(VL_stream_execute(stream), 0) << error();
  ASSERT_EQ(VL_stream_fetch(stream), 0) << error();
  auto row = row_texts();
  ASSERT_FALSE(row.empty());
  EXPECT_NE(row.begin()->second.find("MAIN"), std::string::npos) << row.begin()->second;
  EXPECT_EQ(VL_stream_fetch(stream), -4);
  VL_shape_free(point);
}

} // namespace
} // namespace address_locator_end_to_end_test
