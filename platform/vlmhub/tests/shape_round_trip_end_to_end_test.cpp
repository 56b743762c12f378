// Shapes made with the public shape calls, inserted into a binary layer
// and an SDO_GEOMETRY layer through a stream on the listener and a worker,
// and fetched back: each comes back with the kind, parts and points it was
// sent with, an annotated point with its text and placement in either
// storage, and an SDO row equals the shape's text form as PostGIS reads
// both.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "client_statements.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "superuser_value.h"
#include "vlm_anno_api.h"
#include "vlm_column_values_api.h"
#include "vlm_columninfo_api.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_fetch_api.h"
#include "vlm_filter.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_spatial_index.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_write_api.h"

namespace shape_round_trip_end_to_end_test
{
namespace
{

using namespace hub_test;

constexpr int16_t kSearchWhenPossible = 2;
constexpr int32_t kEnvelopeSearch = 0;

// What a shape holds: its kind, part count and points in order.
struct Outline {
  int32_t kind = -1;
  int32_t parts = -1;
  std::vector<double> coordinates;
  bool operator==(const Outline &) const = default;
};

Outline outline_of(const VL_SHAPE *shape)
{
  Outline o;
  EXPECT_EQ(VL_shape_get_type(shape, &o.kind), 0);
  EXPECT_EQ(VL_shape_get_num_parts(shape, &o.parts, nullptr), 0);
  int32_t count = 0;
  EXPECT_EQ(VL_shape_get_num_points(shape, 0, 0, &count), 0);
  std::vector<VL_POINT> points(static_cast<size_t>(count > 0 ? count : 0));
  std::vector<int32_t> parts(static_cast<size_t>(o.parts > 0 ? o.parts : 1));
  std::vector<int32_t> subparts(points.size() + 1);
  if (count > 0) {
    EXPECT_EQ(VL_shape_get_all_points(shape, VL_DEFAULT_ROTATION, parts.data(), subparts.data(),
                                      points.data(), nullptr, nullptr),
              0);
  }
  for (const VL_POINT &p : points) {
    o.coordinates.push_back(p.x);
    o.coordinates.push_back(p.y);
  }
  return o;
}

std::string as_text(const VL_SHAPE *shape)
{
  int32_t size = 0;
  EXPECT_EQ(VL_shape_get_text_size(shape, &size), 0);
  std::string text(static_cast<size_t>(size > 0 ? size : 1), '\0');
  EXPECT_EQ(VL_shape_as_text(shape, size, text.data()), 0);
  return text.c_str();
}

// The annotation text and placement outline of a shape ("" without one).
std::pair<std::string, Outline> annotation_of(const VL_SHAPE *shape)
{
  if (!VL_shape_has_anno(shape))
    return {};
  VL_ANNO *anno = nullptr;
  EXPECT_EQ(VL_anno_create(&anno), 0);
  EXPECT_EQ(VL_shape_get_anno(shape, anno), 0);
  char text[256] = "";
  EXPECT_EQ(VL_anno_get_text(anno, text), 0);
  VL_SHAPE *placement = nullptr;
  EXPECT_EQ(VL_shape_create(nullptr, &placement), 0);
  EXPECT_EQ(VL_anno_get_placement(anno, placement), 0);
  const Outline outline = outline_of(placement);
  VL_shape_free(placement);
  VL_anno_free(anno);
  return {text, outline};
}

struct Storage {
  const char *name;
  const char *table;
  int32_t kind;
};

class ShapeRoundTrip : public ClientSession, public ::testing::WithParamInterface<Storage>
{
protected:
  void SetUp() override
  {
    ClientSession::SetUp();
    if (HasFatalFailure())
      return;
    // Thousandths of a unit: every coordinate below lies on the grid, and
    // the text form and the stored geometry can be compared exactly.
    ASSERT_EQ(VL_coordref_create(&coordref), 0);
    ASSERT_EQ(VL_coordref_set_xy(coordref, 0, 0, 1000), 0);
    VL_layer_delete(connection, GetParam().table, "SHAPE");
    stream_test::client_statement(connection, std::string("DROP TABLE ") + GetParam().table);
  }
  void TearDown() override
  {
    for (VL_SHAPE *shape : made)
      VL_shape_free(shape);
    VL_coordref_free(coordref);
    ClientSession::TearDown();
  }
  VL_SHAPE *new_shape()
  {
    VL_SHAPE *shape = nullptr;
    EXPECT_EQ(VL_shape_create(coordref, &shape), 0);
    made.push_back(shape);
    return shape;
  }
  void make_layer(const char *table, int32_t storage)
  {
    const bool sdo = storage == VL_STORAGE_EXTERNAL;
    if (sdo) {
      // A registered table: the row-id index of its layer is named by the
      // registration's id.
      VL_COLUMN_DEF id{};
      std::strcpy(id.column_name, "ID");
      id.vlm_type = VL_INT32_TYPE;
      id.row_id_type = VL_REGISTRATION_ROW_ID_COLUMN_TYPE_NONE;
      ASSERT_EQ(VL_table_create(connection, table, 1, &id, nullptr), 0)
          << connection->error.err_msg1;
    } else {
      ASSERT_EQ(stream_test::client_statement(connection, std::string("CREATE TABLE ") + table +
                                                              " (ID INTEGER, SHAPE INTEGER)"),
                0);
    }
    const VL_ENVELOPE extent{0, 0, 1000, 1000};
    VL_LAYERINFO *layer = nullptr;
    ASSERT_EQ(VL_layerinfo_create(coordref, &layer), 0);
    EXPECT_EQ(VL_layerinfo_set_spatial_column(layer, table, "SHAPE"), 0);
    EXPECT_EQ(VL_layerinfo_set_shape_types(layer, VL_LAYER_SHAPE_TYPES), 0);
    EXPECT_EQ(VL_layerinfo_set_anno(layer, 1), 0);
    EXPECT_EQ(VL_layerinfo_set_storage_type(layer, storage), 0);
    if (sdo)
      EXPECT_EQ(VL_layerinfo_set_spatial_index(layer, SPIDX_RTREE, 0, 0, 0), 0);
    else
      EXPECT_EQ(VL_layerinfo_set_grid_sizes(layer, 100, 0, 0), 0);
    EXPECT_EQ(VL_layerinfo_set_envelope(layer, &extent), 0);
    EXPECT_EQ(VL_layer_create(connection, layer, 10, 8), 0) << connection->error.err_msg1;
    VL_layerinfo_free(layer);
  }
  VL_COORDREF *coordref = nullptr;
  std::vector<VL_SHAPE *> made;
};

TEST_P(ShapeRoundTrip, PolygonsWithHolesMultipartLinesAndAnnotatedPointsComeBackWhole)
{
  const Storage &storage = GetParam();
  make_layer(storage.table, storage.kind);
  std::map<int32_t, VL_SHAPE *> sent;
  {
    const std::vector<VL_POINT> ring{{100, 100}, {100, 300}, {300, 300}, {300, 100}, {100, 100},
                                     {150, 150}, {250, 150}, {250, 250}, {150, 250}, {150, 150}};
    const int32_t ring_parts[] = {0, 5};
    sent[1] = new_shape();
    ASSERT_EQ(VL_shape_generate_polygon(10, 2, ring_parts, ring.data(), nullptr, nullptr, sent[1]),
              0);
    const std::vector<VL_POINT> line{{500, 500}, {600, 550}, {700, 500}, {520, 700}, {640, 760}};
    const int32_t line_parts[] = {0, 3};
    sent[2] = new_shape();
    ASSERT_EQ(VL_shape_generate_line(5, 2, line_parts, line.data(), nullptr, nullptr, sent[2]), 0);
    const VL_POINT point{812.5, 47.25};
    sent[3] = new_shape();
    ASSERT_EQ(VL_shape_generate_point(1, &point, nullptr, nullptr, sent[3]), 0);
    // The point's label, placed along a line beside it.
    VL_SHAPE *placement = new_shape();
    const VL_POINT along[] = {{815, 50}, {870, 50}};
    ASSERT_EQ(VL_shape_generate_line(2, 1, nullptr, along, nullptr, nullptr, placement), 0);
    VL_ANNO *anno = nullptr;
    ASSERT_EQ(VL_anno_create(&anno), 0);
    EXPECT_EQ(VL_anno_set_text(anno, "Well 7"), 0);
    EXPECT_EQ(VL_anno_set_placement(anno, placement), 0);
    EXPECT_EQ(VL_shape_set_anno(sent[3], anno), 0);
    VL_anno_free(anno);
  }

  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  char id[] = "ID", shape_column[] = "SHAPE";
  char *columns[] = {id, shape_column};
  ASSERT_EQ(VL_stream_insert_table(stream, storage.table, 2, columns), 0);
  for (auto &[key, shape] : sent) {
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &key), 0);
    ASSERT_EQ(VL_stream_set_shape(stream, 2, shape), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << key << " " << connection->error.err_msg1;
  }
  ASSERT_EQ(VL_stream_close(stream, 1), 0);

  // A shape changed by a condition with a bound key moves its row.
  {
    const VL_POINT moved{640.5, 128.25};
    VL_SHAPE *point = new_shape();
    ASSERT_EQ(VL_shape_generate_point(1, &moved, nullptr, nullptr, point), 0);
    int32_t key = 4;
    ASSERT_EQ(VL_stream_insert_table(stream, storage.table, 2, columns), 0);
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &key), 0);
    ASSERT_EQ(VL_stream_set_shape(stream, 2, sent[3]), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    char *changed[] = {shape_column};
    ASSERT_EQ(VL_stream_update_table(stream, storage.table, 1, changed, "ID = ?"), 0);
    int16_t indicator = VL_IND_VALUE;
    ASSERT_EQ(VL_stream_set_dynamic_bind(stream, 1, VL_INT32_TYPE, 4, &key, &indicator), 0);
    ASSERT_EQ(VL_stream_set_shape(stream, 1, point), 0);
    const VL_ERROR_CODE updated = VL_stream_execute(stream);
    VL_ERROR e{};
    VL_stream_get_ext_error(stream, &e);
    ASSERT_EQ(updated, 0) << e.ext_error << " " << e.err_msg1 << " " << e.err_msg2;
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    sent[4] = point;
  }

  std::string table_name = storage.table;
  char *tables[] = {table_name.data()};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  ASSERT_EQ(VL_stream_query(stream, 2, columns, &construct), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
  VL_SHAPE *got = new_shape();
  std::map<int32_t, Outline> fetched;
  std::map<int32_t, std::pair<std::string, Outline>> labels;
  VL_ERROR_CODE status = 0;
  while ((status = VL_stream_fetch(stream)) == 0) {
    int32_t key = 0;
    ASSERT_EQ(VL_stream_get_integer(stream, 1, &key), 0);
    ASSERT_EQ(VL_stream_get_shape(stream, 2, got), 0);
    fetched[key] = outline_of(got);
    labels[key] = annotation_of(got);
  }
  EXPECT_EQ(status, -4);

  // The shape column alone brings the same shapes with their labels.
  {
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    char *shape_only[] = {shape_column};
    ASSERT_EQ(VL_stream_query(stream, 1, shape_only, &construct), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
    std::vector<std::pair<Outline, std::pair<std::string, Outline>>> expected, alone;
    for (auto &[key, outline] : fetched)
      expected.emplace_back(outline, labels[key]);
    while ((status = VL_stream_fetch(stream)) == 0) {
      ASSERT_EQ(VL_stream_get_shape(stream, 1, got), 0);
      alone.emplace_back(outline_of(got), annotation_of(got));
    }
    EXPECT_EQ(status, -4) << connection->error.err_msg1;
    ASSERT_EQ(alone.size(), expected.size());
    for (const auto &each : alone) {
      const auto match = std::find(expected.begin(), expected.end(), each);
      ASSERT_NE(match, expected.end()) << "a shape the query of both columns did not bring";
      expected.erase(match);
    }
  }

  // A spatial search over the labelled point finds it with its label.
  {
    ASSERT_EQ(VL_stream_close(stream, 1), 0);
    ASSERT_EQ(VL_stream_query(stream, 2, columns, &construct), 0);
    VL_SHAPE *window = new_shape();
    const VL_POINT corners[] = {{800, 40}, {830, 40}, {830, 60}, {800, 60}, {800, 40}};
    ASSERT_EQ(VL_shape_generate_polygon(5, 1, nullptr, corners, nullptr, nullptr, window), 0);
    VL_FILTER filter{};
    std::snprintf(filter.table, sizeof filter.table, "%s", storage.table);
    std::snprintf(filter.column, sizeof filter.column, "SHAPE");
    filter.filter_type = VL_SHAPE_FILTER;
    filter.filter.shape = window;
    filter.method = kEnvelopeSearch;
    filter.truth = 1;
    ASSERT_EQ(VL_stream_set_spatial_constraints(stream, kSearchWhenPossible, 0, 1, &filter), 0)
        << connection->error.err_msg1;
    ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
    std::vector<int32_t> found;
    while ((status = VL_stream_fetch(stream)) == 0) {
      int32_t key = 0;
      ASSERT_EQ(VL_stream_get_integer(stream, 1, &key), 0);
      ASSERT_EQ(VL_stream_get_shape(stream, 2, got), 0);
      found.push_back(key);
      EXPECT_EQ(annotation_of(got), labels[3]);
    }
    EXPECT_EQ(status, -4) << connection->error.err_msg1;
    EXPECT_EQ(found, std::vector<int32_t>{3});
  }
  VL_stream_free(stream);

  const bool sdo = storage.kind == VL_STORAGE_EXTERNAL;
  ASSERT_EQ(fetched.size(), sent.size());
  for (auto &[key, shape] : sent) {
    SCOPED_TRACE(key);
    Outline expected = outline_of(shape);
    EXPECT_GT(expected.coordinates.size(), 0u);
    // An SDO geometry does not tell a line from a simple line.
    if (sdo && (expected.kind & 0xFF) == GK_SHAPE_LINE &&
        (fetched[key].kind & 0xFF) == GK_SHAPE_SIMPLE_LINE)
      expected.kind = (expected.kind & ~0xFF) | GK_SHAPE_SIMPLE_LINE;
    EXPECT_EQ(fetched[key], expected);
  }
  EXPECT_EQ(fetched[2].parts, 2);
  // The label's placement and text come back with the point, from the
  // feature table or from an SDO layer's companion columns; a shape
  // without a label has no text.
  EXPECT_EQ(labels[3].second.coordinates, (std::vector<double>{815, 50, 870, 50}));
  EXPECT_EQ(labels[3].first, "Well 7");
  EXPECT_EQ(labels[1].first, "");

  if (sdo) {
    // The stored geometry and the client's text form are the same shape.
    const std::string table = std::string(DB_TEST_USER) + "." + storage.table;
    for (auto &[key, shape] : sent) {
      const std::string text = as_text(shape);
      EXPECT_EQ(superuser_value("SELECT postgis.ST_Equals(mdsys.sdo_postgis(shape), "
                                "postgis.ST_GeomFromText('" +
                                text + "')) FROM " + table + " WHERE id = " + std::to_string(key)),
                "t")
          << key << " " << text << " | "
          << superuser_value("SELECT postgis.ST_AsText(mdsys.sdo_postgis(shape)) FROM " + table +
                             " WHERE id = " + std::to_string(key));
    }
  }
  EXPECT_EQ(VL_layer_delete(connection, storage.table, "SHAPE"), 0) << connection->error.err_msg1;
  EXPECT_EQ(connection->link_lost, 0);
  EXPECT_EQ(VL_table_delete(connection, storage.table), 0) << connection->error.err_msg1;
}

INSTANTIATE_TEST_SUITE_P(Storages, ShapeRoundTrip,
                         ::testing::Values(Storage{"Binary", "E2E_SHAPES", VL_STORAGE_VLMBINARY},
                                           Storage{"Sdo", "E2E_SDO_SHAPES", VL_STORAGE_EXTERNAL}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace shape_round_trip_end_to_end_test
