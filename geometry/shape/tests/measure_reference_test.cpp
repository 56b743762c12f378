// Measures, label points, convex hulls, distances and buffers against values
// computed outside the project (reference/measure_cases.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "gk_coordref.h"
#include "gk_edit.h"
#include "gk_generate.h"
#include "gk_measures.h"
#include "gk_relate.h"
#include "ops/relation.h"
#include "reference/measure_cases.h"
#include "reference/reference_shapes.h"

namespace measure_reference_test
{

namespace
{

using Matrix = std::array<int32_t, 9>;

bool is_area(const GkShape *s)
{
  return (s->kind & 0xffu) == GK_SHAPE_AREA;
}

TEST(MeasureReference, MeasuresAndHullsMatchTheReference)
{
  const auto c = micro_grid();
  for (const MeasureCase &k : kMeasureCases) {
    SCOPED_TRACE(k.name);
    ShapePtr s = read_text(c.get(), k.shape);
    EXPECT_NEAR(area_of(s.get()), k.area, 1e-9 * std::max(1.0, k.area));
    double length = 0;
    ASSERT_EQ(GkShapeGetLength(s.get(), 0, &length), GK_SUCCESS);
    EXPECT_NEAR(length, k.length, 1e-9 * std::max(1.0, k.length));
    VL_ENVELOPE e{};
    ASSERT_EQ(GkShapeGetExtent(s.get(), 0, &e), GK_SUCCESS);
    EXPECT_EQ((std::array<double, 4>{e.minx, e.miny, e.maxx, e.maxy}),
              (std::array<double, 4>{k.envelope[0], k.envelope[1], k.envelope[2], k.envelope[3]}));

    // Points in a row have no hull area: the hull does not verify. Points
    // of the envelope stay hull vertices even between two others.
    ShapePtr hull = new_shape(c.get());
    const GK_ERROR_CODE rc = GkShapeGenerateConvexHull(s.get(), hull.get());
    if (k.hullVertices == 0) {
      EXPECT_NE(rc, GK_SUCCESS);
      EXPECT_EQ(hull->kind, GK_SHAPE_NIL);
    } else {
      ASSERT_EQ(rc, GK_SUCCESS);
      ASSERT_TRUE(is_area(hull.get()));
      EXPECT_NEAR(area_of(hull.get()), k.hullArea, 1e-9 * std::max(1.0, k.hullArea));
      EXPECT_GE(hull->numPoints - 1, k.hullVertices) << text_of(hull.get());
      Matrix m{};
      uint32_t word = 0;
      ASSERT_EQ(GkShapeFindRelation(s.get(), hull.get(), m.data(), &word), GK_SUCCESS);
      EXPECT_EQ(m[GK_CELL_IE], -1) << "the hull covers the shape";
      EXPECT_EQ(m[GK_CELL_BE], -1) << "the hull covers the shape";
    }

    if (!is_area(s.get()))
      continue;
    VL_POINT label{};
    ASSERT_EQ(GkShapeGenerateLabelPoint(s.get(), &label), GK_SUCCESS);
    ShapePtr point = new_shape(c.get());
    ASSERT_EQ(GkShapeGeneratePoint(1, &label, nullptr, nullptr, point.get()), GK_SUCCESS);
    EXPECT_EQ(GkShapeIsContaining(s.get(), point.get()), 1)
        << "label point " << label.x << " " << label.y << " lies inside";
  }
}

TEST(MeasureReference, DistancesMatchInBothOrders)
{
  const auto c = micro_grid();
  for (const DistanceCase &k : kDistanceCases) {
    for (const bool swapped : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (swapped ? " (b, a)" : " (a, b)"));
      ShapePtr a = read_text(c.get(), swapped ? k.b : k.a);
      ShapePtr b = read_text(c.get(), swapped ? k.a : k.b);
      double filled = -1, rings = -1;
      ASSERT_EQ(GkShapeCalculateDistance(a.get(), b.get(), &filled, 1), GK_SUCCESS);
      ASSERT_EQ(GkShapeCalculateDistance(a.get(), b.get(), &rings, 0), GK_SUCCESS);
      EXPECT_NEAR(filled, k.filled, 1e-6) << "areas filled";
      EXPECT_NEAR(rings, k.rings, 1e-6) << "areas as rings";
    }
  }
}

TEST(MeasureReference, BufferAreasMatchWithinTheArcTolerance)
{
  const auto c = micro_grid();
  for (const BufferCase &k : kBufferCases) {
    SCOPED_TRACE(k.name);
    ShapePtr s = read_text(c.get(), k.shape);
    ShapePtr b = new_shape(c.get());
    ASSERT_EQ(GkShapeGenerateBuffer(s.get(), k.distance, 100000, b.get()), GK_SUCCESS);
    EXPECT_NEAR(area_of(b.get()), k.area, k.tolerance);
    expect_sound(c.get(), b.get(), "buffer");
    int32_t parts = 0, rings = 0;
    if (b->kind != GK_SHAPE_NIL)
      ASSERT_EQ(GkShapeGetNumParts(b.get(), &parts, &rings), GK_SUCCESS);
    EXPECT_EQ(parts, k.parts);
    EXPECT_EQ(rings, k.rings) << text_of(b.get());
  }
}

// A thinned shape keeps its rings and paths, and every point of the source
// lies within the tolerance of it.
TEST(MeasureReference, FilteredShapesStayWithinTheTolerance)
{
  const auto c = micro_grid();
  for (const FilterCase &k : kFilterCases) {
    SCOPED_TRACE(k.name);
    ShapePtr s = read_text(c.get(), k.shape);
    ShapePtr f = new_shape(c.get());
    // The tolerance is in system units: 1e6 to the plane unit here.
    ASSERT_EQ(GkShapeFilterCoordinates(s.get(), k.tolerance * 1e6, f.get()), GK_SUCCESS);
    expect_sound(c.get(), f.get(), "filtered");
    int32_t parts = 0, rings = 0;
    ASSERT_EQ(GkShapeGetNumParts(f.get(), &parts, &rings), GK_SUCCESS);
    EXPECT_EQ(is_area(f.get()) ? rings : parts, k.rings);

    int32_t n = 0;
    ASSERT_EQ(GkShapeGetNumPoints(s.get(), 0, 0, &n), GK_SUCCESS);
    std::vector<VL_POINT> points(static_cast<size_t>(n));
    ASSERT_EQ(GkShapeGetAllPoints(s.get(), 0, nullptr, nullptr, points.data(), nullptr, nullptr),
              GK_SUCCESS);
    for (const VL_POINT &p : points) {
      ShapePtr point = new_shape(c.get());
      ASSERT_EQ(GkShapeGeneratePoint(1, &p, nullptr, nullptr, point.get()), GK_SUCCESS);
      double d = -1;
      ASSERT_EQ(GkShapeCalculateDistance(f.get(), point.get(), &d, 0), GK_SUCCESS);
      EXPECT_LE(d, k.tolerance + 1e-6) << "source point " << p.x << " " << p.y;
    }
  }
}

std::vector<VL_POINT> plane_points(const GkShape *s)
{
  int32_t n = 0;
  EXPECT_EQ(GkShapeGetNumPoints(s, 0, 0, &n), GK_SUCCESS);
  std::vector<VL_POINT> points(static_cast<size_t>(n));
  EXPECT_EQ(GkShapeGetAllPoints(s, 1, nullptr, nullptr, points.data(), nullptr, nullptr),
            GK_SUCCESS);
  return points;
}

// A grid of 1e-6 for x, y and measures.
CoordRefPtr measured_grid()
{
  CoordRefPtr c = micro_grid();
  EXPECT_EQ(GkCoordRefSetM(c.get(), -1000, 1e6), GK_SUCCESS);
  return c;
}

// Measures that grow with the length walked: the point at a measure and the
// piece between two are where the other library's interpolation by length
// puts them (the measures in the text are rounded to the grid).
TEST(MeasureReference, PointsAlongAndPiecesBetweenMeasures)
{
  const auto c = measured_grid();
  for (const AlongCase &k : kAlongCases) {
    SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(k.measure));
    ShapePtr s = read_text(c.get(), k.shape);
    int32_t count = 0;
    GkShape **list = nullptr;
    ASSERT_EQ(GkShapeFindAlong(s.get(), k.measure, &count, &list), GK_SUCCESS);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0]->kind, GK_SHAPE_POINT);
    const std::vector<VL_POINT> p = plane_points(list[0]);
    GkShapeFreeArray(count, list);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].x, k.x, 2e-6);
    EXPECT_NEAR(p[0].y, k.y, 2e-6);
  }
  for (const BetweenCase &k : kBetweenCases) {
    SCOPED_TRACE(std::string(k.name) + " from " + std::to_string(k.from) + " to " +
                 std::to_string(k.to));
    ShapePtr s = read_text(c.get(), k.shape);
    int32_t count = 0;
    GkShape **list = nullptr;
    ASSERT_EQ(GkShapeFindBetween(s.get(), k.from, k.to, &count, &list), GK_SUCCESS);
    ASSERT_EQ(count, 1);
    double length = 0;
    EXPECT_EQ(GkShapeGetLength(list[0], 0, &length), GK_SUCCESS);
    const std::vector<VL_POINT> p = plane_points(list[0]);
    GkShapeFreeArray(count, list);
    EXPECT_NEAR(length, k.length, 4e-6);
    ASSERT_GE(p.size(), 2u);
    EXPECT_NEAR(p.front().x, k.start[0], 2e-6);
    EXPECT_NEAR(p.front().y, k.start[1], 2e-6);
    EXPECT_NEAR(p.back().x, k.end[0], 2e-6);
    EXPECT_NEAR(p.back().y, k.end[1], 2e-6);
  }
}

} // namespace

} // namespace measure_reference_test
