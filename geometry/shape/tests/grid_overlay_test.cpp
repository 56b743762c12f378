// Set operations on a grid of one plane unit, where crossings round to the
// grid, against areas computed outside the project (reference/grid_cases.h).
// Rounding moves no boundary by more than a unit, so an area may differ
// from the exact one by at most the length of the boundaries involved.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gk_generate.h"
#include "gk_relate.h"
#include "reference/grid_cases.h"
#include "reference/reference_shapes.h"

namespace grid_overlay_test
{

namespace
{

CoordRefPtr unit_grid(double origin)
{
  VL_COORDREF *c = nullptr;
  EXPECT_EQ(GkCoordRefCreate(&c), GK_SUCCESS);
  EXPECT_EQ(GkCoordRefSetXY(c, origin, origin, 1), GK_SUCCESS);
  return CoordRefPtr(c);
}

double length_of(GkShape *s)
{
  double l = 0;
  EXPECT_EQ(GkShapeGetLength(s, 0, &l), GK_SUCCESS);
  return l;
}

TEST(GridOverlay, ThinTrianglesKeepTheirAreasInBothOrders)
{
  const auto c = unit_grid(-100000);
  for (const GridCase &k : kGridCases) {
    for (const bool swapped : {false, true}) {
      const std::string name = std::string(k.name) + (swapped ? " (b, a)" : " (a, b)");
      SCOPED_TRACE(name);
      ShapePtr a = read_text(c.get(), swapped ? k.b : k.a);
      ShapePtr b = read_text(c.get(), swapped ? k.a : k.b);
      const double tolerance = length_of(a.get()) + length_of(b.get());
      ShapePtr r = new_shape(c.get());

      int32_t count = 0;
      GkShape **list = nullptr;
      ASSERT_EQ(GkShapeIntersect(a.get(), b.get(), &count, &list), GK_SUCCESS);
      double both = 0;
      for (int32_t i = 0; i < count; ++i) {
        both += area_of(list[i]);
        expect_sound(c.get(), list[i], "intersection");
      }
      GkShapeFreeArray(count, list);
      EXPECT_NEAR(both, k.intersection, tolerance);

      ASSERT_EQ(GkShapeUnion(a.get(), b.get(), r.get()), GK_SUCCESS);
      EXPECT_NEAR(area_of(r.get()), k.unionArea, tolerance);
      expect_sound(c.get(), r.get(), "union");

      ASSERT_EQ(GkShapeDifference(a.get(), b.get(), r.get()), GK_SUCCESS);
      EXPECT_NEAR(area_of(r.get()), swapped ? k.bMinusA : k.aMinusB, tolerance);
      expect_sound(c.get(), r.get(), "difference");

      ASSERT_EQ(GkShapeSymmetricalDifference(a.get(), b.get(), r.get()), GK_SUCCESS);
      EXPECT_NEAR(area_of(r.get()), k.symmetric, tolerance);
      expect_sound(c.get(), r.get(), "symmetrical difference");
    }
  }
}

// The star-shaped ring of the reference: radii from the same generator.
ShapePtr star(const VL_COORDREF *c, uint64_t &state, const int64_t *centre)
{
  std::vector<VL_POINT> points;
  for (int32_t i = 0; i < kStarVertices; ++i) {
    state = 6364136223846793005u * state + 1442695040888963407u;
    const double r = static_cast<double>(
        kStarRadius[0] + static_cast<int64_t>((state >> 11) % (kStarRadius[1] + 1)));
    const double angle = 2 * std::numbers::pi * i / kStarVertices;
    points.push_back({static_cast<double>(centre[0]) + std::floor(r * std::cos(angle) + 0.5),
                      static_cast<double>(centre[1]) + std::floor(r * std::sin(angle) + 0.5)});
  }
  points.push_back(points.front());
  ShapePtr s = new_shape(c);
  EXPECT_EQ(GkShapeGeneratePolygon(static_cast<int32_t>(points.size()), 1, nullptr, points.data(),
                                   nullptr, nullptr, s.get()),
            GK_SUCCESS);
  return s;
}

TEST(GridOverlay, StarUnionKeepsEveryHole)
{
  const auto c = unit_grid(0);
  uint64_t state = kStarSeed;
  ShapePtr a = star(c.get(), state, kStarCentres[0]);
  ShapePtr b = star(c.get(), state, kStarCentres[1]);
  ShapePtr u = new_shape(c.get());
  ASSERT_EQ(GkShapeUnion(a.get(), b.get(), u.get()), GK_SUCCESS);
  int32_t parts = 0, rings = 0;
  ASSERT_EQ(GkShapeGetNumParts(u.get(), &parts, &rings), GK_SUCCESS);
  EXPECT_EQ(rings - parts, kStarUnionHoles);
  EXPECT_NEAR(area_of(u.get()), kStarUnionArea, length_of(a.get()) + length_of(b.get()));
}

} // namespace

} // namespace grid_overlay_test
