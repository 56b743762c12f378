// What the shape, annotation and form tests share: a listed connection
// record (the shape operations need one in the process), and shapes made
// through the public calls.
#pragma once

#include "vlm_connection.h"
#include "vlm_coordref_api.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace shape_fixtures
{

class WithConnection : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(VLS_connection_make(VLS_connection_check_word(7, &connection_), 7, &connection_), 0);
  }
  void TearDown() override
  {
    VLS_connection_list_remove(connection_);
    VLS_connection_destroy(connection_);
  }
  VL_CONNECTION *connection_ = nullptr;
};

struct ShapeFree {
  void operator()(VL_SHAPE *shape) const
  {
    VL_shape_free(shape);
  }
};
using Shape = std::unique_ptr<VL_SHAPE, ShapeFree>;

// A nil shape on a reference of `units` per plane unit (a default one for 0).
inline Shape nil_shape(double units = 0)
{
  VL_COORDREF *coordref = nullptr;
  if (units > 0) {
    EXPECT_EQ(VL_coordref_create(&coordref), 0);
    EXPECT_EQ(VL_coordref_set_xy(coordref, 0, 0, units), 0);
  }
  VL_SHAPE *shape = nullptr;
  EXPECT_EQ(VL_shape_create(coordref, &shape), 0);
  VL_coordref_free(coordref);
  return Shape(shape);
}

// A 10 x 10 square with a 2 x 2 hole in its middle.
inline Shape square_with_hole(double units = 1000)
{
  Shape shape = nil_shape(units);
  const std::vector<VL_POINT> points{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0},
                                     {4, 4}, {6, 4},  {6, 6},   {4, 6},  {4, 4}};
  const int32_t offsets[] = {0, 5};
  EXPECT_EQ(VL_shape_generate_polygon(static_cast<int32_t>(points.size()), 2, offsets,
                                      points.data(), nullptr, nullptr, shape.get()),
            0);
  return shape;
}

// A point at (x, y).
inline Shape point_at(double x, double y, double units = 1000)
{
  Shape shape = nil_shape(units);
  const VL_POINT point{x, y};
  EXPECT_EQ(VL_shape_generate_point(1, &point, nullptr, nullptr, shape.get()), 0);
  return shape;
}

// The kind, part and point counts and the points of a shape.
struct Outline {
  int32_t kind = -1;
  int32_t parts = -1;
  int32_t subparts = -1;
  std::vector<VL_POINT> points;
};

inline Outline outline_of(VL_SHAPE *shape)
{
  Outline o;
  EXPECT_EQ(VL_shape_get_type(shape, &o.kind), 0);
  EXPECT_EQ(VL_shape_get_num_parts(shape, &o.parts, &o.subparts), 0);
  int32_t count = 0;
  EXPECT_EQ(VL_shape_get_num_points(shape, 0, 0, &count), 0);
  o.points.resize(static_cast<size_t>(count));
  std::vector<int32_t> part_offsets(static_cast<size_t>(o.parts) + 1);
  std::vector<int32_t> subpart_offsets(static_cast<size_t>(o.subparts) + 1);
  EXPECT_EQ(VL_shape_get_all_points(shape, VL_DEFAULT_ROTATION, part_offsets.data(),
                                    subpart_offsets.data(), o.points.data(), nullptr, nullptr),
            0);
  return o;
}

inline void expect_same_outline(const Outline &a, const Outline &b)
{
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.parts, b.parts);
  EXPECT_EQ(a.subparts, b.subparts);
  ASSERT_EQ(a.points.size(), b.points.size());
  for (size_t i = 0; i < a.points.size(); ++i) {
    EXPECT_NEAR(a.points[i].x, b.points[i].x, 1e-9) << i;
    EXPECT_NEAR(a.points[i].y, b.points[i].y, 1e-9) << i;
  }
}

} // namespace shape_fixtures
