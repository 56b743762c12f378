// Layer requests as a client reaches them: through the listener, a worker
// and the live cluster, with the public calls: a layer made on the user's
// own table, read back and removed; a view over it with its view layer;
// its storage converted to BLOB and back; emptied, its feature ids start
// again; its annotation removed and given back.
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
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
#include "vlm_database_api.h"
#include "vlm_fetch_api.h"
#include "vlm_filter.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_registration_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_state_api.h"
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
  EXPECT_EQ(VL_layer_create(connection, layer, 10, 4), -19);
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
  // Reading a layer is no right to remove it.
  EXPECT_EQ(VL_layer_delete(reader, table.c_str(), "SHAPE"), -25);
  EXPECT_EQ(reader->link_lost, 0);
  VL_connection_free(reader);

  ASSERT_EQ(VL_layer_delete(connection, "E2E_PARKS", "SHAPE"), 0);
  EXPECT_EQ(connection->link_lost, 0);
}

// The feature ids of `table`'s rows in order ("" when none).
std::string feature_ids(const char *table)
{
  return worker_test::worker_database->superuser(
      std::string("SELECT coalesce(string_agg(shape::text, ',' ORDER BY shape), '') FROM ") +
      DB_TEST_USER + "." + table + " WHERE shape IS NOT NULL");
}

// The user's table `table` (ID, SHAPE) and a binary layer of lines and
// areas on SHAPE, with annotation when asked.
void make_binary_layer(VL_CONNECTION *connection, const char *table, bool annotation = false)
{
  ASSERT_EQ(stream_test::client_statement(connection, std::string("CREATE TABLE ") + table +
                                                          " (ID INTEGER, SHAPE INTEGER)"),
            0);
  VL_LAYERINFO *layer = layer_record(table, VL_STORAGE_VLMBINARY);
  EXPECT_EQ(VL_layerinfo_set_anno(layer, annotation ? 1 : 0), 0);
  const VL_ERROR_CODE created = VL_layer_create(connection, layer, 10, 4);
  VL_layerinfo_free(layer);
  ASSERT_EQ(created, 0) << connection->error.err_msg1;
}

// A layer emptied gives out its feature ids again from its minimum id.
TEST_F(LayerRequests, TruncationStartsTheFeatureIdsAgain)
{
  ASSERT_NO_FATAL_FAILURE(make_binary_layer(connection, "E2E_RESTART"));
  const std::vector<VL_ENVELOPE> rectangles = {
      {1, 1, 2, 2}, {3, 3, 4, 4}, {5, 5, 6, 6}, {7, 7, 8, 8}, {9, 9, 10, 10}};
  write_rectangles(connection, "E2E_RESTART", rectangles);
  const std::string first = feature_ids("E2E_RESTART");
  EXPECT_EQ(first, "1,2,3,4,5");

  ASSERT_EQ(VL_layer_truncate(connection, "E2E_RESTART", "SHAPE"), 0) << connection->error.err_msg1;
  EXPECT_EQ(feature_ids("E2E_RESTART"), "");
  write_rectangles(connection, "E2E_RESTART", rectangles);
  EXPECT_EQ(feature_ids("E2E_RESTART"), first);
  ASSERT_EQ(VL_layer_delete(connection, "E2E_RESTART", "SHAPE"), 0);
  EXPECT_EQ(connection->link_lost, 0);
}

// The annotation columns of a layer's feature table.
std::string annotation_columns(VL_CONNECTION *connection, const char *table)
{
  VL_LAYERINFO *read = nullptr;
  int32_t id = 0;
  if (VL_layerinfo_create(nullptr, &read) != 0)
    return "no record";
  const bool found = VL_layer_get_info(connection, table, "SHAPE", read) == 0 &&
                     VL_layerinfo_get_id(read, &id) == 0;
  VL_layerinfo_free(read);
  if (!found)
    return "no layer";
  return worker_test::worker_database->superuser(
      "SELECT coalesce(string_agg(column_name::text, ','), '-') FROM information_schema.columns "
      "WHERE table_name = 'f" +
      std::to_string(id) + "' AND column_name LIKE 'anno%'");
}

// Annotation taken from a layer drops its column; given back, the column
// returns; a shape is written in between.
TEST_F(LayerRequests, RemovingAnnotationDropsItsColumn)
{
  ASSERT_NO_FATAL_FAILURE(make_binary_layer(connection, "E2E_NOTES", true));
  EXPECT_EQ(annotation_columns(connection, "E2E_NOTES"), "anno_text");

  for (const int32_t with_annotation : {0, 1}) {
    SCOPED_TRACE(with_annotation);
    VL_LAYERINFO *stored = nullptr;
    ASSERT_EQ(VL_layerinfo_create(nullptr, &stored), 0);
    ASSERT_EQ(VL_layer_get_info(connection, "E2E_NOTES", "SHAPE", stored), 0);
    ASSERT_EQ(VL_layerinfo_set_anno(stored, with_annotation), 0);
    EXPECT_EQ(VL_layer_alter(connection, stored), 0) << connection->error.err_msg1;
    ASSERT_EQ(VL_layer_get_info(connection, "E2E_NOTES", "SHAPE", stored), 0);
    EXPECT_EQ(VL_layerinfo_has_anno(stored), with_annotation);
    VL_layerinfo_free(stored);
    EXPECT_EQ(annotation_columns(connection, "E2E_NOTES"), with_annotation ? "anno_text" : "-");
    if (!with_annotation)
      write_rectangles(connection, "E2E_NOTES", {{1, 1, 2, 2}});
  }
  EXPECT_EQ(feature_ids("E2E_NOTES"), "1");
  ASSERT_EQ(VL_layer_delete(connection, "E2E_NOTES", "SHAPE"), 0);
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

VL_COLUMN_DEF column_definition(const char *name, int32_t type, int32_t size = 0,
                                int16_t row_id_type = VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE)
{
  VL_COLUMN_DEF definition{};
  std::strncpy(definition.column_name, name, sizeof definition.column_name - 1);
  definition.vlm_type = type;
  definition.size = size;
  definition.nulls_allowed = row_id_type == VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE ? 1 : 0;
  definition.row_id_type = row_id_type;
  return definition;
}

// One generation of a table: its columns (the last one the layer's when
// it has a layer) and a value for each of the others per row.
struct Generation
{
  std::vector<VL_COLUMN_DEF> columns;
};

// The columns of the table before and after another connection makes it
// again.
Generation first_generation()
{
  return {{column_definition("ID", VL_INT32_TYPE),
           column_definition("NAME", VL_STRING_TYPE, 20),
           column_definition("SHAPE", VL_INT32_TYPE)}};
}
Generation second_generation()
{
  return {{column_definition("ID", VL_INT32_TYPE), column_definition("AREA", VL_FLOAT64_TYPE),
           column_definition("CODE", VL_INT16_TYPE), column_definition("SHAPE", VL_INT32_TYPE)}};
}

// The SQL that makes `table` with the generation's columns.
std::string create_statement(const char *table, const Generation &generation)
{
  std::string sql = std::string("CREATE TABLE ") + table + " (";
  for (const VL_COLUMN_DEF &column : generation.columns) {
    if (&column != &generation.columns.front())
      sql += ", ";
    sql += column.column_name;
    switch (column.vlm_type) {
    case VL_INT16_TYPE:
      sql += " NUMBER(4)";
      break;
    case VL_FLOAT64_TYPE:
      sql += " NUMBER(38,8)";
      break;
    case VL_STRING_TYPE:
      sql += " VARCHAR2(" + std::to_string(column.size) + ")";
      break;
    default:
      sql += " INTEGER";
    }
  }
  return sql + ")";
}

// Rows 1 and 2 written into `table` through `stream`, every column but the
// layer's from the row number, the layer's a rectangle; a row-id column
// the system fills is left to it.
void write_generation(VL_CONNECTION *connection, VL_STREAM *stream, const char *table,
                      const Generation &generation, bool layer)
{
  std::vector<VL_COLUMN_DEF> written;
  for (const VL_COLUMN_DEF &column : generation.columns)
    if (column.row_id_type != VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM)
      written.push_back(column);
  if (!layer)
    written.pop_back();
  std::vector<char *> names;
  for (VL_COLUMN_DEF &column : written)
    names.push_back(column.column_name);
  const auto count = static_cast<int16_t>(names.size());
  ASSERT_EQ(VL_stream_insert_table(stream, table, count, names.data()), 0)
      << connection->error.err_msg1 << " | " << connection->error.err_msg2;
  VL_COORDREF *coordref = nullptr;
  VL_SHAPE *rectangle = nullptr;
  if (layer) {
    VL_LAYERINFO *info = nullptr;
    ASSERT_EQ(VL_layerinfo_create(nullptr, &info), 0);
    ASSERT_EQ(VL_layer_get_info(connection, table, names.back(), info), 0);
    ASSERT_EQ(VL_coordref_create(&coordref), 0);
    ASSERT_EQ(VL_layerinfo_get_coordref(info, coordref), 0);
    VL_layerinfo_free(info);
    ASSERT_EQ(VL_shape_create(coordref, &rectangle), 0);
    const VL_ENVELOPE box{10, 10, 20, 20};
    ASSERT_EQ(VL_shape_generate_rectangle(&box, rectangle), 0);
  }
  for (int32_t row = 1; row <= 2; ++row) {
    for (int16_t k = 0; k < count; ++k) {
      const int16_t position = static_cast<int16_t>(k + 1);
      const int32_t type = written[k].vlm_type;
      if (layer && k == count - 1) {
        ASSERT_EQ(VL_stream_set_shape(stream, position, rectangle), 0);
      } else if (type == VL_INT32_TYPE) {
        ASSERT_EQ(VL_stream_set_integer(stream, position, &row), 0);
      } else if (type == VL_INT16_TYPE) {
        int16_t value = static_cast<int16_t>(row * 7);
        ASSERT_EQ(VL_stream_set_smallint(stream, position, &value), 0);
      } else if (type == VL_FLOAT64_TYPE) {
        double value = row * 1.5;
        ASSERT_EQ(VL_stream_set_double(stream, position, &value), 0);
      } else {
        std::string value = "row " + std::to_string(row);
        ASSERT_EQ(VL_stream_set_string(stream, position, value.data()), 0);
      }
    }
    ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
  }
  VL_shape_free(rectangle);
  VL_coordref_free(coordref);
}

// The rows of `table` as "first column:second column" texts, sorted.
std::vector<std::string> read_two_columns(VL_CONNECTION *connection, const char *table,
                                          const Generation &generation)
{
  VL_STREAM *stream = nullptr;
  if (VL_stream_create(connection, &stream) != 0)
    return {"no stream"};
  std::string first = generation.columns[0].column_name;
  std::string second = generation.columns[1].column_name;
  char *names[] = {first.data(), second.data()};
  char *tables[] = {const_cast<char *>(table)};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  std::vector<std::string> rows;
  EXPECT_EQ(VL_stream_query(stream, 2, names, &construct), 0) << connection->error.err_msg1;
  EXPECT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
  while (VL_stream_fetch(stream) == 0) {
    int32_t id = 0;
    char text[64] = "";
    EXPECT_EQ(VL_stream_get_integer(stream, 1, &id), 0);
    if (generation.columns[1].vlm_type == VL_FLOAT64_TYPE) {
      double value = 0;
      EXPECT_EQ(VL_stream_get_double(stream, 2, &value), 0);
      std::snprintf(text, sizeof text, "%.1f", value);
    } else {
      EXPECT_EQ(VL_stream_get_string(stream, 2, text), 0);
    }
    rows.push_back(std::to_string(id) + ":" + text);
  }
  VL_stream_free(stream);
  std::sort(rows.begin(), rows.end());
  return rows;
}

// A table dropped and made again under the same name with other columns
// takes rows in its new columns and reads them back: with and without a
// layer, its spatial column renamed, with another row-id column, made by
// SQL or by the table request, and on a stream that stays open over the
// drop. Nothing the connection or its worker kept of the first table
// is used again.
TEST_F(LayerRequests, ATableDroppedAndMadeAgainTakesRowsInItsNewColumns)
{
  const Generation first = first_generation();
  const Generation second = second_generation();
  const Generation renamed{{column_definition("ID", VL_INT32_TYPE),
                            column_definition("AREA", VL_FLOAT64_TYPE),
                            column_definition("GEOM", VL_INT32_TYPE)}};
  const Generation numbered{{column_definition("ID", VL_INT32_TYPE),
                             column_definition("NAME", VL_STRING_TYPE, 20),
                             column_definition("OBJECTID", VL_INT32_TYPE, 0,
                                               VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM),
                             column_definition("SHAPE", VL_INT32_TYPE)}};
  const Generation renumbered{{column_definition("ID", VL_INT32_TYPE),
                               column_definition("AREA", VL_FLOAT64_TYPE),
                               column_definition("FID", VL_INT32_TYPE, 0,
                                                 VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM),
                               column_definition("SHAPE", VL_INT32_TYPE)}};
  struct Case
  {
    const char *table;
    bool layer;
    const Generation *once;
    const Generation *again;
    bool one_stream;
    bool made_by_sql;
  };
  // table, layer, first and second generation, one stream over the drop,
  // made by SQL
  const Case cases[] = {
      {"E2E_REMADE", true, &first, &second, false, false},
      {"E2E_REMADE_GEOM", true, &first, &renamed, false, false},
      {"E2E_REMADE_OPEN", true, &first, &second, true, false},
      {"E2E_REMADE_IDS", true, &numbered, &renumbered, false, false},
      {"E2E_REMADE_BY_SQL", true, &first, &second, false, true},
      {"E2E_REMADE_PLAIN", false, &first, &second, false, false},
      {"E2E_REMADE_PLAIN_OPEN", false, &first, &second, true, false},
      {"E2E_REMADE_PLAIN_IDS", false, &numbered, &renumbered, false, false},
      {"E2E_REMADE_PLAIN_BY_SQL", false, &first, &second, false, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.table);
    VL_table_delete(connection, c.table);
    VL_STREAM *kept = nullptr;
    ASSERT_EQ(VL_stream_create(connection, &kept), 0);
    for (const Generation *generation : {c.once, c.again}) {
      const auto count = static_cast<int16_t>(generation->columns.size());
      if (c.made_by_sql)
        ASSERT_EQ(stream_test::client_statement(connection, create_statement(c.table, *generation)),
                  0);
      else
        ASSERT_EQ(
            VL_table_create(connection, c.table, count, generation->columns.data(), nullptr), 0)
            << connection->error.err_msg1;
      for (const VL_COLUMN_DEF &column : generation->columns) {
        if (column.row_id_type != VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM)
          continue;
        VL_REGINFO *registration = nullptr;
        ASSERT_EQ(VL_reginfo_create(&registration), 0);
        ASSERT_EQ(VL_registration_get_info(connection, c.table, registration), 0);
        ASSERT_EQ(VL_reginfo_set_rowid_column(registration, column.column_name,
                                              VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM),
                  0);
        ASSERT_EQ(VL_registration_alter(connection, registration), 0)
            << connection->error.err_msg1;
        VL_reginfo_free(registration);
      }
      if (c.layer) {
        VL_LAYERINFO *layer = layer_record(c.table, VL_STORAGE_VLMBINARY);
        ASSERT_EQ(VL_layerinfo_set_spatial_column(layer, c.table,
                                                  generation->columns.back().column_name),
                  0);
        ASSERT_EQ(VL_layer_create(connection, layer, 10, 4), 0) << connection->error.err_msg1;
        VL_layerinfo_free(layer);
      }
      VL_STREAM *stream = kept;
      if (!c.one_stream)
        ASSERT_EQ(VL_stream_create(connection, &stream), 0);
      write_generation(connection, stream, c.table, *generation, c.layer);
      const std::vector<std::string> expected =
          generation == c.once ? std::vector<std::string>{"1:row 1", "2:row 2"}
                               : std::vector<std::string>{"1:1.5", "2:3.0"};
      EXPECT_EQ(read_two_columns(connection, c.table, *generation), expected);
      if (c.one_stream)
        ASSERT_EQ(VL_stream_close(stream, 0), 0) << connection->error.err_msg1;
      else
        VL_stream_free(stream);
      ASSERT_EQ(VL_table_delete(connection, c.table), 0) << connection->error.err_msg1;
    }
    VL_stream_free(kept);
  }
  EXPECT_EQ(connection->link_lost, 0);
}

// Watches the calls of its scope for a statement of the test's login left
// waiting on a lock: past the limit it cancels the wait, so that a call
// that would hang fails instead, and the test fails with who waited on
// whom.
// A query the worker refuses (its stream keeps the spatial constraint of
// the last query) leaves the stream to the next operation: an insert of
// the versioned table in a state finds nothing of that query.
TEST_F(LayerRequests, ARefusedQueryInAStateLeavesTheStreamToTheNextOperation)
{
  const char *table = "E2E_REFUSED_QUERY";
  VL_layer_delete(connection, table, "SHAPE");
  VL_table_delete(connection, table);
  VL_COLUMN_DEF columns[] = {
      column_definition("OBJECTID", VL_INT32_TYPE, 0, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM),
      column_definition("NAME", VL_STRING_TYPE, 20), column_definition("SHAPE", VL_INT32_TYPE)};
  ASSERT_EQ(VL_table_create(connection, table, 3, columns, nullptr), 0) << connection->error.err_msg1;
  VL_REGINFO *registration = nullptr;
  ASSERT_EQ(VL_reginfo_create(&registration), 0);
  ASSERT_EQ(VL_registration_get_info(connection, table, registration), 0);
  ASSERT_EQ(VL_reginfo_set_rowid_column(registration, "OBJECTID",
                                        VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM),
            0);
  ASSERT_EQ(VL_reginfo_set_multiversion(registration, 1), 0);
  ASSERT_EQ(VL_registration_alter(connection, registration), 0) << connection->error.err_msg1;
  VL_reginfo_free(registration);
  VL_LAYERINFO *layer = layer_record(table, VL_STORAGE_VLMBINARY);
  ASSERT_EQ(VL_layer_create(connection, layer, 10, 4), 0) << connection->error.err_msg1;
  VL_COORDREF *coordref = nullptr;
  ASSERT_EQ(VL_coordref_create(&coordref), 0);
  ASSERT_EQ(VL_layerinfo_get_coordref(layer, coordref), 0);
  VL_layerinfo_free(layer);
  VL_STATEINFO *state = nullptr;
  ASSERT_EQ(VL_stateinfo_create(&state), 0);
  ASSERT_EQ(VL_state_create(connection, state, 0, state), 0) << connection->error.err_msg1;
  int32_t state_id = 0;
  ASSERT_EQ(VL_stateinfo_get_id(state, &state_id), 0);
  VL_stateinfo_free(state);

  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  ASSERT_EQ(VL_stream_set_state(stream, state_id, 0, 0), 0);
  VL_SHAPE *window = nullptr;
  ASSERT_EQ(VL_shape_create(coordref, &window), 0);
  const VL_POINT corners[] = {{100, 100}, {400, 100}, {400, 400}, {100, 400}, {100, 100}};
  ASSERT_EQ(VL_shape_generate_polygon(5, 1, nullptr, corners, nullptr, nullptr, window), 0);
  char id[] = "OBJECTID", name_column[] = "NAME", shape[] = "SHAPE";
  char *written[] = {name_column, shape};
  ASSERT_EQ(VL_stream_insert_table(stream, table, 2, written), 0) << connection->error.err_msg1;
  ASSERT_EQ(VL_stream_set_string(stream, 1, "row"), 0);
  ASSERT_EQ(VL_stream_set_shape(stream, 2, window), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
  // The reset takes the state with the other settings: the queries read the
  // base state.
  ASSERT_EQ(VL_stream_close(stream, 1), 0);

  char *read[] = {id, name_column};
  std::string name = table;
  char *tables[] = {name.data()};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  VL_FILTER filter{};
  std::snprintf(filter.table, sizeof filter.table, "%s", table);
  std::snprintf(filter.column, sizeof filter.column, "SHAPE");
  filter.filter_type = VL_SHAPE_FILTER;
  filter.filter.shape = window;
  filter.truth = 1;
  ASSERT_EQ(VL_stream_query(stream, 2, read, &construct), 0) << connection->error.err_msg1;
  ASSERT_EQ(VL_stream_set_spatial_constraints(stream, 2, 0, 1, &filter), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
  VL_ERROR_CODE fetched = 0;
  while ((fetched = VL_stream_fetch(stream)) == 0) {
  }
  // Closed without a reset, the stream keeps the constraint: the worker
  // refuses the same query now.
  ASSERT_EQ(VL_stream_close(stream, 0), 0);
  EXPECT_EQ(VL_stream_query(stream, 2, read, &construct), -66);

  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  ASSERT_EQ(VL_stream_set_state(stream, state_id, 0, 0), 0);
  ASSERT_EQ(VL_stream_insert_table(stream, table, 2, written), 0) << connection->error.err_msg1;
  ASSERT_EQ(VL_stream_set_string(stream, 1, "after"), 0);
  ASSERT_EQ(VL_stream_set_shape(stream, 2, window), 0);
  EXPECT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
  EXPECT_EQ(VL_stream_close(stream, 1), 0);
  EXPECT_EQ(connection->link_lost, 0);
  VL_stream_free(stream);
  VL_shape_free(window);
  VL_coordref_free(coordref);
  EXPECT_EQ(VL_state_close(connection, state_id), 0);
  EXPECT_EQ(VL_state_delete(connection, state_id), 0) << connection->error.err_msg1;
  EXPECT_EQ(VL_layer_delete(connection, table, "SHAPE"), 0) << connection->error.err_msg1;
  EXPECT_EQ(VL_table_delete(connection, table), 0) << connection->error.err_msg1;
}

class LockWaitGuard
{
public:
  explicit LockWaitGuard(std::chrono::seconds limit) : watcher_([this, limit] { watch(limit); })
  {
  }
  ~LockWaitGuard()
  {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    watcher_.join();
    if (!waits_.empty())
      ADD_FAILURE() << "waits on locks cancelled:\n" << waits_;
  }
  LockWaitGuard(const LockWaitGuard &) = delete;
  LockWaitGuard &operator=(const LockWaitGuard &) = delete;

private:
  void watch(std::chrono::seconds limit)
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, limit, [this] { return done_; }))
      return;
    waits_ = cancel_lock_waits();
  }

  static std::string cancel_lock_waits()
  {
    PGconn *pg = PQconnectdb("");
    std::string out;
    if (PQstatus(pg) == CONNECTION_OK) {
      const std::string sql =
          "SELECT w.pid || ' (' || left(w.query, 100) || ') waits on ' || "
          "coalesce((SELECT string_agg(b.pid || ' ' || b.state || ' (' || left(b.query, 100) || "
          "')', '; ') FROM pg_stat_activity b WHERE b.pid = ANY (pg_blocking_pids(w.pid))), '?') "
          "|| CASE WHEN pg_cancel_backend(w.pid) THEN '' ELSE ' (not cancelled)' END "
          "FROM pg_stat_activity w WHERE w.wait_event_type = 'Lock' "
          "AND w.datname = current_database() AND upper(w.usename) = '" DB_TEST_USER "'";
      PGresult *result = PQexec(pg, sql.c_str());
      for (int row = 0; PQresultStatus(result) == PGRES_TUPLES_OK && row < PQntuples(result); ++row)
        out += std::string(PQgetvalue(result, row, 0)) + "\n";
      PQclear(result);
    }
    PQfinish(pg);
    return out.empty() ? "a call ran past the limit without a lock wait\n" : out;
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::string waits_;
  std::thread watcher_;
};

// Two connections of the login, each with its own worker and database
// session.
class TwoConnections : public LayerRequests
{
protected:
  void SetUp() override
  {
    LayerRequests::SetUp();
    other = connect_client(hub);
    ASSERT_NE(other, nullptr);
  }
  void TearDown() override
  {
    if (other != nullptr)
      VL_connection_free(other);
    LayerRequests::TearDown();
  }
  VL_CONNECTION *other = nullptr;
};

// One connection makes a table (with or without a layer), writes rows and
// reads them to their end; the other drops the table and makes it again
// with other columns, at once: a session that has only read holds nothing.
// The first connection's next rows go into the new columns. While the
// first holds rows not committed, the drop is refused at once with the
// database's error and the table stays whole; once committed, the same
// drop goes through.
TEST_F(TwoConnections, ATableDroppedByTheOtherConnectionTakesRowsInItsNewColumns)
{
  const Generation first = first_generation();
  const Generation second = second_generation();
  const std::vector<std::string> first_rows{"1:row 1", "2:row 2"};
  const std::vector<std::string> second_rows{"1:1.5", "2:3.0"};
  struct Case
  {
    const char *table;
    bool layer;
    bool uncommitted; // the first connection holds its rows in a transaction
  };
  const Case cases[] = {{"E2E_SHARED", true, false},
                        {"E2E_SHARED_PLAIN", false, false},
                        {"E2E_SHARED_HELD", true, true},
                        {"E2E_SHARED_PLAIN_HELD", false, true}};
  auto make = [&](VL_CONNECTION *maker, const char *table, const Generation &generation,
                  bool layer) {
    const auto count = static_cast<int16_t>(generation.columns.size());
    ASSERT_EQ(VL_table_create(maker, table, count, generation.columns.data(), nullptr), 0)
        << maker->error.err_msg1;
    if (layer) {
      VL_LAYERINFO *info = layer_record(table, VL_STORAGE_VLMBINARY);
      ASSERT_EQ(VL_layer_create(maker, info, 10, 4), 0) << maker->error.err_msg1;
      VL_layerinfo_free(info);
    }
  };
  auto write = [&](const char *table, const Generation &generation, bool layer) {
    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_stream_create(connection, &stream), 0);
    write_generation(connection, stream, table, generation, layer);
    VL_stream_free(stream);
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.table);
    LockWaitGuard guard(std::chrono::seconds(20));
    VL_table_delete(connection, c.table);
    make(connection, c.table, first, c.layer);
    if (c.uncommitted)
      ASSERT_EQ(VL_connection_start_transaction(connection), 0) << connection->error.err_msg1;
    write(c.table, first, c.layer);
    EXPECT_EQ(read_two_columns(connection, c.table, first), first_rows);

    if (c.uncommitted) {
      const auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(VL_table_delete(other, c.table), -51);
      VL_ERROR refusal{};
      EXPECT_EQ(VL_connection_get_ext_error(other, &refusal), 0);
      EXPECT_EQ(refusal.ext_error, 54) << refusal.err_msg1 << " | " << refusal.err_msg2;
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
      EXPECT_EQ(read_two_columns(other, c.table, first), std::vector<std::string>{});
      ASSERT_EQ(VL_connection_commit_transaction(connection), 0) << connection->error.err_msg1;
      EXPECT_EQ(read_two_columns(other, c.table, first), first_rows);
    }
    ASSERT_EQ(VL_table_delete(other, c.table), 0) << other->error.err_msg1;
    make(other, c.table, second, c.layer);
    write(c.table, second, c.layer);
    EXPECT_EQ(read_two_columns(connection, c.table, second), second_rows);
    EXPECT_EQ(read_two_columns(other, c.table, second), second_rows);
    EXPECT_EQ(VL_table_delete(other, c.table), 0) << other->error.err_msg1;
  }
  EXPECT_EQ(connection->link_lost, 0);
  EXPECT_EQ(other->link_lost, 0);
}

// When a set-up took, runs it with 9.0 as its one column's value.
VL_ERROR_CODE execute_with_value(VL_STREAM *stream, VL_ERROR_CODE status)
{
  if (status != 0)
    return status;
  double value = 9.0;
  EXPECT_EQ(VL_stream_set_double(stream, 1, &value), 0);
  EXPECT_EQ(VL_stream_execute(stream), 0);
  return status;
}

// A connection that made a table and read it keeps its registration; the
// other drops it and makes it again with other columns and another row-id
// column. Each request of the first connection that names a new column at
// once finds it and the new row-id column, and one that names a column the
// table lacks still gets "no such column".
TEST_F(TwoConnections, EveryRequestNamingColumnsFindsTheNewColumnsOfATableTheOtherMadeAgain)
{
  const Generation first{
      {column_definition("OLD_ID", VL_INT32_TYPE, 0, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_USER),
       column_definition("NAME", VL_STRING_TYPE, 20),
       column_definition("SHAPE", VL_INT32_TYPE)}};
  const Generation second{
      {column_definition("ID", VL_INT32_TYPE, 0, VL_REGISTRATION_ROW_ID_COLUMN_TYPE_USER),
       column_definition("AREA", VL_FLOAT64_TYPE), column_definition("SHAPE", VL_INT32_TYPE)}};
  auto make = [&](VL_CONNECTION *maker, const char *table, const Generation &generation) {
    const auto count = static_cast<int16_t>(generation.columns.size());
    ASSERT_EQ(VL_table_create(maker, table, count, generation.columns.data(), nullptr), 0)
        << maker->error.err_msg1;
    VL_REGINFO *registration = nullptr;
    ASSERT_EQ(VL_reginfo_create(&registration), 0);
    ASSERT_EQ(VL_registration_get_info(maker, table, registration), 0);
    ASSERT_EQ(VL_reginfo_set_rowid_column(registration, generation.columns[0].column_name,
                                          VL_REGISTRATION_ROW_ID_COLUMN_TYPE_USER),
              0);
    ASSERT_EQ(VL_registration_alter(maker, registration), 0) << maker->error.err_msg1;
    VL_reginfo_free(registration);
    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_stream_create(maker, &stream), 0);
    write_generation(maker, stream, table, generation, false);
    VL_stream_free(stream);
  };
  // Runs the request on `stream` naming `column` for the row `*row_id`;
  // the status of its set-up, else of its run.
  using Request = VL_ERROR_CODE (*)(VL_STREAM *, const char *, char *, int32_t *);
  struct Case {
    const char *table;
    Request request;
    std::vector<std::string> rows; // the rows after it ran on the new columns
  };
  const std::vector<std::string> written{"1:1.5", "2:3.0"};
  const std::vector<std::string> updated{"1:9.0", "2:3.0"};
  const Case cases[] = {
      {"E2E_KIND_SET_ROW",
       [](VL_STREAM *s, const char *t, char *column, int32_t *row_id) {
         char *names[] = {column};
         return execute_with_value(s, VL_stream_set_row(s, t, *row_id, 1, names));
       },
       updated},
      {"E2E_KIND_UPDATE_ROW",
       [](VL_STREAM *s, const char *t, char *column, int32_t *row_id) {
         char *names[] = {column};
         return execute_with_value(s, VL_stream_update_row(s, t, row_id, 1, names));
       },
       updated},
      {"E2E_KIND_ORDERED",
       [](VL_STREAM *s, const char *t, char *column, int32_t *row_id) {
         char *names[] = {column};
         return execute_with_value(s, VL_stream_update_ordered(s, t, row_id, row_id, 1, 1, names));
       },
       updated},
      {"E2E_KIND_FETCH_ROW",
       [](VL_STREAM *s, const char *t, char *column, int32_t *row_id) {
         char *names[] = {column};
         VL_ERROR_CODE status = VL_stream_fetch_row(s, t, *row_id, 1, names);
         double value = 0;
         if (status == 0 && (status = VL_stream_get_double(s, 1, &value)) == 0)
           EXPECT_EQ(value, 1.5);
         // Read to its end, so that the session holds nothing.
         while (status == 0 && VL_stream_fetch(s) == 0) {
         }
         return status;
       },
       written}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.table);
    const char *table = c.table;
    LockWaitGuard guard(std::chrono::seconds(20));
    VL_table_delete(connection, table);
    make(connection, table, first);
    EXPECT_EQ(read_two_columns(connection, table, first),
              (std::vector<std::string>{"1:row 1", "2:row 2"}));
    ASSERT_EQ(VL_table_delete(other, table), 0) << other->error.err_msg1;
    make(other, table, second);
    int32_t row_id = 1;

    VL_STREAM *stream = nullptr;
    ASSERT_EQ(VL_stream_create(connection, &stream), 0);
    char area[] = "AREA";
    EXPECT_EQ(c.request(stream, table, area, &row_id), 0)
        << connection->error.err_msg1 << " | " << connection->error.err_msg2;
    VL_stream_free(stream);
    ASSERT_EQ(VL_stream_create(connection, &stream), 0);
    char missing[] = "NOPE";
    EXPECT_EQ(c.request(stream, table, missing, &row_id), -38);
    VL_stream_free(stream);
    EXPECT_EQ(read_two_columns(other, table, second), c.rows);
    EXPECT_EQ(VL_table_delete(other, table), 0) << other->error.err_msg1;
  }
  EXPECT_EQ(connection->link_lost, 0);
  EXPECT_EQ(other->link_lost, 0);
}

} // namespace
} // namespace layer_requests_end_to_end_test
