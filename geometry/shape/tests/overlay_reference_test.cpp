// Set operations on pairs of shapes against areas computed outside the
// project (reference/overlay_cases.h), in both argument orders; every result
// must be a valid shape that survives the stored forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gk_binary.h"
#include "gk_coordref.h"
#include "gk_generate.h"
#include "gk_relate.h"
#include "gk_text.h"
#include "gk_wkb.h"
#include "reference/overlay_cases.h"
#include "shape/gks_verify.h"
#include "shape_fixture.h"

namespace
{

struct CoordRefDeleter {
  void operator()(VL_COORDREF *c) const
  {
    GkCoordRefFree(c);
  }
};

// A grid of 1e-6 plane units whose origin lets the cases go below zero.
std::unique_ptr<VL_COORDREF, CoordRefDeleter> micro_grid()
{
  VL_COORDREF *c = nullptr;
  EXPECT_EQ(GkCoordRefCreate(&c), GK_SUCCESS);
  EXPECT_EQ(GkCoordRefSetXY(c, -1000, -1000, 1e6), GK_SUCCESS);
  return std::unique_ptr<VL_COORDREF, CoordRefDeleter>(c);
}

ShapePtr read_text(const VL_COORDREF *c, const char *text)
{
  ShapePtr s = new_shape(c);
  GK_SQL_TYPE type = 0;
  EXPECT_EQ(GkShapeFromText(0, text, &type, s.get()), GK_SUCCESS) << text;
  return s;
}

double area_of(GkShape *s)
{
  double a = 0;
  EXPECT_EQ(GkShapeGetArea(s, 0, &a), GK_SUCCESS);
  return a;
}

// The result verifies again unchanged in area, and reads back from text,
// well-known binary and the stored binary form as the same area.
void expect_sound(const VL_COORDREF *c, GkShape *r, const std::string &what)
{
  SCOPED_TRACE(what);
  if (r->kind == GK_SHAPE_NIL)
    return;
  const double area = area_of(r);
  ShapePtr again = new_shape(c);
  ASSERT_EQ(GkShapeDuplicate(r, again.get()), GK_SUCCESS);
  ASSERT_EQ(GksShapeVerify(again.get()), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(area_of(again.get()), area);

  int32_t size = 0, written = 0, type = 0;
  ASSERT_EQ(GkShapeGetTextSize(r, &size), GK_SUCCESS);
  std::string text(static_cast<size_t>(size), '\0');
  ASSERT_EQ(GkShapeToText(r, 0, size, text.data()), GK_SUCCESS);
  ShapePtr fromText = read_text(c, text.c_str());
  EXPECT_DOUBLE_EQ(area_of(fromText.get()), area) << text;

  ASSERT_EQ(GkShapeGetWkbSize(r, &size), GK_SUCCESS);
  std::vector<uint8_t> wkb(static_cast<size_t>(size));
  ASSERT_EQ(GkShapeToWkb(r, size, &written, wkb.data()), GK_SUCCESS);
  ShapePtr fromWkb = new_shape(c);
  ASSERT_EQ(GkShapeFromWkb(wkb.data(), written, &type, fromWkb.get()), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(area_of(fromWkb.get()), area);

  ASSERT_EQ(GkShapeGetBinarySize(r, &size), GK_SUCCESS);
  std::vector<uint8_t> bin(static_cast<size_t>(size));
  ASSERT_EQ(GkShapeToBinary(r, size, &written, bin.data()), GK_SUCCESS);
  ShapePtr fromBin = new_shape(c);
  ASSERT_EQ(GkShapeFromBinary(bin.data(), written, &type, fromBin.get()), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(area_of(fromBin.get()), area);
}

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

      ASSERT_EQ(GkShapeDifference(a.get(), b.get(), r.get()), GK_SUCCESS) << name;
      expect_area(area_of(r.get()), swapped ? k.bMinusA : k.aMinusB, name + " difference");
      expect_sound(c.get(), r.get(), name + " difference");

      ASSERT_EQ(GkShapeSymmetricalDifference(a.get(), b.get(), r.get()), GK_SUCCESS) << name;
      expect_area(area_of(r.get()), k.symmetric, name + " symmetrical difference");
      expect_sound(c.get(), r.get(), name + " symmetrical difference");
    }
  }
}

// A hole that starts at the outer ring's first vertex: accepted as given,
// read back whole through every walk and stored form, and usable by the
// overlays.
TEST(OverlayReference, HoleThroughTheFirstVertexRoundTrips)
{
  VL_COORDREF *raw = nullptr;
  ASSERT_EQ(GkCoordRefCreate(&raw), GK_SUCCESS);
  std::unique_ptr<VL_COORDREF, CoordRefDeleter> c(raw);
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

} // namespace
