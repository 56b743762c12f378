// Versioned feature layers through the public calls: a table with a layer
// of areas and points in one storage kind, made multiversioned with a
// system row-id column, states made under it, rows written one at a time
// under a state and read back under a state.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "hub_session.h"
#include "vlm_column_values_api.h"
#include "vlm_columninfo_api.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_database_api.h"
#include "vlm_filter.h"
#include "vlm_fetch_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_registration_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_spatial_index.h"
#include "vlm_state_api.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_write_api.h"

namespace versioned_layers
{

// A storage kind a versioned layer can have.
struct Storage {
  const char *name;
  int32_t kind;
};

inline bool in_sql_type(int32_t kind)
{
  return kind == VL_STORAGE_EXTERNAL;
}

inline std::string error_of(VL_CONNECTION *connection)
{
  VL_ERROR e{};
  VL_connection_get_ext_error(connection, &e);
  return std::to_string(e.vlm_error) + "/" + std::to_string(e.ext_error) + " " + e.err_msg1 +
         " " + e.err_msg2;
}

inline std::string error_of(VL_STREAM *stream)
{
  VL_ERROR e{};
  VL_stream_get_ext_error(stream, &e);
  return std::to_string(e.vlm_error) + "/" + std::to_string(e.ext_error) + " " + e.err_msg1 +
         " " + e.err_msg2;
}

// Every layer's coordinate reference: (0, 0) to (10000, 10000) in
// thousandths of a unit.
inline VL_COORDREF *layer_coordref()
{
  VL_COORDREF *coordref = nullptr;
  EXPECT_EQ(VL_coordref_create(&coordref), 0);
  EXPECT_EQ(VL_coordref_set_xy(coordref, 0, 0, 1000), 0);
  return coordref;
}

inline VL_COLUMN_DEF column(const char *name, int32_t type, int32_t size = 0)
{
  VL_COLUMN_DEF definition{};
  std::snprintf(definition.column_name, sizeof definition.column_name, "%s", name);
  definition.vlm_type = type;
  definition.size = size;
  definition.nulls_allowed = 1;
  definition.row_id_type = VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE;
  return definition;
}

// The table: E2E_ID, NAME and, for a layer in a feature table, SHAPE.
inline void make_table(VL_CONNECTION *connection, const char *table, int32_t storage)
{
  std::vector<VL_COLUMN_DEF> columns = {column("E2E_ID", VL_INT32_TYPE, 10),
                                        column("NAME", VL_STRING_TYPE, 20)};
  if (!in_sql_type(storage))
    columns.push_back(column("SHAPE", VL_INT32_TYPE, 10));
  ASSERT_EQ(VL_table_create(connection, table, static_cast<int16_t>(columns.size()),
                            columns.data(), nullptr),
            0)
      << error_of(connection);
}

// A layer of areas and points on the table's SHAPE in the storage kind,
// grid cells of 500.
inline void make_layer(VL_CONNECTION *connection, const char *table, int32_t storage,
                       const VL_COORDREF *coordref)
{
  const VL_ENVELOPE extent{0, 0, 10000, 10000};
  VL_LAYERINFO *layer = nullptr;
  ASSERT_EQ(VL_layerinfo_create(coordref, &layer), 0);
  EXPECT_EQ(VL_layerinfo_set_spatial_column(layer, table, "SHAPE"), 0);
  EXPECT_EQ(VL_layerinfo_set_shape_types(layer, 0x13), 0);
  EXPECT_EQ(VL_layerinfo_set_storage_type(layer, storage), 0);
  if (in_sql_type(storage))
    EXPECT_EQ(VL_layerinfo_set_spatial_index(layer, SPIDX_RTREE, 0, 0, 0), 0);
  else
    EXPECT_EQ(VL_layerinfo_set_grid_sizes(layer, 500, 0, 0), 0);
  EXPECT_EQ(VL_layerinfo_set_envelope(layer, &extent), 0);
  const VL_ERROR_CODE created = VL_layer_create(connection, layer, 10, 8);
  VL_layerinfo_free(layer);
  ASSERT_EQ(created, 0) << error_of(connection);
}

inline void make_layer_table(VL_CONNECTION *connection, const char *table, int32_t storage,
                             const VL_COORDREF *coordref)
{
  ASSERT_NO_FATAL_FAILURE(make_table(connection, table, storage));
  ASSERT_NO_FATAL_FAILURE(make_layer(connection, table, storage, coordref));
}

// One registration change: a system row-id column OBJECTID, and
// versioning on when asked.
inline VL_ERROR_CODE register_rowids(VL_CONNECTION *connection, const char *table,
                                     bool multiversion)
{
  VL_REGINFO *registration = nullptr;
  VL_ERROR_CODE status = VL_reginfo_create(&registration);
  if (status == 0)
    status = VL_registration_get_info(connection, table, registration);
  if (status == 0)
    status = VL_reginfo_set_rowid_column(registration, "OBJECTID",
                                         VL_REGISTRATION_ROW_ID_COLUMN_TYPE_VLM);
  if (status == 0 && multiversion)
    status = VL_reginfo_set_multiversion(registration, 1);
  if (status == 0)
    status = VL_registration_alter(connection, registration);
  VL_reginfo_free(registration);
  return status;
}

// A new child of `parent` (closed first when open), open; -1 on failure.
inline int32_t new_state(VL_CONNECTION *connection, int32_t parent)
{
  if (parent != 0)
    EXPECT_EQ(VL_state_close(connection, parent), 0) << error_of(connection);
  VL_STATEINFO *state = nullptr;
  EXPECT_EQ(VL_stateinfo_create(&state), 0);
  int32_t id = -1;
  const VL_ERROR_CODE created = VL_state_create(connection, state, parent, state);
  EXPECT_EQ(created, 0) << error_of(connection);
  if (created == 0)
    EXPECT_EQ(VL_stateinfo_get_id(state, &id), 0);
  VL_stateinfo_free(state);
  return id;
}

// A polygon or point shape of the coordinate reference.
inline VL_SHAPE *square(const VL_COORDREF *coordref, double x, double y, double side)
{
  VL_SHAPE *shape = nullptr;
  EXPECT_EQ(VL_shape_create(coordref, &shape), 0);
  const VL_POINT ring[] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
  EXPECT_EQ(VL_shape_generate_polygon(5, 1, nullptr, ring, nullptr, nullptr, shape), 0);
  return shape;
}

inline VL_SHAPE *point(const VL_COORDREF *coordref, double x, double y)
{
  VL_SHAPE *shape = nullptr;
  EXPECT_EQ(VL_shape_create(coordref, &shape), 0);
  const VL_POINT at{x, y};
  EXPECT_EQ(VL_shape_generate_point(1, &at, nullptr, nullptr, shape), 0);
  return shape;
}

// The stream, closed, reads or writes in the state from now on.
inline void in_state(VL_STREAM *stream, int32_t state)
{
  ASSERT_EQ(VL_stream_close(stream, 1), 0);
  ASSERT_EQ(VL_stream_set_state(stream, state, 0, 0), 0) << error_of(stream);
}

// A window: the lower and upper corners.
struct Window {
  double minx, miny, maxx, maxy;
};

// The E2E_IDs an envelope search of the window answers in the state, the
// query selecting E2E_ID and, when asked, SHAPE. The stream is closed
// first.
inline std::set<int32_t> window_ids(VL_STREAM *stream, const std::string &table,
                                    const VL_COORDREF *coordref, int32_t state,
                                    const Window &window, bool with_shape)
{
  constexpr int16_t kSearchWhenPossible = 2;
  constexpr int32_t kEnvelopeSearch = 0;
  std::set<int32_t> ids;
  EXPECT_EQ(VL_stream_close(stream, 1), 0);
  EXPECT_EQ(VL_stream_set_state(stream, state, 0, 0), 0) << error_of(stream);
  char id[] = "E2E_ID", shape_column[] = "SHAPE";
  char *columns[] = {id, shape_column};
  std::string table_name = table;
  char *tables[] = {table_name.data()};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  VL_SHAPE *filter_shape = nullptr;
  EXPECT_EQ(VL_shape_create(coordref, &filter_shape), 0);
  const VL_ENVELOPE bounds{window.minx, window.miny, window.maxx, window.maxy};
  EXPECT_EQ(VL_shape_generate_rectangle(&bounds, filter_shape), 0);
  VL_FILTER filter{};
  std::snprintf(filter.table, sizeof filter.table, "%s", table.c_str());
  std::snprintf(filter.column, sizeof filter.column, "SHAPE");
  filter.filter_type = VL_SHAPE_FILTER;
  filter.filter.shape = filter_shape;
  filter.method = kEnvelopeSearch;
  filter.truth = 1;
  EXPECT_EQ(VL_stream_query(stream, with_shape ? 2 : 1, columns, &construct), 0)
      << error_of(stream);
  EXPECT_EQ(VL_stream_set_spatial_constraints(stream, kSearchWhenPossible, 0, 1, &filter), 0)
      << error_of(stream);
  EXPECT_EQ(VL_stream_execute(stream), 0) << error_of(stream);
  VL_ERROR_CODE status = 0;
  while ((status = VL_stream_fetch(stream)) == 0) {
    int32_t key = 0;
    EXPECT_EQ(VL_stream_get_integer(stream, 1, &key), 0) << error_of(stream);
    ids.insert(key);
  }
  EXPECT_EQ(status, -4) << error_of(stream);
  VL_shape_free(filter_shape);
  return ids;
}

// A connection of the test's login with a stream and the layers'
// coordinate reference.
class LayerSession : public hub_test::ClientSession
{
protected:
  void SetUp() override
  {
    ClientSession::SetUp();
    if (HasFatalFailure())
      return;
    coordref = layer_coordref();
    ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  }
  void TearDown() override
  {
    if (stream)
      VL_stream_free(stream);
    VL_coordref_free(coordref);
    ClientSession::TearDown();
  }
  VL_COORDREF *coordref = nullptr;
  VL_STREAM *stream = nullptr;
};

} // namespace versioned_layers
