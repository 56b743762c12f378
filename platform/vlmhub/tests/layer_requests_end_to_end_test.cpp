// Layer requests as a client reaches them: through the listener, a worker
// and the live cluster, with the public calls: a layer made on the user's
// own table, read back and removed; a view over it with its view layer;
// its storage converted to BLOB and back. Layers in an SQL type are not
// built yet: that request crosses the link and comes back -83, and the
// connection stays in step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client_statements.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "second_login.h"
#include "vlm_column_values_api.h"
#include "vlm_columninfo_api.h"
#include "vlm_connection_info.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_fetch_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_table_view_api.h"
#include "vlm_write_api.h"

namespace layer_requests_end_to_end_test
{
namespace
{

using namespace hub_test;

class LayerRequests : public ClientSession
{
};

// A record of a layer of lines and areas on `table`.SHAPE over (0, 0) to
// (1000, 1000) in the given storage.
VL_LAYERINFO *layer_record(const char *table, int32_t storage)
{
  VL_COORDREF *coordref = nullptr;
  EXPECT_EQ(VL_coordref_create(&coordref), 0);
  const VL_ENVELOPE extent{0, 0, 1000, 1000};
  EXPECT_EQ(VL_coordref_set_xy_by_envelope(coordref, &extent), 0);
  VL_LAYERINFO *layer = nullptr;
  EXPECT_EQ(VL_layerinfo_create(coordref, &layer), 0);
  VL_coordref_free(coordref);
  EXPECT_EQ(VL_layerinfo_set_spatial_column(layer, table, "SHAPE"), 0);
  EXPECT_EQ(VL_layerinfo_set_shape_types(layer, 0x12), 0);
  EXPECT_EQ(VL_layerinfo_set_storage_type(layer, storage), 0);
  EXPECT_EQ(VL_layerinfo_set_grid_sizes(layer, 100, 0, 0), 0);
  EXPECT_EQ(VL_layerinfo_set_envelope(layer, &extent), 0);
  return layer;
}

TEST_F(LayerRequests, ABinaryLayerIsMadeOnTheUsersTableAndReadBack)
{
  ASSERT_EQ(stream_test::client_statement(connection,
                                          "CREATE TABLE E2E_ROADS (ID INTEGER, SHAPE INTEGER)"),
            0);
  VL_LAYERINFO *layer = layer_record("E2E_ROADS", VL_STORAGE_VLMBINARY);
  ASSERT_EQ(VL_layer_create(connection, layer, 10, 4), 0) << connection->error.err_msg1;
  // The same layer again is refused and leaves the first one whole.
  EXPECT_NE(VL_layer_create(connection, layer, 10, 4), 0);
  VL_layerinfo_free(layer);

  VL_LAYERINFO *read = nullptr;
  ASSERT_EQ(VL_layerinfo_create(nullptr, &read), 0);
  ASSERT_EQ(VL_layer_get_info(connection, "E2E_ROADS", "SHAPE", read), 0);
  int32_t storage = 0, id = 0;
  EXPECT_EQ(VL_layerinfo_get_storage_type(read, &storage), 0);
  EXPECT_EQ(storage, VL_STORAGE_VLMBINARY);
  EXPECT_EQ(VL_layerinfo_get_id(read, &id), 0);
  EXPECT_GT(id, 0);
  VL_layerinfo_free(read);

  VL_LAYERINFO **list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_layer_get_info_list(connection, &list, &count), 0);
  int32_t found = 0;
  for (int32_t i = 0; i < count; ++i) {
    char table[VL_QUALIFIED_NAME_SIZE] = "", column[VL_QUALIFIED_NAME_SIZE] = "";
    ASSERT_EQ(VL_layerinfo_get_spatial_column(list[i], table, column), 0);
    if (std::strstr(table, "E2E_ROADS") != nullptr)
      ++found;
  }
  EXPECT_EQ(found, 1);
  VL_layer_free_info_list(count, list);
  EXPECT_EQ(connection->link_lost, 0);
}

TEST_F(LayerRequests, ALayerMadeAndRemovedLeavesNoTableTriggerOrDefinition)
{
  ASSERT_EQ(stream_test::client_statement(connection,
                                          "CREATE TABLE E2E_GONE (ID INTEGER, SHAPE INTEGER)"),
            0);
  VL_LAYERINFO *layer = layer_record("E2E_GONE", VL_STORAGE_VLMBINARY);
  ASSERT_EQ(VL_layer_create(connection, layer, 10, 4), 0) << connection->error.err_msg1;
  ASSERT_EQ(VL_layer_get_info(connection, "E2E_GONE", "SHAPE", layer), 0);
  int32_t id = 0;
  EXPECT_EQ(VL_layerinfo_get_id(layer, &id), 0);
  VL_layerinfo_free(layer);

  ASSERT_EQ(VL_layer_delete(connection, "E2E_GONE", "SHAPE"), 0) << connection->error.err_msg1;
  const std::string suffix = std::to_string(id);
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT (SELECT count(*) FROM vlm.layers WHERE layer_id = " + suffix +
                ") || '|' || (SELECT count(*) FROM pg_tables WHERE tablename IN ('f" + suffix +
                "', 's" + suffix +
                "')) || '|' || (SELECT count(*) FROM pg_trigger WHERE tgname "
                "ILIKE 'spcol_del_cascade_" +
                suffix + "%')"),
            "0|0|0");
  EXPECT_EQ(VL_layer_delete(connection, "E2E_GONE", "SHAPE"), -20);
  EXPECT_EQ(connection->link_lost, 0);
}

// The description of the named layer in a fresh list of the connection.
std::string listed_description(VL_CONNECTION *connection, const char *table)
{
  VL_LAYERINFO **list = nullptr;
  int32_t count = 0;
  std::string description = "not listed";
  if (VL_layer_get_info_list(connection, &list, &count) != 0)
    return "list failed";
  for (int32_t i = 0; i < count; ++i) {
    char name[VL_QUALIFIED_NAME_SIZE] = "", column[VL_QUALIFIED_NAME_SIZE] = "";
    char text[sizeof(VL_LAYERINFO::description)] = "";
    VL_layerinfo_get_spatial_column(list[i], name, column);
    if (std::strstr(name, table) != nullptr && VL_layerinfo_get_description(list[i], text) == 0)
      description = text;
  }
  VL_layer_free_info_list(count, list);
  return description;
}

// Three rectangles written through a stream into the layer's table.
void write_rectangles(VL_CONNECTION *connection, const char *table,
                      const std::vector<VL_ENVELOPE> &rectangles)
{
  VL_LAYERINFO *layer = nullptr;
  ASSERT_EQ(VL_layerinfo_create(nullptr, &layer), 0);
  ASSERT_EQ(VL_layer_get_info(connection, table, "SHAPE", layer), 0);
  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(VL_coordref_create(&coordref), 0);
  ASSERT_EQ(VL_layerinfo_get_coordref(layer, coordref), 0);
  VL_layerinfo_free(layer);
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  char id[] = "ID", shape_column[] = "SHAPE";
  char *columns[] = {id, shape_column};
  ASSERT_EQ(VL_stream_insert_table(stream, table, 2, columns), 0);
  VL_SHAPE *shape = nullptr;
  ASSERT_EQ(VL_shape_create(coordref, &shape), 0);
  int32_t n = 0;
  for (const VL_ENVELOPE &rectangle : rectangles) {
    ++n;
    ASSERT_EQ(VL_shape_generate_rectangle(&rectangle, shape), 0);
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &n), 0);
    ASSERT_EQ(VL_stream_set_shape(stream, 2, shape), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
  }
  VL_shape_free(shape);
  VL_stream_free(stream);
  VL_coordref_free(coordref);
}

// A layer made through the client: its extent measured, its description
// changed by another connection and seen in the first one's list, an area
// locked, and the right to read it granted to a second login.
TEST_F(LayerRequests, ALayerIsMeasuredListedLockedAndGranted)
{
  ASSERT_EQ(stream_test::client_statement(connection,
                                          "CREATE TABLE E2E_PARKS (ID INTEGER, SHAPE INTEGER)"),
            0);
  VL_LAYERINFO *layer = layer_record("E2E_PARKS", VL_STORAGE_VLMBINARY);
  ASSERT_EQ(VL_layer_create(connection, layer, 10, 4), 0) << connection->error.err_msg1;
  VL_layerinfo_free(layer);
  write_rectangles(connection, "E2E_PARKS",
                   {{100, 100, 150, 150}, {300, 400, 320, 480}, {700, 200, 800, 210}});

  VL_ENVELOPE extent{};
  ASSERT_EQ(VL_layer_calculate_extent(connection, "E2E_PARKS", "SHAPE", 0, &extent, nullptr,
                                      nullptr, nullptr),
            0)
      << connection->error.err_msg1;
  EXPECT_NEAR(extent.minx, 100, 1e-6);
  EXPECT_NEAR(extent.miny, 100, 1e-6);
  EXPECT_NEAR(extent.maxx, 800, 1e-6);
  EXPECT_NEAR(extent.maxy, 480, 1e-6);

  // The list is cached; another connection's change refreshes it.
  const std::string before = listed_description(connection, "E2E_PARKS");
  EXPECT_EQ(listed_description(connection, "E2E_PARKS"), before);
  VL_CONNECTION *other = connect_client(hub);
  ASSERT_NE(other, nullptr);
  VL_LAYERINFO *changed = nullptr;
  ASSERT_EQ(VL_layerinfo_create(nullptr, &changed), 0);
  ASSERT_EQ(VL_layer_get_info(other, "E2E_PARKS", "SHAPE", changed), 0);
  ASSERT_EQ(VL_layerinfo_set_description(changed, "city parks"), 0);
  ASSERT_EQ(VL_layer_alter(other, changed), 0) << other->error.err_msg1;
  VL_layerinfo_free(changed);
  EXPECT_EQ(listed_description(connection, "E2E_PARKS"), "city parks");

  // An exclusive area lock of one connection is seen by the other and
  // refuses its lock of the whole layer until it is freed.
  const VL_ENVELOPE area{90, 90, 200, 200};
  ASSERT_EQ(VL_layer_lock_area(connection, "E2E_PARKS", "SHAPE", 1, &area), 0)
      << connection->error.err_msg1;
  int32_t num_locks = 0;
  VL_LAYER_LOCKS *locks = nullptr;
  ASSERT_EQ(VL_layer_get_locks(other, "E2E_PARKS", "SHAPE", &num_locks, &locks), 0);
  EXPECT_EQ(num_locks, 1);
  VL_layer_free_locks(locks);
  EXPECT_EQ(VL_layer_lock(other, "E2E_PARKS", "SHAPE", 2), -49);
  EXPECT_EQ(VL_layer_free_lock(connection, "E2E_PARKS", "SHAPE"), 0);
  EXPECT_EQ(VL_layer_lock(other, "E2E_PARKS", "SHAPE", 1), 0) << other->error.err_msg1;
  EXPECT_EQ(VL_layer_free_lock(other, "E2E_PARKS", "SHAPE"), 0);
  VL_connection_free(other);

  // A second login reads the layer once it may.
  VL_CONNECTION *reader = connect_client(hub, kSecondUser, second_password());
  ASSERT_NE(reader, nullptr);
  const std::string table = std::string(DB_TEST_USER) + ".E2E_PARKS";
  VL_LAYERINFO *seen = nullptr;
  ASSERT_EQ(VL_layerinfo_create(nullptr, &seen), 0);
  EXPECT_NE(VL_layer_get_info(reader, table.c_str(), "SHAPE", seen), 0);
  ASSERT_EQ(VL_layer_grant_access(connection, "E2E_PARKS", "SHAPE", 0x02, 0, kSecondUser), 0)
      << connection->error.err_msg1;
  EXPECT_EQ(VL_layer_get_info(reader, table.c_str(), "SHAPE", seen), 0) << reader->error.err_msg1;
  VL_layerinfo_free(seen);
  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(reader, &stream), 0);
  char id[] = "ID";
  char *columns[] = {id};
  char *tables[] = {const_cast<char *>(table.c_str())};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  ASSERT_EQ(VL_stream_query(stream, 1, columns, &construct), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0);
  int32_t rows = 0;
  while (VL_stream_fetch(stream) == 0)
    ++rows;
  EXPECT_EQ(rows, 3);
  VL_stream_free(stream);
  VL_connection_free(reader);

  ASSERT_EQ(VL_layer_delete(connection, "E2E_PARKS", "SHAPE"), 0);
  EXPECT_EQ(connection->link_lost, 0);
}

// An SDO_GEOMETRY layer asked for over an INTEGER column of a table of
// more columns is refused, and no part of it stays.
TEST_F(LayerRequests, SqlTypeLayerOverAnIntegerColumnIsRefusedAndLeavesNothing)
{
  ASSERT_EQ(
      stream_test::client_statement(connection, "CREATE TABLE E2E_NEW (ID INTEGER, SHAPE INTEGER)"),
      0);
  VL_LAYERINFO *layer = layer_record("E2E_NEW", VL_STORAGE_SQL);
  EXPECT_EQ(VL_layer_create(connection, layer, 10, 4), -114) << connection->error.err_msg1;
  VL_layerinfo_free(layer);
  VL_LAYERINFO *read = nullptr;
  ASSERT_EQ(VL_layerinfo_create(nullptr, &read), 0);
  EXPECT_EQ(VL_layer_get_info(connection, "E2E_NEW", "SHAPE", read), -20);
  VL_layerinfo_free(read);
  EXPECT_EQ(connection->link_lost, 0);
}

// The lower-left corners of the shapes of `table`'s rows by ID, read
// through a query of its spatial column ("-" for a row without shape).
std::string corners(VL_CONNECTION *connection, const char *table)
{
  VL_STREAM *stream = nullptr;
  if (VL_stream_create(connection, &stream) != 0)
    return "no stream";
  char id[] = "ID", shape_column[] = "SHAPE";
  char *columns[] = {id, shape_column};
  char *tables[] = {const_cast<char *>(table)};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  std::string out;
  if (VL_stream_query(stream, 2, columns, &construct) != 0 || VL_stream_execute(stream) != 0) {
    out = std::string("query failed: ") + connection->error.err_msg1;
  } else {
    VL_SHAPE *shape = nullptr;
    VL_shape_create(nullptr, &shape);
    std::vector<std::string> rows;
    while (VL_stream_fetch(stream) == 0) {
      int32_t key = 0;
      VL_ENVELOPE extent{};
      VL_stream_get_integer(stream, 1, &key);
      const bool shaped = VL_stream_get_shape(stream, 2, shape) == 0 &&
                          VL_shape_get_extent(shape, 0, &extent) == 0;
      rows.push_back(std::to_string(key) + ":" +
                     (shaped ? std::to_string(std::lround(extent.minx)) + "," +
                                   std::to_string(std::lround(extent.miny))
                             : std::string("-")));
    }
    VL_shape_free(shape);
    std::sort(rows.begin(), rows.end());
    for (const std::string &row : rows)
      out += (out.empty() ? "" : " ") + row;
  }
  VL_stream_free(stream);
  return out;
}

// A view showing a layer's spatial column gets a view layer of its own:
// its rows come back with their shapes through a query of the view, and
// the view goes with its view layer.
TEST_F(LayerRequests, AViewOfTheSpatialColumnReadsItsRowsShapes)
{
  ASSERT_EQ(stream_test::client_statement(connection,
                                          "CREATE TABLE E2E_LAKES (ID INTEGER, SHAPE INTEGER)"),
            0);
  VL_LAYERINFO *layer = layer_record("E2E_LAKES", VL_STORAGE_VLMBINARY);
  ASSERT_EQ(VL_layer_create(connection, layer, 10, 4), 0) << connection->error.err_msg1;
  VL_layerinfo_free(layer);
  write_rectangles(connection, "E2E_LAKES",
                   {{100, 100, 150, 150}, {300, 400, 320, 480}, {700, 200, 800, 210}});

  const char *view_columns[] = {"ID", "SHAPE"};
  const char *table_columns[] = {"ID", "SHAPE"};
  char table[] = "E2E_LAKES";
  char *tables[] = {table};
  char where[] = "ID > 1";
  const VL_SQL_CONSTRUCT construct{1, tables, where};
  ASSERT_EQ(VL_table_create_view(connection, "E2E_LAKES_V", 2, 2, view_columns, table_columns,
                                 &construct),
            0)
      << connection->error.err_msg1;
  VL_LAYERINFO *view = nullptr;
  ASSERT_EQ(VL_layerinfo_create(nullptr, &view), 0);
  ASSERT_EQ(VL_layer_get_info(connection, "E2E_LAKES_V", "SHAPE", view), 0)
      << connection->error.err_msg1;
  int32_t view_id = 0, storage = 0;
  EXPECT_EQ(VL_layerinfo_get_id(view, &view_id), 0);
  EXPECT_EQ(VL_layerinfo_get_storage_type(view, &storage), 0);
  EXPECT_EQ(storage, VL_STORAGE_VLMBINARY);
  VL_layerinfo_free(view);
  const std::string id = std::to_string(view_id);
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT (eflags::bigint & 536870912) || '|' || (base_layer_id > 0) FROM vlm.layers "
                "WHERE layer_id = " +
                id),
            "536870912|true");

  EXPECT_EQ(corners(connection, "E2E_LAKES_V"), "2:300,400 3:700,200");
  EXPECT_EQ(corners(connection, "E2E_LAKES"), "1:100,100 2:300,400 3:700,200");

  // Removing the base layer takes its view layer with it.
  ASSERT_EQ(VL_layer_delete(connection, "E2E_LAKES", "SHAPE"), 0) << connection->error.err_msg1;
  EXPECT_EQ(worker_test::worker_database->superuser(
                "SELECT count(*) FROM vlm.layers WHERE layer_id = " + id),
            "0");
  EXPECT_EQ(connection->link_lost, 0);
}

// A binary layer and its LONG RAW column converted to BLOB and back: the
// stored kind follows, the shapes and values read back unchanged, through
// the layer and through a view layer over it; a table with nothing to
// convert is no failure, a layer with nothing is -308.
TEST_F(LayerRequests, ABinaryLayerConvertsToBlobAndBack)
{
  ASSERT_EQ(stream_test::client_statement(
                connection, "CREATE TABLE E2E_PIPES (ID INTEGER, SHAPE INTEGER, NOTE LONG RAW)"),
            0);
  VL_LAYERINFO *layer = layer_record("E2E_PIPES", VL_STORAGE_VLMBINARY);
  ASSERT_EQ(VL_layer_create(connection, layer, 10, 4), 0) << connection->error.err_msg1;
  VL_layerinfo_free(layer);
  write_rectangles(connection, "E2E_PIPES", {{10, 20, 30, 40}, {500, 600, 700, 800}});
  worker_test::worker_database->superuser(std::string("UPDATE ") + DB_TEST_USER +
                                          ".e2e_pipes SET note = '\\x0a0b0c'");
  const std::string expected = "1:10,20 2:500,600";
  const auto stored_kind = [&] {
    VL_LAYERINFO *read = nullptr;
    int32_t kind = 0;
    VL_layerinfo_create(nullptr, &read);
    EXPECT_EQ(VL_layer_get_info(connection, "E2E_PIPES", "SHAPE", read), 0);
    VL_layerinfo_get_storage_type(read, &kind);
    VL_layerinfo_free(read);
    return kind;
  };
  const auto notes = [&] {
    return worker_test::worker_database->superuser(
        std::string("SELECT string_agg(encode(note, 'hex'), ',' ORDER BY id) FROM ") +
        DB_TEST_USER + ".e2e_pipes");
  };

  // A view layer over it reads the converted feature table.
  const char *view_columns[] = {"ID", "SHAPE"};
  char table[] = "E2E_PIPES";
  char *tables[] = {table};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  ASSERT_EQ(VL_table_create_view(connection, "E2E_PIPES_V", 2, 2, view_columns, view_columns,
                                 &construct),
            0)
      << connection->error.err_msg1;

  ASSERT_EQ(VLS_convert_binary_layer(connection, "E2E_PIPES", "SHAPE", 1), 0)
      << connection->error.err_msg1;
  EXPECT_EQ(stored_kind(), VL_STORAGE_LOB);
  EXPECT_EQ(corners(connection, "E2E_PIPES"), expected);
  EXPECT_EQ(corners(connection, "E2E_PIPES_V"), expected);
  EXPECT_EQ(notes(), "0a0b0c,0a0b0c");
  EXPECT_EQ(VLS_convert_binary_layer(connection, "E2E_PIPES", "SHAPE", 1), -308);
  EXPECT_EQ(VLS_convert_binary_table(connection, "E2E_PIPES", 1), 0)
      << connection->error.err_msg1;

  ASSERT_EQ(VLS_convert_binary_layer(connection, "E2E_PIPES", "SHAPE", 2), 0)
      << connection->error.err_msg1;
  EXPECT_EQ(stored_kind(), VL_STORAGE_VLMBINARY);
  EXPECT_EQ(corners(connection, "E2E_PIPES"), expected);
  EXPECT_EQ(corners(connection, "E2E_PIPES_V"), expected);
  EXPECT_EQ(notes(), "0a0b0c,0a0b0c");
  EXPECT_EQ(VL_table_delete(connection, "E2E_PIPES_V"), 0) << connection->error.err_msg1;
  EXPECT_EQ(connection->link_lost, 0);
}

// A table dropped and made again under the same name with other columns
// takes rows in its new columns, with and without a layer on it: nothing
// the connection or its worker kept of the first table is used again.
TEST_F(LayerRequests, ATableDroppedAndMadeAgainTakesRowsInItsNewColumns)
{
  const auto column = [](const char *name, int32_t type, int32_t size) {
    VL_COLUMN_DEF definition{};
    std::strncpy(definition.column_name, name, sizeof definition.column_name - 1);
    definition.vlm_type = type;
    definition.size = size;
    definition.nulls_allowed = 1;
    definition.row_id_type = VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE;
    return definition;
  };
  const VL_COLUMN_DEF first[] = {column("ID", VL_COLUMN_INT32, 0),
                                 column("NAME", VL_COLUMN_STRING, 20),
                                 column("SHAPE", VL_COLUMN_INT32, 0)};
  const VL_COLUMN_DEF second[] = {column("ID", VL_COLUMN_INT32, 0),
                                  column("AREA", VL_COLUMN_FLOAT64, 0),
                                  column("CODE", VL_COLUMN_INT16, 0),
                                  column("SHAPE", VL_COLUMN_INT32, 0)};
  struct Case
  {
    const char *table;
    bool layer;
  };
  for (const Case &c : {Case{"E2E_REMADE", true}, Case{"E2E_REMADE_PLAIN", false}}) {
    SCOPED_TRACE(c.table);
    VL_table_delete(connection, c.table);
    // Each generation: made, given its layer, written and read back.
    for (int32_t generation = 1; generation <= 2; ++generation) {
      SCOPED_TRACE(generation);
      const VL_COLUMN_DEF *columns = generation == 1 ? first : second;
      const int16_t num_columns = generation == 1 ? 3 : 4;
      ASSERT_EQ(VL_table_create(connection, c.table, num_columns, columns, nullptr), 0)
          << connection->error.err_msg1;
      VL_COORDREF *coordref = nullptr;
      if (c.layer) {
        VL_LAYERINFO *layer = layer_record(c.table, VL_STORAGE_VLMBINARY);
        ASSERT_EQ(VL_layer_create(connection, layer, 10, 4), 0) << connection->error.err_msg1;
        ASSERT_EQ(VL_coordref_create(&coordref), 0);
        ASSERT_EQ(VL_layerinfo_get_coordref(layer, coordref), 0);
        VL_layerinfo_free(layer);
      }
      VL_STREAM *stream = nullptr;
      ASSERT_EQ(VL_stream_create(connection, &stream), 0);
      char id[] = "ID", name[] = "NAME", area[] = "AREA", code[] = "CODE", shape[] = "SHAPE";
      char *first_names[] = {id, name, shape};
      char *second_names[] = {id, area, code, shape};
      const int16_t written = c.layer ? num_columns : num_columns - 1;
      ASSERT_EQ(VL_stream_insert_table(stream, c.table, written,
                                       generation == 1 ? first_names : second_names),
                0)
          << connection->error.err_msg1;
      VL_SHAPE *rectangle = nullptr;
      if (c.layer) {
        ASSERT_EQ(VL_shape_create(coordref, &rectangle), 0);
        const VL_ENVELOPE box{10, 10, 20, 20};
        ASSERT_EQ(VL_shape_generate_rectangle(&box, rectangle), 0);
      }
      for (int32_t row = 1; row <= 2; ++row) {
        ASSERT_EQ(VL_stream_set_integer(stream, 1, &row), 0);
        if (generation == 1) {
          char text[] = "old";
          ASSERT_EQ(VL_stream_set_string(stream, 2, text), 0);
        } else {
          double measured = row * 1.5;
          int16_t coded = static_cast<int16_t>(row * 7);
          ASSERT_EQ(VL_stream_set_double(stream, 2, &measured), 0);
          ASSERT_EQ(VL_stream_set_smallint(stream, 3, &coded), 0);
        }
        if (c.layer)
          ASSERT_EQ(VL_stream_set_shape(stream, written, rectangle), 0);
        ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
      }
      VL_shape_free(rectangle);
      VL_coordref_free(coordref);
      VL_stream_free(stream);
      if (generation == 1) {
        ASSERT_EQ(VL_table_delete(connection, c.table), 0) << connection->error.err_msg1;
        continue;
      }

      ASSERT_EQ(VL_stream_create(connection, &stream), 0);
      char *read_names[] = {id, area, code};
      char *tables[] = {const_cast<char *>(c.table)};
      const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
      ASSERT_EQ(VL_stream_query(stream, 3, read_names, &construct), 0)
          << connection->error.err_msg1;
      ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
      std::vector<std::string> rows;
      while (VL_stream_fetch(stream) == 0) {
        int32_t got_id = 0;
        double got_area = 0;
        int16_t got_code = 0;
        EXPECT_EQ(VL_stream_get_integer(stream, 1, &got_id), 0);
        EXPECT_EQ(VL_stream_get_double(stream, 2, &got_area), 0);
        EXPECT_EQ(VL_stream_get_smallint(stream, 3, &got_code), 0);
        rows.push_back(std::to_string(got_id) + ":" + std::to_string(got_area).substr(0, 3) +
                       ":" + std::to_string(got_code));
      }
      VL_stream_free(stream);
      std::sort(rows.begin(), rows.end());
      EXPECT_EQ(rows, (std::vector<std::string>{"1:1.5:7", "2:3.0:14"}));
      EXPECT_EQ(VL_table_delete(connection, c.table), 0) << connection->error.err_msg1;
    }
  }
  EXPECT_EQ(connection->link_lost, 0);
}

} // namespace
} // namespace layer_requests_end_to_end_test
