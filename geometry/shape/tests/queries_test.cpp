#include <gtest/gtest.h>

#include <cmath>

#include "gk_coordref.h"
#include "gk_shape.h"
#include "shape_fixture.h"

namespace queries_test
{

namespace {

const std::vector<GkSysPoint> kTwoLines{{1, 1}, {2, 2}, {3, 3}, kSep, {4, 4}, {5, 5}, {6, 6}, {7, 7}};

// Outer ring counter-clockwise, hole clockwise.
const std::vector<GkSysPoint> kSquareWithHole{{0, 0},  {10, 0}, {10, 10}, {0, 10}, {0, 0},
                                              {2, 2},  {2, 4},  {4, 4},   {4, 2},  {2, 2}};

TEST(Queries, KindPredicates) {
  ShapePtr area = make_shape(GK_SHAPE_MULTIAREA, kSquareWithHole, {}, std::vector<int64_t>(10, 1));
  EXPECT_TRUE(GkShapeIsPolygon(area.get()));
  EXPECT_TRUE(GkShapeIsMultipart(area.get()));
  EXPECT_FALSE(GkShapeIsLine(area.get()));
  EXPECT_FALSE(GkShapeIs3D(area.get()));
  EXPECT_TRUE(GkShapeIsMeasured(area.get()));
  EXPECT_FALSE(GkShapeIsNil(area.get()));
  GK_SHAPE_KIND kind = 0;
  EXPECT_EQ(GkShapeGetType(area.get(), &kind), GK_SUCCESS);
  EXPECT_EQ(kind, GK_SHAPE_MULTIAREA);
  EXPECT_EQ(GkShapeGetType(area.get(), nullptr), GK_NULL_ARGUMENT);
  GkShape dead{};
  EXPECT_FALSE(GkShapeIsPolygon(&dead));
  EXPECT_EQ(GkShapeGetType(&dead, &kind), GK_INVALID_SHAPE);
}

TEST(Queries, ThirtyTwoBitSafety) {
  ShapePtr line = make_shape(GK_SHAPE_MULTILINE, kTwoLines);
  EXPECT_TRUE(GkShapeIs32bitSafe(line.get()));
  line->points[5].y = int64_t{1} << 31;
  EXPECT_FALSE(GkShapeIs32bitSafe(line.get()));
  EXPECT_TRUE(GkShapeIs32bitSafe(new_shape().get()));
}

TEST(Queries, NumPointsByPart) {
  ShapePtr multi = make_shape(GK_SHAPE_MULTILINE, kTwoLines);
  const struct {
    int32_t part;
    GK_ERROR_CODE rc;
    int32_t count;
  } cases[] = {{0, GK_SUCCESS, 7}, {1, GK_SUCCESS, 3}, {2, GK_SUCCESS, 4},
               {3, GK_INVALID_PART, 0}, {-1, GK_INVALID_PART, 0}};
  for (const auto &c : cases) {
    int32_t count = -1;
    EXPECT_EQ(GkShapeGetNumPoints(multi.get(), c.part, 0, &count), c.rc) << c.part;
    if (c.rc == GK_SUCCESS) {
      EXPECT_EQ(count, c.count) << c.part;
    }
  }
  ShapePtr single = make_shape(GK_SHAPE_LINE, kTwoLines);  // multipart bit not set yet
  int32_t count = 0;
  ASSERT_EQ(GkShapeGetNumPoints(single.get(), 0, 0, &count), GK_SUCCESS);
  EXPECT_EQ(count, 8);

  ShapePtr area = make_shape(GK_SHAPE_AREA, kSquareWithHole);
  ASSERT_EQ(GkShapeGetNumPoints(area.get(), 1, 2, &count), GK_SUCCESS);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(GkShapeGetNumPoints(area.get(), 1, 3, &count), GK_INVALID_PART);
  EXPECT_EQ(GkShapeGetNumPoints(new_shape().get(), 1, 0, &count), GK_INVALID_PART);
}

TEST(Queries, PartAndSubPartCounts) {
  ShapePtr area = make_shape(GK_SHAPE_MULTIAREA, [] {
    auto pts = kSquareWithHole;
    pts.push_back(kSep);
    for (GkSysPoint p : {GkSysPoint{20, 0}, {30, 0}, {30, 10}, {20, 0}}) pts.push_back(p);
    return pts;
  }());
  int32_t parts = 0, rings = 0, count = 0;
  ASSERT_EQ(GkShapeGetNumParts(area.get(), &parts, &rings), GK_SUCCESS);
  EXPECT_EQ(parts, 2);
  EXPECT_EQ(rings, 3);
  ASSERT_EQ(GkShapeGetNumSubParts(area.get(), 1, &count), GK_SUCCESS);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(GkShapeGetNumSubParts(area.get(), 0, &count), GK_SUCCESS);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(GkShapeGetNumSubParts(area.get(), 3, &count), GK_INVALID_PART);
  EXPECT_EQ(GkShapeGetNumParts(area.get(), nullptr, &rings), GK_NULL_ARGUMENT);

  ShapePtr open = make_shape(GK_SHAPE_AREA, {{0, 0}, {1, 0}, {1, 1}});
  EXPECT_EQ(GkShapeGetNumSubParts(open.get(), 1, &count), GK_INTEGRITY_ERROR);
  ShapePtr line = make_shape(GK_SHAPE_MULTILINE, kTwoLines);
  ASSERT_EQ(GkShapeGetNumSubParts(line.get(), 2, &count), GK_SUCCESS);
  EXPECT_EQ(count, 1);
}

TEST(Queries, GetPointsConvertsOnePart) {
  ShapePtr line = make_shape(GK_SHAPE_MULTILINE, kTwoLines, {}, {1, 2, 3, -1, 4, -1, 6, 7});
  ASSERT_EQ(GkCoordRefSetXY(line->coordRef, 100, 200, 10), GK_SUCCESS);
  VL_POINT pts[4];
  double z[4], m[4];
  int32_t rings[1] = {-1};
  EXPECT_EQ(GkShapeGetPoints(line.get(), 0, 1, nullptr, pts, nullptr, nullptr), GK_INVALID_PART);
  ASSERT_EQ(GkShapeGetPoints(line.get(), 2, 2, rings, pts, z, m), GK_SUCCESS);
  EXPECT_EQ(rings[0], 0);
  EXPECT_DOUBLE_EQ(pts[0].x, 100.4);
  EXPECT_DOUBLE_EQ(pts[3].y, 200.7);
  EXPECT_EQ(z[2], 0.0);
  EXPECT_DOUBLE_EQ(m[0], 4.0);
  EXPECT_TRUE(std::isnan(m[1]));
}

TEST(Queries, GetPointsReversesAreaRings) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, kSquareWithHole);
  VL_POINT pts[10];
  int32_t rings[2] = {-1, -1};
  ASSERT_EQ(GkShapeGetPoints(area.get(), 1, 2, rings, pts, nullptr, nullptr), GK_SUCCESS);
  EXPECT_EQ(rings[1], 5);
  EXPECT_EQ(pts[1].x, 0.0);  // (0,10) comes second when the outer ring is reversed
  EXPECT_EQ(pts[1].y, 10.0);
  EXPECT_EQ(pts[6].x, 4.0);
  EXPECT_EQ(pts[6].y, 2.0);
}

TEST(Queries, GetAllPointsDropsSeparators) {
  ShapePtr line = make_shape(GK_SHAPE_MULTILINE, kTwoLines);
  VL_POINT pts[7];
  int32_t parts[2] = {-1, -1}, rings[2] = {-1, -1};
  ASSERT_EQ(GkShapeGetAllPoints(line.get(), 2, parts, nullptr, pts, nullptr, nullptr), GK_SUCCESS);
  EXPECT_EQ(parts[1], 3);
  EXPECT_EQ(pts[3].x, 4.0);  // order 2 changes nothing on a line
  ASSERT_EQ(GkShapeGetAllPoints(line.get(), 1, parts, rings, pts, nullptr, nullptr), GK_SUCCESS);
  EXPECT_EQ(parts[1], 1);
  EXPECT_EQ(rings[1], 3);
}

TEST(Queries, GetAllPointsOfAreasByRing) {
  auto pts = kSquareWithHole;
  pts.push_back(kSep);
  for (GkSysPoint p : {GkSysPoint{20, 0}, {30, 0}, {30, 10}, {20, 0}}) pts.push_back(p);
  ShapePtr area = make_shape(GK_SHAPE_MULTIAREA, pts);
  VL_POINT out[14];
  int32_t parts[2], rings[3];
  ASSERT_EQ(GkShapeGetAllPoints(area.get(), 2, parts, rings, out, nullptr, nullptr), GK_SUCCESS);
  EXPECT_EQ(parts[0], 0);
  EXPECT_EQ(parts[1], 2);  // ring number
  EXPECT_EQ(rings[1], 5);
  EXPECT_EQ(rings[2], 10);
  EXPECT_EQ(out[11].x, 30.0);  // (20,0) (30,10) (30,0) (20,0)
  EXPECT_EQ(out[11].y, 10.0);
  ASSERT_EQ(GkShapeGetAllPoints(area.get(), 2, parts, nullptr, out, nullptr, nullptr), GK_SUCCESS);
  EXPECT_EQ(parts[1], 10);  // point number
}

TEST(Queries, ExtentOfNilShapeIsEmpty) {
  ShapePtr nil = new_shape();
  VL_ENVELOPE env{};
  ASSERT_EQ(GkShapeGetExtent(nil.get(), 0, &env), GK_SUCCESS);
  EXPECT_EQ(env.minx, 9223372036854775808.0);
  EXPECT_EQ(env.miny, 9223372036854775808.0);
  EXPECT_EQ(env.maxx, 0.0);
  EXPECT_EQ(env.maxy, 0.0);
}

TEST(Queries, ExtentOfShapeAndPart) {
  ShapePtr line = make_shape(GK_SHAPE_LINE, kTwoLines);
  ASSERT_EQ(GkCoordRefSetXY(line->coordRef, -1, -2, 2), GK_SUCCESS);
  VL_ENVELOPE env{};
  ASSERT_EQ(GkShapeGetExtent(line.get(), 0, &env), GK_SUCCESS);
  EXPECT_TRUE(line->flags & GK_EXTENT_FLAG);
  EXPECT_EQ(line->kind, GK_SHAPE_MULTILINE);
  EXPECT_EQ(env.minx, -0.5);
  EXPECT_EQ(env.maxy, 1.5);
  ASSERT_EQ(GkShapeGetExtent(line.get(), 2, &env), GK_SUCCESS);
  EXPECT_EQ(env.minx, 1.0);
  EXPECT_EQ(GkShapeGetExtent(line.get(), 3, &env), GK_INVALID_PART);
  EXPECT_EQ(GkShapeGetExtent(line.get(), -1, &env), GK_INVALID_PART);
  EXPECT_EQ(GkShapeGetExtent(line.get(), 1, nullptr), GK_NULL_ARGUMENT);
}

TEST(Queries, ExtentReportsNormalisationFailures) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, {{0, 0}, {1, 0}, {0, 0}});
  VL_ENVELOPE env{};
  EXPECT_EQ(GkShapeGetExtent(area.get(), 0, &env), GK_TOO_FEW_POINTS);
  EXPECT_FALSE(area->flags & GK_EXTENT_FLAG);
}

TEST(Queries, AreaOfShapeAndPart) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, kSquareWithHole);
  ASSERT_EQ(GkCoordRefSetXY(area->coordRef, 0, 0, 2), GK_SUCCESS);
  double a = 0;
  ASSERT_EQ(GkShapeGetArea(area.get(), 0, &a), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(a, (100.0 - 4.0) / 4);
  EXPECT_TRUE(area->flags & GK_AREA_FLAG);
  ASSERT_EQ(GkShapeGetArea(area.get(), 1, &a), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(a, 24.0);
  EXPECT_EQ(GkShapeGetArea(area.get(), 2, &a), GK_INVALID_PART);

  ShapePtr square = make_shape(GK_SHAPE_AREA, {{0, 0}, {7, 0}, {7, 7}, {0, 7}, {0, 0}});
  ASSERT_EQ(GkShapeGetArea(square.get(), 0, &a), GK_SUCCESS);
  EXPECT_EQ(a, 49.0);

  ShapePtr line = make_shape(GK_SHAPE_LINE, kTwoLines);
  ASSERT_EQ(GkShapeGetArea(line.get(), 0, &a), GK_SUCCESS);
  EXPECT_EQ(a, 0.0);
}

TEST(Queries, LengthOfShapeAndPart) {
  ShapePtr line = make_shape(GK_SHAPE_MULTILINE, {{0, 0}, {3, 4}, kSep, {10, 10}, {10, 20}});
  ASSERT_EQ(GkCoordRefSetXY(line->coordRef, 0, 0, 10), GK_SUCCESS);
  double len = 0;
  ASSERT_EQ(GkShapeGetLength(line.get(), 0, &len), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(len, 1.5);
  ASSERT_EQ(GkShapeGetLength(line.get(), 2, &len), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(len, 1.0);
  ShapePtr points = make_shape(GK_SHAPE_MULTIPOINT, {{0, 0}, {3, 4}});
  ASSERT_EQ(GkShapeGetLength(points.get(), 0, &len), GK_SUCCESS);
  EXPECT_EQ(len, 0.0);
}

TEST(Queries, ThreeDimensionalLengthNeedsEqualUnits) {
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{0, 0}, {2, 3}}, {0, 6});
  double len = 0;
  ASSERT_EQ(GkShapeGet3DLength(line.get(), 0, &len), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(len, 7.0);
  ASSERT_EQ(GkShapeGet3DLength(line.get(), 1, &len), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(len, 7.0);
  ASSERT_EQ(GkCoordRefSetZ(line->coordRef, 0, 10), GK_SUCCESS);
  EXPECT_EQ(GkShapeGet3DLength(line.get(), 0, &len), GK_INCOMPATIBLE_COORDREFS);
}

TEST(Queries, RangesWithoutValues) {
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{1, 1}, {2, 2}});
  double lo = 1, hi = 1;
  ASSERT_EQ(GkShapeGetZRange(line.get(), 0, &lo, &hi), GK_SUCCESS);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 0.0);
  ASSERT_EQ(GkShapeGetMRange(line.get(), 0, &lo, &hi), GK_SUCCESS);
  EXPECT_TRUE(std::isnan(lo));
  EXPECT_TRUE(std::isnan(hi));
  EXPECT_EQ(GkShapeGetMRange(line.get(), 0, &lo, nullptr), GK_NULL_ARGUMENT);
}

TEST(Queries, RangesOfShapeAndPart) {
  ShapePtr line = make_shape(GK_SHAPE_MULTILINE, {{1, 1}, {2, 2}, kSep, {3, 3}, {4, 4}, {5, 5}},
                             {7, 3, 0, 9, 8, 2}, {-1, -1, -1, 6, -1, 4});
  double lo = 0, hi = 0;
  ASSERT_EQ(GkShapeGetZRange(line.get(), 0, &lo, &hi), GK_SUCCESS);
  EXPECT_EQ(lo, 2.0);
  EXPECT_EQ(hi, 9.0);
  ASSERT_EQ(GkShapeGetZRange(line.get(), 1, &lo, &hi), GK_SUCCESS);
  EXPECT_EQ(lo, 3.0);
  EXPECT_EQ(hi, 7.0);
  ASSERT_EQ(GkShapeGetMRange(line.get(), 0, &lo, &hi), GK_SUCCESS);
  EXPECT_EQ(lo, 4.0);
  EXPECT_EQ(hi, 6.0);
  ASSERT_EQ(GkShapeGetMRange(line.get(), 2, &lo, &hi), GK_SUCCESS);
  EXPECT_EQ(lo, 4.0);
  EXPECT_EQ(hi, 6.0);
  ASSERT_EQ(GkShapeGetMRange(line.get(), 1, &lo, &hi), GK_SUCCESS);
  EXPECT_TRUE(std::isnan(lo));
}

TEST(Queries, CoordRefIsCopiedOut) {
  ShapePtr shape = new_shape();
  ASSERT_EQ(GkCoordRefSetXY(shape->coordRef, 1, 2, 30), GK_SUCCESS);
  VL_COORDREF *cr = nullptr;
  ASSERT_EQ(GkCoordRefCreate(&cr), GK_SUCCESS);
  ASSERT_EQ(GkShapeGetCoordRef(shape.get(), cr), GK_SUCCESS);
  EXPECT_EQ(cr->xyUnits, 30.0);
  EXPECT_EQ(GkShapeGetCoordRef(shape.get(), nullptr), GK_INVALID_COORDREF);
  GkCoordRefFree(cr);
}

}  // namespace

} // namespace queries_test
