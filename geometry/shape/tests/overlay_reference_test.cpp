// Set operations on pairs of shapes against areas computed outside the
// project (reference/overlay_cases.h), in both argument orders; every result
// must be a valid shape that survives the stored forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_relate.h"
#include "reference/overlay_cases.h"
#include "reference/reference_shapes.h"
#include "shape/gks_shape.h"

namespace overlay_reference_test
{

namespace
{

void expect_area(double got, double want, const std::string &what)
{
  EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, want)) << what;
}

TEST(OverlayReference, AreasMatchTheReferenceInBothOrders)
{
  const auto c = micro_grid();
  for (const OverlayCase &k : kOverlayCases) {
    for (const bool swapped : {false, true}) {
      const std::string name = std::string(k.name) + (swapped ? " (b, a)" : " (a, b)");
      ShapePtr a = read_text(c.get(), swapped ? k.b : k.a);
      ShapePtr b = read_text(c.get(), swapped ? k.a : k.b);
      ShapePtr r = new_shape(c.get());

      int32_t count = 0;
      GkShape **list = nullptr;
      ASSERT_EQ(GkShapeIntersect(a.get(), b.get(), &count, &list), GK_SUCCESS) << name;
      double both = 0;
      for (int32_t i = 0; i < count; ++i) {
        both += area_of(list[i]);
        expect_sound(c.get(), list[i], name + " intersection");
      }
      GkShapeFreeArray(count, list);
      expect_area(both, k.intersection, name + " intersection");

      ASSERT_EQ(GkShapeUnion(a.get(), b.get(), r.get()), GK_SUCCESS) << name;
      expect_area(area_of(r.get()), k.unionArea, name + " union");
      expect_sound(c.get(), r.get(), name + " union");
      int32_t parts = 0, rings = 0;
      ASSERT_EQ(GkShapeGetNumParts(r.get(), &parts, &rings), GK_SUCCESS);
      EXPECT_EQ(parts, k.unionParts) << name << " union";
      EXPECT_EQ(rings, k.unionRings) << name << " union";

      ASSERT_EQ(GkShapeDifference(a.get(), b.get(), r.get()), GK_SUCCESS) << name;
      expect_area(area_of(r.get()), swapped ? k.bMinusA : k.aMinusB, name + " difference");
      expect_sound(c.get(), r.get(), name + " difference");

      ASSERT_EQ(GkShapeSymmetricalDifference(a.get(), b.get(), r.get()), GK_SUCCESS) << name;
      expect_area(area_of(r.get()), k.symmetric, name + " symmetrical difference");
      expect_sound(c.get(), r.get(), name + " symmetrical difference");
    }
  }
}

// Cut points round to the grid of 1e-6: a length may move by a unit for
// each of a few cuts.
constexpr double kLineTolerance = 2.5e-6;

struct LinePieces {
  double length = 0;
  int32_t paths = 0, points = 0;
};

LinePieces pieces_of(GkShape *s)
{
  LinePieces p;
  const unsigned family = s->kind & 0xffu;
  if (family == GK_SHAPE_POINT) {
    p.points = s->numPoints;
  } else if (family == GK_SHAPE_LINE || family == GK_SHAPE_SIMPLE_LINE) {
    int32_t rings = 0;
    EXPECT_EQ(GkShapeGetLength(s, 0, &p.length), GK_SUCCESS);
    EXPECT_EQ(GkShapeGetNumParts(s, &p.paths, &rings), GK_SUCCESS);
  } else {
    EXPECT_EQ(s->kind, GK_SHAPE_NIL) << "a line overlay gives no area";
  }
  return p;
}

// Lines against lines and areas: the pieces a line keeps inside and outside
// the other shape, and the lines' unions and differences.
TEST(OverlayReference, LinePiecesMatchTheReference)
{
  const auto c = micro_grid();
  for (const LineOverlayCase &k : kLineOverlayCases) {
    const bool area = k.unionLength < 0;
    for (const bool swapped : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (swapped ? " (b, a)" : " (a, b)"));
      ShapePtr a = read_text(c.get(), swapped ? k.b : k.a);
      ShapePtr b = read_text(c.get(), swapped ? k.a : k.b);

      int32_t count = 0;
      GkShape **list = nullptr;
      ASSERT_EQ(GkShapeIntersect(a.get(), b.get(), &count, &list), GK_SUCCESS);
      LinePieces both;
      for (int32_t i = 0; i < count; ++i) {
        const LinePieces p = pieces_of(list[i]);
        both.length += p.length;
        both.paths += p.paths;
        both.points += p.points;
        expect_sound(c.get(), list[i], "intersection");
      }
      GkShapeFreeArray(count, list);
      EXPECT_NEAR(both.length, k.bothLength, kLineTolerance);
      EXPECT_EQ(both.paths, k.bothPaths);
      EXPECT_EQ(both.points, std::max(k.bothPoints, 0)) << "a line and an area give no points";

      ShapePtr line = read_text(c.get(), k.a), other = read_text(c.get(), k.b);
      ShapePtr first = new_shape(c.get()), second = new_shape(c.get());
      ASSERT_EQ(GkShapeOverlay(line.get(), other.get(), &count, first.get(), &list, second.get()),
                GK_SUCCESS);
      GkShapeFreeArray(count, list);
      const LinePieces only = pieces_of(first.get());
      EXPECT_NEAR(only.length, k.aMinusBLength, kLineTolerance) << "line outside the other shape";
      EXPECT_EQ(only.paths, k.aMinusBPaths) << "line outside the other shape";
      if (area)
        continue;
      EXPECT_NEAR(pieces_of(second.get()).length, k.bMinusALength, kLineTolerance);

      ShapePtr r = new_shape(c.get());
      ASSERT_EQ(GkShapeDifference(a.get(), b.get(), r.get()), GK_SUCCESS);
      EXPECT_NEAR(pieces_of(r.get()).length, swapped ? k.bMinusALength : k.aMinusBLength,
                  kLineTolerance);
      ASSERT_EQ(GkShapeUnion(a.get(), b.get(), r.get()), GK_SUCCESS);
      EXPECT_NEAR(pieces_of(r.get()).length, k.unionLength, kLineTolerance);
      expect_sound(c.get(), r.get(), "union");
      ASSERT_EQ(GkShapeSymmetricalDifference(a.get(), b.get(), r.get()), GK_SUCCESS);
      EXPECT_NEAR(pieces_of(r.get()).length, k.symmetricLength, kLineTolerance);
      expect_sound(c.get(), r.get(), "symmetrical difference");
    }
  }
}

// Two areas with the same hole, one inside the other: what the larger covers
// leaves nothing behind, not a sliver of rounding, whichever vertex the
// hole starts at.
TEST(OverlayReference, EqualHolesLeaveNothingOfTheCoveredArea)
{
  const auto c = micro_grid();
  ShapePtr inner = read_text(c.get(), "POLYGON((2 3,17 1,18 16,4 18,2 3),"
                                      "(10.123457 9.5,8.7 12.25,12.300001 11.1,10.123457 9.5))");
  ShapePtr outer = read_text(c.get(), "POLYGON((0 0,20 0,20 20,0 20,0 0),"
                                      "(8.7 12.25,12.300001 11.1,10.123457 9.5,8.7 12.25))");
  ShapePtr r = new_shape(c.get());
  ASSERT_EQ(GkShapeDifference(inner.get(), outer.get(), r.get()), GK_SUCCESS);
  EXPECT_EQ(r->kind, GK_SHAPE_NIL);
  EXPECT_EQ(r->numPoints, 0);
  ASSERT_EQ(GkShapeDifference(outer.get(), inner.get(), r.get()), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(area_of(r.get()), area_of(outer.get()) - area_of(inner.get()));
  int32_t count = 0;
  GkShape **list = nullptr;
  ASSERT_EQ(GkShapeIntersect(inner.get(), outer.get(), &count, &list), GK_SUCCESS);
  ASSERT_EQ(count, 1);
  EXPECT_DOUBLE_EQ(area_of(list[0]), area_of(inner.get()));
  GkShapeFreeArray(count, list);
}

// A hole that starts at the outer ring's first vertex: accepted as given,
// read back whole through every walk and stored form, and usable by the
// overlays.
TEST(OverlayReference, HoleThroughTheFirstVertexRoundTrips)
{
  VL_COORDREF *raw = nullptr;
  ASSERT_EQ(GkCoordRefCreate(&raw), GK_SUCCESS);
  CoordRefPtr c(raw);
  ASSERT_EQ(GkCoordRefSetXY(c.get(), 0, 0, 1000), GK_SUCCESS);
  const VL_POINT pts[] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10},
                          {12, 15}, {15, 12}, {10, 10}, {12, 15}};
  ShapePtr s = new_shape(c.get());
  ASSERT_EQ(GkShapeGeneratePolygon(9, 1, nullptr, pts, nullptr, nullptr, s.get()), GK_SUCCESS);
  int32_t parts = 0, rings = 0, n = 0;
  ASSERT_EQ(GkShapeGetNumParts(s.get(), &parts, &rings), GK_SUCCESS);
  EXPECT_EQ(parts, 1);
  EXPECT_EQ(rings, 2);
  ASSERT_EQ(GkShapeGetNumPoints(s.get(), 0, 0, &n), GK_SUCCESS);
  std::vector<VL_POINT> all(static_cast<size_t>(n) + 1, VL_POINT{-7, -7});
  ASSERT_EQ(GkShapeGetAllPoints(s.get(), 2, nullptr, nullptr, all.data(), nullptr, nullptr),
            GK_SUCCESS);
  EXPECT_NE(all[static_cast<size_t>(n) - 1].x, -7) << "every point is filled";
  EXPECT_EQ(all[static_cast<size_t>(n)].x, -7) << "and no more";
  expect_sound(c.get(), s.get(), "generated");
  EXPECT_DOUBLE_EQ(area_of(s.get()), 89.5);

  ShapePtr square = new_shape(c.get());
  const VL_ENVELOPE box{15, 15, 25, 25};
  ASSERT_EQ(GkShapeGenerateRectangle(&box, square.get()), GK_SUCCESS);
  ShapePtr r = new_shape(c.get());
  ASSERT_EQ(GkShapeUnion(s.get(), square.get(), r.get()), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(area_of(r.get()), 164.5);
  ASSERT_EQ(GkShapeDifference(s.get(), square.get(), r.get()), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(area_of(r.get()), 64.5);
  const VL_ENVELOPE window{12, 12, 18, 18};
  ASSERT_EQ(GkShapeClip(s.get(), &window, r.get()), GK_SUCCESS);
  EXPECT_GT(area_of(r.get()), 0.0);
}

// The points of the point shapes among `shapes`, sorted, as "x y,x y".
std::string point_list(std::vector<GkShape *> shapes)
{
  std::vector<VL_POINT> all;
  for (GkShape *s : shapes) {
    if (s == nullptr || s->kind == GK_SHAPE_NIL || GksKindFamily(s->kind) != GK_SHAPE_POINT)
      continue;
    int32_t n = 0;
    EXPECT_EQ(GkShapeGetNumPoints(s, 0, 0, &n), GK_SUCCESS);
    std::vector<VL_POINT> p(static_cast<size_t>(n));
    EXPECT_EQ(GkShapeGetAllPoints(s, 1, nullptr, nullptr, p.data(), nullptr, nullptr), GK_SUCCESS);
    all.insert(all.end(), p.begin(), p.end());
  }
  std::sort(all.begin(), all.end(), [](const VL_POINT &a, const VL_POINT &b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  std::string text;
  char one[64];
  for (const VL_POINT &p : all) {
    std::snprintf(one, sizeof one, "%s%.9g %.9g", text.empty() ? "" : ",", p.x, p.y);
    text += one;
  }
  return text;
}

// Points against points, lines and areas: the points the other shape holds
// (its boundary, holes' boundaries and line ends included) and the rest.
TEST(OverlayReference, PointsMatchTheReference)
{
  const auto c = micro_grid();
  for (const PointOverlayCase &k : kPointOverlayCases) {
    SCOPED_TRACE(k.name);
    ShapePtr a = read_text(c.get(), k.a);
    ShapePtr b = read_text(c.get(), k.b);
    for (const bool swapped : {false, true}) {
      int32_t count = 0;
      GkShape **list = nullptr;
      ASSERT_EQ(swapped ? GkShapeIntersect(b.get(), a.get(), &count, &list)
                        : GkShapeIntersect(a.get(), b.get(), &count, &list),
                GK_SUCCESS);
      EXPECT_EQ(point_list(std::vector<GkShape *>(list, list + count)), k.both)
          << (swapped ? "(b, a)" : "(a, b)");
      for (int32_t i = 0; i < count; ++i)
        expect_sound(c.get(), list[i], "intersection");
      GkShapeFreeArray(count, list);
    }

    int32_t count = 0;
    GkShape **list = nullptr;
    ShapePtr first = new_shape(c.get()), second = new_shape(c.get());
    ASSERT_EQ(GkShapeOverlay(a.get(), b.get(), &count, first.get(), &list, second.get()),
              GK_SUCCESS);
    EXPECT_EQ(point_list(std::vector<GkShape *>(list, list + count)), k.both) << "overlay";
    GkShapeFreeArray(count, list);
    EXPECT_EQ(point_list({first.get()}), k.aMinusB) << "points outside the other shape";
    if (k.bMinusA == nullptr)
      continue;
    EXPECT_EQ(point_list({second.get()}), k.bMinusA);
    ShapePtr r = new_shape(c.get());
    ASSERT_EQ(GkShapeDifference(a.get(), b.get(), r.get()), GK_SUCCESS);
    EXPECT_EQ(point_list({r.get()}), k.aMinusB) << "difference";
    ASSERT_EQ(GkShapeUnion(a.get(), b.get(), r.get()), GK_SUCCESS);
    EXPECT_EQ(point_list({r.get()}), k.unionPoints) << "union";
    expect_sound(c.get(), r.get(), "union");
  }
}

} // namespace

} // namespace overlay_reference_test
