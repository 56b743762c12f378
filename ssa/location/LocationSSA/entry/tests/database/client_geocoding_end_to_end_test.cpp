// The client's locator requests, table geocoding and rule files through
// the listener, a worker with the geocoding plug-in and the live cluster.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "client_statements.h"
#include "geocode_hub.h"
#include "hub_fixture.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_fetch_api.h"
#include "vlm_geocoding_api.h"
#include "vlm_locator_api.h"
#include "vlm_query_api.h"
#include "vlm_registration_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_trace.h"

namespace client_geocoding_end_to_end_test
{
namespace
{

using namespace geocode_hub_test;
using stream_test::client_statement;
using stream_test::client_table;

std::string contents_of(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ClientGeocoding : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(connect_through_geocode_hub(&connection));
    ASSERT_EQ(VL_locatorinfo_create(&locator), 0);
  }
  void TearDown() override
  {
    VL_locatorinfo_free(locator);
    if (connection != nullptr)
      VL_connection_free(connection);
  }
  // A locator of the fake geocoder under `name`, its pairs set.
  void describe_locator(const char *name)
  {
    ASSERT_EQ(VL_locatorinfo_set_name(locator, name), 0);
    ASSERT_EQ(VL_locatorinfo_set_category(locator, "Address"), 0);
    for (const auto &[property, value] : geocoder({}))
      ASSERT_EQ(VL_locatorinfo_set_single_property(locator, property.c_str(), value.c_str()), 0);
  }
  // A registered table of ID and ADDR with one row per address.
  void address_table(const char *table, const std::vector<const char *> &addresses)
  {
    VL_COLUMN_DEF columns[2]{};
    std::strcpy(columns[0].column_name, "ID");
    columns[0].vlm_type = VL_INT32_TYPE;
    columns[0].size = 10;
    std::strcpy(columns[1].column_name, "ADDR");
    columns[1].vlm_type = VL_STRING_TYPE;
    columns[1].size = 60;
    for (VL_COLUMN_DEF &column : columns) {
      column.nulls_allowed = 1;
      column.row_id_type = 3;
    }
    ASSERT_EQ(VL_table_create(connection, table, 2, columns, nullptr), 0)
        << connection->error.err_msg1;
    int id = 0;
    for (const char *address : addresses)
      ASSERT_EQ(client_statement(connection, std::string("INSERT INTO ") + table + " VALUES (" +
                                                 std::to_string(++id) + ", '" + address + "')"),
                0);
  }
  bool has_locator_flag(const char *table)
  {
    VL_REGINFO *registration = nullptr;
    EXPECT_EQ(VL_reginfo_create(&registration), 0);
    EXPECT_EQ(VL_registration_get_info(connection, table, registration), 0);
    const bool flagged = VL_reginfo_has_locator(registration) != 0;
    VL_reginfo_free(registration);
    return flagged;
  }
  std::string error()
  {
    return std::to_string(connection->error.vlm_error) + " " + connection->error.err_msg1 + " | " +
           connection->error.err_msg2;
  }
  VL_CONNECTION *connection = nullptr;
  VL_LOCATORINFO *locator = nullptr;
};

TEST_F(ClientGeocoding, ATableIsLocatedIntoAPointLayerAndItsLocatorsListed)
{
  describe_locator("GX_STREETS");
  ASSERT_EQ(VL_locator_create(connection, locator), 0) << error();
  ASSERT_EQ(VL_locator_get_info(connection, "GX_STREETS", locator), 0) << error();
  EXPECT_GT(locator->locator_id, 0);
  // Points lie at (10, the street's length), inside the locator's extent.
  address_table("GX_HOMES",
                {"Elm Street North Side", "Oak Avenue South Point", "Pine Road East End Lane"});
  ASSERT_EQ(VL_table_add_locator(connection, "GX_HOMES", locator), 0) << error();
  EXPECT_TRUE(has_locator_flag("GX_HOMES"));
  VL_LOCATORINFO **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_table_get_locator_list(connection, "GX_HOMES", &list, &count), 0) << error();
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(list[0]->name, "GX_STREETS");
  EXPECT_EQ(list[0]->num_properties, locator->num_properties);
  VL_table_free_locator_list(count, list);

  // The locator's one input and its output columns.
  int32_t inputs = 0;
  char **names = nullptr, **aliases = nullptr;
  int16_t *required = nullptr;
  int32_t *sizes = nullptr;
  ASSERT_EQ(
      VL_locator_describe_inputs(connection, locator, &inputs, &names, &aliases, &required, &sizes),
      0)
      << error();
  ASSERT_EQ(inputs, 1);
  EXPECT_STREQ(names[0], "Street");
  EXPECT_EQ(required[0], 1);
  EXPECT_EQ(sizes[0], 60);
  VL_locator_free_input_descriptions(inputs, names, aliases, required, sizes);

  // The key ID, then the outputs Shape, Score and Match.
  char in_column[] = "ADDR", key[] = "id";
  char *in_columns[] = {in_column};
  char *keys[] = {key};
  ASSERT_EQ(VL_table_locate(connection, locator, "GX_HOMES", "", 1, in_columns, 1, keys, 0, nullptr,
                            "GX_HOMES_FOUND", nullptr),
            0)
      << error();
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT string_agg(id || ':' || score || ':' || match, ';' ORDER BY id) FROM " +
                client_table("gx_homes_found")),
            "1:99:ELM STREET NORTH SIDE;2:99:OAK AVENUE SOUTH POINT;3:99:PINE ROAD EAST END LANE");

  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  char id[] = "ID", shape_column[] = "SHAPE", found[] = "GX_HOMES_FOUND", order[] = "ID > 0";
  char *columns[] = {id, shape_column};
  char *tables[] = {found};
  VL_SQL_CONSTRUCT construct{1, tables, order};
  ASSERT_EQ(VL_stream_query(stream, 2, columns, &construct), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  VL_SHAPE *shape = nullptr;
  ASSERT_EQ(VL_shape_create(nullptr, &shape), 0);
  std::vector<double> lengths;
  while (VL_stream_fetch(stream) == 0) {
    ASSERT_EQ(VL_stream_get_shape(stream, 2, shape), 0);
    int32_t kind = 0;
    ASSERT_EQ(VL_shape_get_type(shape, &kind), 0);
    EXPECT_EQ(kind, 1); // a point
    VL_POINT point{};
    int32_t offsets[2]{};
    ASSERT_EQ(VL_shape_get_all_points(shape, VL_DEFAULT_ROTATION, offsets, nullptr, &point, nullptr,
                                      nullptr),
              0);
    EXPECT_NEAR(point.x, 10.0, 1e-3);
    lengths.push_back(std::round(point.y));
  }
  EXPECT_EQ(lengths, (std::vector<double>{21, 22, 23}));
  VL_shape_free(shape);
  VL_stream_free(stream);

  // The output table keeps its locator, named after it, for rematching.
  ASSERT_EQ(VL_table_get_locator_list(connection, "GX_HOMES_FOUND", &list, &count), 0) << error();
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(list[0]->name, "GX_HOMES_FOUND");
  EXPECT_EQ(list[0]->type, 2);
  char mode[256] = "";
  ASSERT_EQ(VL_locatorinfo_get_single_property_value(list[0], "OutTableInsertMode", mode), 0);
  EXPECT_STREQ(mode, "FALSE");
  VL_table_free_locator_list(count, list);
  // Detached, the table's flag is cleared, and the locator goes.
  ASSERT_EQ(VL_table_delete_locator(connection, "GX_HOMES", "GX_STREETS"), 0) << error();
  EXPECT_FALSE(has_locator_flag("GX_HOMES"));
  EXPECT_EQ(VL_table_rematch(connection, nullptr, "GX_HOMES", ""), -272);
  ASSERT_EQ(VL_locator_delete(connection, "GX_STREETS"), 0) << error();
  EXPECT_EQ(VL_locator_get_info(connection, "GX_STREETS", locator), -275);
}

// The rows' point shapes in the order of their IDs, as (x, y) pairs.
std::vector<double> located_points(VL_CONNECTION *connection, const char *table)
{
  std::map<int32_t, VL_POINT> by_id;
  VL_STREAM *stream = nullptr;
  EXPECT_EQ(VL_stream_create(connection, &stream), 0);
  std::string name = table;
  char id[] = "ID", shape_column[] = "SHAPE", where[] = "ID > 0";
  char *columns[] = {id, shape_column};
  char *tables[] = {name.data()};
  VL_SQL_CONSTRUCT construct{1, tables, where};
  EXPECT_EQ(VL_stream_query(stream, 2, columns, &construct), 0);
  EXPECT_EQ(VL_stream_execute(stream), 0);
  VL_SHAPE *shape = nullptr;
  EXPECT_EQ(VL_shape_create(nullptr, &shape), 0);
  while (VL_stream_fetch(stream) == 0) {
    int32_t key = 0;
    VL_POINT point{};
    int32_t offsets[2]{};
    if (VL_stream_get_integer(stream, 1, &key) == 0 && VL_stream_get_shape(stream, 2, shape) == 0 &&
        VL_shape_get_all_points(shape, VL_DEFAULT_ROTATION, offsets, nullptr, &point, nullptr,
                                nullptr) == 0)
      by_id[key] = point;
  }
  VL_shape_free(shape);
  VL_stream_free(stream);
  std::vector<double> points;
  for (const auto &[key, point] : by_id) {
    points.push_back(std::round(point.x));
    points.push_back(std::round(point.y));
  }
  return points;
}

TEST_F(ClientGeocoding, ALocatedTableIsRematchedByItsOwnLocator)
{
  describe_locator("GX_PLAIN");
  // Points lie at (10, the street's length), inside the locator's extent.
  address_table("GX_VISITS", {"Elm Street North Side", "Oak Avenue South Point"});
  char in_column[] = "ADDR", key[] = "ID";
  char *in_columns[] = {in_column};
  char *keys[] = {key};
  ASSERT_EQ(VL_table_locate(connection, locator, "GX_VISITS", "ID > 0", 1, in_columns, 1, keys, 0,
                            nullptr, "GX_VISITS_FOUND", nullptr),
            0)
      << error();
  EXPECT_EQ(located_points(connection, "GX_VISITS_FOUND"), (std::vector<double>{10, 21, 10, 22}));
  ASSERT_EQ(client_statement(connection,
                             "UPDATE GX_VISITS SET ADDR = 'Maple Crescent West End' WHERE ID = 2"),
            0);
  ASSERT_EQ(VL_table_rematch(connection, nullptr, "GX_VISITS_FOUND", "ID = 2"), 0) << error();
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT string_agg(id || ':' || match, ';' ORDER BY id) FROM " +
                client_table("gx_visits_found")),
            "1:ELM STREET NORTH SIDE;2:MAPLE CRESCENT WEST END");
  // The match's point moved with it; the other row kept its own.
  EXPECT_EQ(located_points(connection, "GX_VISITS_FOUND"), (std::vector<double>{10, 21, 10, 23}));
}

// A refresh reaches the locator's factory in the worker with the name it
// was given; a refusal comes back as the plug-in's failure.
TEST_F(ClientGeocoding, ALocatorIsRefreshedByItsFactory)
{
  describe_locator("GX_REFRESHED");
  VlmTempFolder folder{"refresh"};
  const std::string log = folder.file("refreshes");
  for (const auto &[property, value] : Pairs{{"Locator.FactoryLibrary", "fakegeocoder"},
                                             {"Locator.FactoryCLSID", FACTORY_CLASS},
                                             {"Fake.RefreshLog", log}})
    ASSERT_EQ(VL_locatorinfo_set_single_property(locator, property.c_str(), value.c_str()), 0);
  ASSERT_EQ(VL_locator_refresh(connection, locator, "streets since 2024"), 0) << error();
  ASSERT_EQ(VL_locator_refresh(connection, locator, nullptr), 0) << error();
  EXPECT_EQ(contents_of(log), "refresh streets since 2024\nrefresh \n");
  EXPECT_EQ(VL_locator_refresh(connection, locator, "Stale streets"), -271);
  EXPECT_EQ(connection->error.vlm_error, -271);
  EXPECT_NE(connection->error.err_msg2[0], '\0');
  EXPECT_EQ(contents_of(log), "refresh streets since 2024\nrefresh \n");
  EXPECT_EQ(VL_locator_refresh(connection, nullptr, "streets"), -270);
}

TEST_F(ClientGeocoding, TheLocatorManagerMustAcceptALocatorOfAnotherType)
{
  describe_locator("GX_UNMANAGED");
  ASSERT_EQ(VL_locatorinfo_set_single_property(locator, "Locator.Library", "nosuchgeocoder"), 0);
  ASSERT_EQ(VL_locatorinfo_set_type(locator, 1), 0);
  EXPECT_EQ(VL_locator_create(connection, locator), -271);
  EXPECT_EQ(VL_locator_get_info(connection, "GX_UNMANAGED", locator), -275);
  // Type 0 asks no manager.
  ASSERT_EQ(VL_locatorinfo_set_type(locator, 0), 0);
  ASSERT_EQ(VL_locator_create(connection, locator), 0) << error();
  ASSERT_EQ(VL_locator_delete(connection, "GX_UNMANAGED"), 0) << error();
}

TEST_F(ClientGeocoding, OutputColumnsAreDescribedAndTheirCountTraced)
{
  describe_locator("GX_DESCRIBED");
  VlmTempFolder traces{"geocode-trace"};
  ASSERT_EQ(VL_trace_on((traces.path() + "/").c_str(), "CV"), 0);
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  const VL_ERROR_CODE status = VL_locator_describe_output(connection, locator, &count, &columns);
  ASSERT_EQ(VL_trace_off(), 0);
  ASSERT_EQ(status, 0) << error();
  ASSERT_EQ(count, 3);
  EXPECT_STREQ(columns[0].column_name, "Shape");
  EXPECT_EQ(columns[0].vlm_type, VL_SHAPE_TYPE);
  EXPECT_STREQ(columns[2].column_name, "Match");
  VL_locator_free_descriptions(columns);
  std::ifstream in(traces.file("vl_trace.001"));
  const std::string text(std::istreambuf_iterator<char>(in), {});
  const size_t call = text.find("VL_locator_describe_output");
  ASSERT_NE(call, std::string::npos) << text;
  // After the call, the count as an input value; no column descriptions.
  // The last line before the call's return, after its nested calls.
  const size_t count_line = text.rfind("num_columns");
  ASSERT_GT(count_line, call) << text;
  const size_t line_start = text.rfind('\n', count_line) + 1;
  const std::string line = text.substr(line_start, text.find('\n', count_line) - line_start);
  EXPECT_EQ(line.find("Input Value:"), 0u) << line;
  EXPECT_NE(line.find("SHORT num_columns 3"), std::string::npos) << line;
  EXPECT_EQ(text.find("Return:", count_line), text.find('\n', count_line) + 1);
  EXPECT_EQ(text.find("column_defs", call), std::string::npos) << text;
}

TEST_F(ClientGeocoding, AddressesAreLocatedOnTheCallersStream)
{
  describe_locator("GX_SINGLE");
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  char street[] = "Twin Oaks";
  const int32_t kinds[] = {VL_STRING_TYPE};
  void *values[] = {street};
  ASSERT_EQ(VL_stream_locate_single(stream, locator, 1, kinds, values), 0) << error();
  std::vector<int32_t> scores;
  while (VL_stream_fetch(stream) == 0) {
    int32_t score = 0;
    ASSERT_EQ(VL_stream_get_integer(stream, 2, &score), 0);
    scores.push_back(score);
  }
  EXPECT_EQ(scores, (std::vector<int32_t>{99, 98}));

  // The rows of a table into an existing one, on the same stream.
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  address_table("GX_STOPS", {"Elm St", "Nowhere Rd"});
  ASSERT_EQ(client_statement(connection, "CREATE TABLE gx_stops_found (ID INTEGER, SCORE "
                                         "INTEGER, MATCHED VARCHAR2(40))"),
            0);
  for (const auto &[property, value] : Pairs{{"InColumns", "ADDR"},
                                             {"InKeyColumns", "ID"},
                                             {"OutKeyColumns", "ID"},
                                             {"OutTable", "GX_STOPS_FOUND"},
                                             {"OutTableInsertMode", "TRUE"}})
    ASSERT_EQ(VL_locatorinfo_set_single_property(locator, property.c_str(), value.c_str()), 0);
  char none[] = "", score[] = "SCORE", matched[] = "MATCHED";
  char *outputs[] = {none, score, matched};
  ASSERT_EQ(VL_locatorinfo_set_property(locator, "OutColumns", 3, outputs), 0);
  ASSERT_EQ(VL_stream_locate_table(stream, "GX_STOPS", "ID > 0", locator), 0) << error();
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT string_agg(id || ':' || score || ':' || matched, ';') FROM " +
                client_table("gx_stops_found")),
            "1:99:ELM ST");
  VL_stream_free(stream);
}

TEST_F(ClientGeocoding, AMissingKeyColumnCreatesNothing)
{
  describe_locator("GX_MISSING");
  address_table("GX_MISSING_IN", {"Elm St"});
  char in_column[] = "ADDR", key[] = "NO_SUCH_KEY";
  char *in_columns[] = {in_column};
  char *keys[] = {key};
  EXPECT_EQ(VL_table_locate(connection, locator, "GX_MISSING_IN", "", 1, in_columns, 1, keys, 0,
                            nullptr, "GX_MISSING_OUT", nullptr),
            -38);
  int16_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  EXPECT_NE(VL_table_describe(connection, "GX_MISSING_OUT", &count, &columns), 0);
  EXPECT_EQ(VL_locator_get_info(connection, "GX_MISSING_OUT", locator), -275);

  // An output name the locator copy cannot take is refused before the
  // table is made.
  char id[] = "ID";
  keys[0] = id;
  EXPECT_EQ(VL_table_locate(connection, locator, "GX_MISSING_IN", "", 1, in_columns, 1, keys, 0,
                            nullptr, "GEOCODE_HUB.GX_POINTED", nullptr),
            -274);
  EXPECT_EQ(client_table("gx_pointed"), "");
}

TEST_F(ClientGeocoding, ALocatorThePluginRefusesKeepsItsMessage)
{
  describe_locator("GX_BROKEN");
  ASSERT_EQ(VL_locatorinfo_set_single_property(locator, "Locator.Library", "nosuchgeocoder"), 0);
  int32_t inputs = 0;
  char **names = nullptr, **aliases = nullptr;
  int16_t *required = nullptr;
  int32_t *sizes = nullptr;
  EXPECT_EQ(
      VL_locator_describe_inputs(connection, locator, &inputs, &names, &aliases, &required, &sizes),
      -271);
  EXPECT_EQ(connection->error.vlm_error, -271);
  EXPECT_NE(connection->error.err_msg2[0], '\0');
  EXPECT_EQ(names, nullptr);
}

class RuleFiles : public ClientGeocoding
{
protected:
  void SetUp() override
  {
    ClientGeocoding::SetUp();
    char table[VL_QUALIFIED_NAME_SIZE] = "";
    ASSERT_EQ(VLS_connection_get_gcdrule_table_name(connection, table), 0) << error();
    // The rule table of the administrative user, as the location engine's
    // set-up makes it.
    for (const char c : std::string(table))
      rule_table += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(worker_test::worker_database->superuser(
                  "CREATE TABLE IF NOT EXISTS " + rule_table +
                  " (style VARCHAR(32), type VARCHAR(32), data BYTEA); GRANT ALL ON " + rule_table +
                  " TO PUBLIC; DELETE FROM " + rule_table),
              "")
        << rule_table;
  }
  std::string rule_table;
  VlmTempFolder folder{"gcdrules"};
};

TEST_F(RuleFiles, AnImportedFileIsExportedByteForByte)
{
  const std::string rules("PREFIX N\n\0\xff"
                          "SUFFIX ST\n",
                          21);
  const std::string source = folder.file("US_Addr.STN");
  std::ofstream(source, std::ios::binary) << rules;
  ASSERT_EQ(VL_connection_import_gcdrule_file(connection, source.c_str(), 0), 0) << error();
  EXPECT_EQ(
      worker_test::worker_database->superuser("SELECT style || '.' || type FROM " + rule_table),
      "us_addr.stn");
  EXPECT_EQ(VL_connection_import_gcdrule_file(connection, source.c_str(), 0), -363);

  const std::string out = folder.file("out");
  std::filesystem::create_directory(out);
  ASSERT_EQ(VL_connection_export_gcdrule_file(connection, "us_addr.stn", out.c_str(), 0), 0)
      << error();
  EXPECT_EQ(contents_of(out + "/us_addr.stn"), rules);
  // An existing file is kept unless it may be replaced; the directory's
  // own '/' makes the same path.
  std::ofstream(out + "/us_addr.stn", std::ios::binary) << "OLD";
  EXPECT_EQ(VL_connection_export_gcdrule_file(connection, "us_addr.stn", (out + "/").c_str(), 0),
            -360);
  EXPECT_EQ(contents_of(out + "/us_addr.stn"), "OLD");
  ASSERT_EQ(VL_connection_export_gcdrule_file(connection, "US_ADDR.stn", (out + "/").c_str(), 1), 0)
      << error();
  EXPECT_EQ(contents_of(out + "/US_ADDR.stn"), rules);
  ASSERT_EQ(VL_connection_export_gcdrule_file(connection, "us_addr.stn", out.c_str(), 1), 0);
  EXPECT_EQ(contents_of(out + "/us_addr.stn"), rules);

  // A missing rule leaves no file behind, and does not touch one that is
  // there.
  EXPECT_EQ(VL_connection_export_gcdrule_file(connection, "none.stn", out.c_str(), 0), -362);
  EXPECT_FALSE(std::filesystem::exists(out + "/none.stn"));
  std::ofstream(out + "/none.stn", std::ios::binary) << "KEEP";
  EXPECT_EQ(VL_connection_export_gcdrule_file(connection, "none.stn", out.c_str(), 1), -362);
  EXPECT_EQ(contents_of(out + "/none.stn"), "KEEP");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 3);
}

TEST_F(RuleFiles, AQuoteInTheNameIsAPlainCharacter)
{
  const std::string out = folder.file("export");
  std::filesystem::create_directory(out);
  const std::string quoted = folder.file("O'Neil.mat");
  std::ofstream(quoted, std::ios::binary) << "MATCH";
  ASSERT_EQ(VL_connection_import_gcdrule_file(connection, quoted.c_str(), 0), 0) << error();
  EXPECT_EQ(worker_test::worker_database->superuser("SELECT count(*) FROM " + rule_table +
                                                    " WHERE style = 'o''neil'"),
            "1");
  ASSERT_EQ(VL_connection_export_gcdrule_file(connection, "O'Neil.mat", out.c_str(), 0), 0)
      << error();
  EXPECT_EQ(contents_of(out + "/O'Neil.mat"), "MATCH");
  EXPECT_EQ(VL_connection_export_gcdrule_file(connection, "x' OR '1'='1.mat", out.c_str(), 0),
            -362);
}

TEST_F(RuleFiles, RulesAreReplacedAndDeleted)
{
  const std::string source = folder.file("rules.mat");
  std::ofstream(source, std::ios::binary) << "FIRST";
  ASSERT_EQ(VL_connection_import_gcdrule_file(connection, source.c_str(), 0), 0) << error();
  const VL_ERROR_CODE removed = VL_connection_delete_gcdrule_file(connection, "x' OR '1'='1.mat");
  EXPECT_EQ(removed, -362);
  std::ofstream(source, std::ios::binary) << "SECOND";
  ASSERT_EQ(VL_connection_import_gcdrule_file(connection, source.c_str(), 1), 0) << error();
  EXPECT_EQ(worker_test::worker_database->superuser("SELECT convert_from(data, 'UTF8') FROM " +
                                                    rule_table),
            "SECOND");
  ASSERT_EQ(VL_connection_delete_gcdrule_file(connection, "/any/where/RULES.mat"), 0) << error();
  EXPECT_EQ(VL_connection_delete_gcdrule_file(connection, "rules.mat"), -362);
}

} // namespace
} // namespace client_geocoding_end_to_end_test
