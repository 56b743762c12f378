// Shapes made with the public shape calls, inserted into a binary layer
// through a stream on the listener and a worker, and fetched back: each
// comes back with the kind, parts and points it was sent with.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client_statements.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "vlm_column_values_api.h"
#include "vlm_connection_api.h"
#include "vlm_coordref_api.h"
#include "vlm_fetch_api.h"
#include "vlm_layer_api.h"
#include "vlm_layerinfo_api.h"
#include "vlm_query_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"
#include "vlm_stream_api.h"
#include "vlm_write_api.h"

namespace shape_round_trip_end_to_end_test
{
namespace
{

using namespace hub_test;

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

class ShapeRoundTrip : public ClientSession
{
protected:
  void SetUp() override
  {
    ClientSession::SetUp();
    if (HasFatalFailure())
      return;
    const VL_ENVELOPE extent{0, 0, 1000, 1000};
    ASSERT_EQ(VL_coordref_create(&coordref), 0);
    ASSERT_EQ(VL_coordref_set_xy_by_envelope(coordref, &extent), 0);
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
  void make_layer(const char *table)
  {
    ASSERT_EQ(stream_test::client_statement(connection, std::string("CREATE TABLE ") + table +
                                                            " (ID INTEGER, SHAPE INTEGER)"),
              0);
    const VL_ENVELOPE extent{0, 0, 1000, 1000};
    VL_LAYERINFO *layer = nullptr;
    ASSERT_EQ(VL_layerinfo_create(coordref, &layer), 0);
    EXPECT_EQ(VL_layerinfo_set_spatial_column(layer, table, "SHAPE"), 0);
    EXPECT_EQ(VL_layerinfo_set_shape_types(layer, VL_LAYER_SHAPE_TYPES), 0);
    EXPECT_EQ(VL_layerinfo_set_storage_type(layer, VL_STORAGE_VLMBINARY), 0);
    EXPECT_EQ(VL_layerinfo_set_grid_sizes(layer, 100, 0, 0), 0);
    EXPECT_EQ(VL_layerinfo_set_envelope(layer, &extent), 0);
    EXPECT_EQ(VL_layer_create(connection, layer, 10, 8), 0) << connection->error.err_msg1;
    VL_layerinfo_free(layer);
  }
  VL_COORDREF *coordref = nullptr;
  std::vector<VL_SHAPE *> made;
};

TEST_F(ShapeRoundTrip, PolygonsWithHolesMultipartLinesAndPointsComeBackWhole)
{
  make_layer("E2E_SHAPES");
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
  }

  VL_STREAM *stream = nullptr;
  ASSERT_EQ(VL_stream_create(connection, &stream), 0);
  char id[] = "ID", shape_column[] = "SHAPE";
  char *columns[] = {id, shape_column};
  ASSERT_EQ(VL_stream_insert_table(stream, "E2E_SHAPES", 2, columns), 0);
  for (auto &[key, shape] : sent) {
    ASSERT_EQ(VL_stream_set_integer(stream, 1, &key), 0);
    ASSERT_EQ(VL_stream_set_shape(stream, 2, shape), 0);
    ASSERT_EQ(VL_stream_execute(stream), 0) << key << " " << connection->error.err_msg1;
  }
  ASSERT_EQ(VL_stream_close(stream, 1), 0);

  char table[] = "E2E_SHAPES";
  char *tables[] = {table};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  ASSERT_EQ(VL_stream_query(stream, 2, columns, &construct), 0);
  ASSERT_EQ(VL_stream_execute(stream), 0) << connection->error.err_msg1;
  VL_SHAPE *got = new_shape();
  std::map<int32_t, Outline> fetched;
  VL_ERROR_CODE status = 0;
  while ((status = VL_stream_fetch(stream)) == 0) {
    int32_t key = 0;
    ASSERT_EQ(VL_stream_get_integer(stream, 1, &key), 0);
    ASSERT_EQ(VL_stream_get_shape(stream, 2, got), 0);
    fetched[key] = outline_of(got);
  }
  EXPECT_EQ(status, -4);
  VL_stream_free(stream);

  ASSERT_EQ(fetched.size(), sent.size());
  for (auto &[key, shape] : sent) {
    SCOPED_TRACE(key);
    const Outline expected = outline_of(shape);
    EXPECT_GT(expected.coordinates.size(), 0u);
    EXPECT_EQ(fetched[key], expected);
  }
  EXPECT_EQ(fetched[2].parts, 2);
  EXPECT_EQ(connection->link_lost, 0);
}

} // namespace
} // namespace shape_round_trip_end_to_end_test
