// The geocoding plug-in as a client reaches it: through the listener, a
// worker that loads it from its home's lib folder, and the live cluster.
// The engine finds the fake geocoder under VLMHOME's lib folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client_statements.h"
#include "geocode_hub.h"
#include "hub_fixture.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_fetch_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_ssa_api.h"
#include "vlm_stream_api.h"

namespace geocode_end_to_end_test
{
namespace
{

using namespace geocode_hub_test;
using stream_test::client_statement;
using stream_test::client_table;

class Geocode : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(connect_through_geocode_hub(&connection));
    ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  }
  void TearDown() override
  {
    if (stream != nullptr)
      VL_stream_free(stream);
    if (connection != nullptr)
      VL_connection_free(connection);
  }
  // The plug-in called with a sub-function code and texts.
  VL_ERROR_CODE invoke(int32_t code, std::vector<std::string> texts)
  {
    std::vector<VL_INPUT_DESC> desc{{2, 4}};
    std::vector<void *> data{&code};
    for (std::string &text : texts) {
      desc.push_back({5, static_cast<int32_t>(text.size())});
      data.push_back(text.data());
    }
    return VL_stream_invoke_ssa(stream, 1, static_cast<int16_t>(desc.size()), desc.data(),
                                data.data(), "geocodeext");
  }
  std::string stream_error()
  {
    VL_ERROR error{};
    VL_stream_get_ext_error(stream, &error);
    return std::to_string(error.vlm_error) + " " + error.err_msg1 + " | " + error.err_msg2;
  }
  static std::string rows_of(const std::string &table, const std::string &columns)
  {
    return worker_test::worker_database->superuser("SELECT string_agg(" + columns +
                                                   ", ';' ORDER BY " + columns + ") FROM " +
                                                   client_table(table));
  }
  VL_CONNECTION *connection = nullptr;
  VL_STREAM *stream = nullptr;
};

TEST_F(Geocode, ARecordIsGeocodedInTheWorker)
{
  ASSERT_EQ(invoke(1, {property_string(geocoder({})), "Twin Oaks"}), 0) << stream_error();
  ASSERT_EQ(VL_stream_execute(stream), 0) << stream_error();
  VL_SHAPE *shape = nullptr;
  ASSERT_EQ(VL_shape_create(nullptr, &shape), 0);
  for (int32_t candidate = 1; candidate <= 2; ++candidate) {
    ASSERT_EQ(VL_stream_fetch(stream), 0) << stream_error();
    int32_t score = 0;
    char match[64] = "";
    EXPECT_EQ(VL_stream_get_integer(stream, 2, &score), 0);
    EXPECT_EQ(score, 100 - candidate);
    EXPECT_EQ(VL_stream_get_string(stream, 3, match), 0);
    EXPECT_STREQ(match, "TWIN OAKS");
    ASSERT_EQ(VL_stream_get_shape(stream, 1, shape), 0);
    VL_POINT point{};
    int32_t offsets[2]{};
    ASSERT_EQ(VL_shape_get_all_points(shape, VL_DEFAULT_ROTATION, offsets, nullptr, &point, nullptr,
                                      nullptr),
              0);
    EXPECT_EQ(point.x, 10.0 * candidate);
  }
  EXPECT_EQ(VL_stream_fetch(stream), -4);
  VL_shape_free(shape);
}

TEST_F(Geocode, ARefusedRequestIsAFailedPluginCall)
{
  EXPECT_EQ(invoke(8, {}), -188);
  // The stream serves the next request.
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  ASSERT_EQ(invoke(1, {property_string(geocoder({})), "Elm St"}), 0) << stream_error();
  ASSERT_EQ(VL_stream_execute(stream), 0) << stream_error();
  EXPECT_EQ(VL_stream_fetch(stream), 0);
}

TEST_F(Geocode, ATableIsGeocodedIntoANewTable)
{
  ASSERT_EQ(client_statement(connection, "CREATE TABLE gx_places (ID INTEGER, ADDR VARCHAR2(60))"),
            0);
  for (const char *row : {"(1, 'Elm St')", "(2, 'Nowhere Rd')", "(3, 'Twin Oaks')"})
    ASSERT_EQ(client_statement(connection, std::string("INSERT INTO gx_places VALUES ") + row), 0);
  ASSERT_EQ(client_statement(connection, "CREATE TABLE gx_found (ID INTEGER, SCORE INTEGER, "
                                         "MATCHED VARCHAR2(40))"),
            0);
  const Pairs table = {{"InColumns", "ADDR"},    {"OutColumns", ""},
                       {"OutColumns", "SCORE"},  {"OutColumns", "MATCHED"},
                       {"InKeyColumns", "ID"},   {"OutKeyColumns", "ID"},
                       {"OutTable", "GX_FOUND"}, {"OutTableInsertMode", "true"}};
  ASSERT_EQ(invoke(2, {property_string(geocoder(table)), "GX_PLACES", "ID > 0"}), 0)
      << stream_error();
  ASSERT_EQ(VL_stream_execute(stream), 0) << stream_error();
  EXPECT_EQ(rows_of("gx_found", "id || ':' || score || ':' || matched"),
            "1:99:ELM ST;3:98:TWIN OAKS;3:99:TWIN OAKS");
}

TEST_F(Geocode, ShapesLandInTheOutputLayersCoordinateReference)
{
  ASSERT_EQ(client_statement(connection, "CREATE TABLE gx_streets (ID INTEGER, ADDR "
                                         "VARCHAR2(60))"),
            0);
  ASSERT_EQ(client_statement(connection, "INSERT INTO gx_streets VALUES (4, 'Long Street')"), 0);
  ASSERT_EQ(client_statement(connection, "CREATE TABLE gx_spots (ID INTEGER, SHAPE INTEGER)"), 0);
  const VL_ENVELOPE extent{0, 0, 1000, 1000};
  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(VL_coordref_create(&coordref), 0);
  ASSERT_EQ(VL_coordref_set_xy_by_envelope(coordref, &extent), 0);
  VL_LAYERINFO *layer = nullptr;
  ASSERT_EQ(VL_layerinfo_create(coordref, &layer), 0);
  EXPECT_EQ(VL_layerinfo_set_spatial_column(layer, "GX_SPOTS", "SHAPE"), 0);
  EXPECT_EQ(VL_layerinfo_set_shape_types(layer, VL_LAYER_SHAPE_TYPES), 0);
  EXPECT_EQ(VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY), 0);
  EXPECT_EQ(VL_layerinfo_set_grid_sizes(layer, 100, 0, 0), 0);
  EXPECT_EQ(VL_layerinfo_set_envelope(layer, &extent), 0);
  ASSERT_EQ(VL_layer_create(connection, layer, 10, 8), 0) << connection->error.err_msg1;
  VL_layerinfo_free(layer);

  const Pairs table = {{"InColumns", "ADDR"},    {"OutColumns", "SHAPE"},
                       {"OutColumns", ""},       {"OutColumns", ""},
                       {"InKeyColumns", "ID"},   {"OutKeyColumns", "ID"},
                       {"OutTable", "GX_SPOTS"}, {"OutTableInsertMode", "TRUE"}};
  ASSERT_EQ(invoke(2, {property_string(geocoder(table)), "GX_STREETS", ""}), 0) << stream_error();
  ASSERT_EQ(VL_stream_execute(stream), 0) << stream_error();

  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  char id[] = "ID", shape_column[] = "SHAPE", spots[] = "GX_SPOTS";
  char *columns[] = {id, shape_column};
  char *tables[] = {spots};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  ASSERT_EQ(VL_stream_query(stream, 2, columns, &construct), 0) << stream_error();
  ASSERT_EQ(VL_stream_execute(stream), 0) << stream_error();
  ASSERT_EQ(VL_stream_fetch(stream), 0) << stream_error();
  VL_SHAPE *shape = nullptr;
  ASSERT_EQ(VL_shape_create(coordref, &shape), 0);
  ASSERT_EQ(VL_stream_get_shape(stream, 2, shape), 0) << stream_error();
  VL_POINT point{};
  int32_t offsets[2]{};
  ASSERT_EQ(VL_shape_get_all_points(shape, VL_DEFAULT_ROTATION, offsets, nullptr, &point, nullptr,
                                    nullptr),
            0);
  // On the layer's grid.
  EXPECT_NEAR(point.x, 10.0, 1e-3);
  EXPECT_NEAR(point.y, 11.0, 1e-3); // the street's length
  EXPECT_EQ(VL_stream_fetch(stream), -4);
  VL_shape_free(shape);
  VL_coordref_free(coordref);
}

TEST_F(Geocode, AnUpdateIsKeyedByBoundValues)
{
  ASSERT_EQ(client_statement(connection, "CREATE TABLE gx_people (NAME VARCHAR2(40), ADDR "
                                         "VARCHAR2(60))"),
            0);
  ASSERT_EQ(client_statement(connection, "INSERT INTO gx_people VALUES ('O''Brien', 'Elm St')"), 0);
  ASSERT_EQ(client_statement(connection, "CREATE TABLE gx_scores (NAME VARCHAR2(40), SCORE "
                                         "INTEGER, MATCHED VARCHAR2(40))"),
            0);
  for (const char *name : {"'O''Brien'", "'OBrien'", "'O'''", "'Brien'"})
    ASSERT_EQ(client_statement(connection, std::string("INSERT INTO gx_scores VALUES (") + name +
                                               ", 0, 'none')"),
              0);
  const Pairs table = {{"InColumns", "ADDR"},    {"OutColumns", ""},
                       {"OutColumns", "SCORE"},  {"OutColumns", "MATCHED"},
                       {"InKeyColumns", "NAME"}, {"OutKeyColumns", "NAME"},
                       {"OutTable", "GX_SCORES"}};
  ASSERT_EQ(invoke(2, {property_string(geocoder(table)), "GX_PEOPLE", ""}), 0) << stream_error();
  ASSERT_EQ(VL_stream_execute(stream), 0) << stream_error();
  EXPECT_EQ(rows_of("gx_scores", "name || ':' || score || ':' || matched"),
            "Brien:0:none;O':0:none;O'Brien:99:ELM ST;OBrien:0:none");
}

TEST_F(Geocode, AnOutputTableLackingAColumnIsNamedInTheError)
{
  ASSERT_EQ(client_statement(connection, "CREATE TABLE gx_in (ID INTEGER, ADDR VARCHAR2(60))"), 0);
  ASSERT_EQ(client_statement(connection, "CREATE TABLE gx_out (ID INTEGER, SCORE INTEGER)"), 0);
  const Pairs table = {{"InColumns", "ADDR"},   {"OutColumns", ""},
                       {"OutColumns", "SCORE"}, {"OutColumns", "MATCHED"},
                       {"OutTable", "GX_OUT"},  {"OutTableInsertMode", "TRUE"}};
  ASSERT_EQ(invoke(2, {property_string(geocoder(table)), "GX_IN", ""}), 0) << stream_error();
  EXPECT_EQ(VL_stream_execute(stream), -188);
  EXPECT_NE(stream_error().find("Column not found: \"MATCHED\""), std::string::npos)
      << stream_error();

  // An output column that is also the output key is refused too.
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  const Pairs keyed = {{"InColumns", "ADDR"},  {"OutColumns", ""},
                       {"OutColumns", "ID"},   {"OutColumns", ""},
                       {"InKeyColumns", "ID"}, {"OutKeyColumns", "id"},
                       {"OutTable", "GX_OUT"}, {"OutTableInsertMode", "TRUE"}};
  ASSERT_EQ(invoke(2, {property_string(geocoder(keyed)), "GX_IN", ""}), 0) << stream_error();
  EXPECT_EQ(VL_stream_execute(stream), -188);
  EXPECT_EQ(rows_of("gx_out", "id::text"), "");
}

TEST_F(Geocode, AQuerysRowsPassThroughTheFilter)
{
  ASSERT_EQ(client_statement(connection, "CREATE TABLE gx_filtered (ID INTEGER, ADDR "
                                         "VARCHAR2(60), SCORE INTEGER, MATCHED VARCHAR2(40))"),
            0);
  for (const char *row :
       {"(1, 'Elm St', 0, '')", "(2, 'Nowhere Rd', 0, '')", "(3, 'Twin Oaks', 0, '')"})
    ASSERT_EQ(client_statement(connection, std::string("INSERT INTO gx_filtered VALUES ") + row),
              0);
  char id[] = "ID", addr[] = "ADDR", score[] = "SCORE", matched[] = "MATCHED";
  char *columns[] = {id, addr, score, matched};
  char table[] = "GX_FILTERED";
  char *tables[] = {table};
  char where[] = "ID > 0";
  VL_SQL_CONSTRUCT construct{1, tables, where};
  ASSERT_EQ(VL_stream_query(stream, 4, columns, &construct), 0) << stream_error();
  const Pairs filter = {{"InColumns", "ADDR"},
                        {"OutColumns", ""},
                        {"OutColumns", "SCORE"},
                        {"OutColumns", "MATCHED"}};
  ASSERT_EQ(
      VL_stream_set_ssa_filter(stream, "geocodeext", property_string(geocoder(filter)).c_str()), 0)
      << stream_error();
  ASSERT_EQ(VL_stream_execute(stream), 0) << stream_error();
  std::vector<std::string> rows;
  VL_ERROR_CODE status = 0;
  while ((status = VL_stream_fetch(stream)) == 0) {
    int32_t row_id = 0, row_score = 0;
    char text[64] = "";
    VL_stream_get_integer(stream, 1, &row_id);
    VL_stream_get_integer(stream, 3, &row_score);
    VL_stream_get_string(stream, 4, text);
    rows.push_back(std::to_string(row_id) + ":" + std::to_string(row_score) + ":" + text);
  }
  EXPECT_EQ(status, -4) << stream_error();
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"1:99:ELM ST", "3:98:TWIN OAKS", "3:99:TWIN OAKS"}));
}

} // namespace
} // namespace geocode_end_to_end_test
