#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "gk_coordref.h"
#include "gk_edit.h"
#include "gk_generate.h"
#include "gk_relate.h"
#include "reference/reference_shapes.h"
#include "shape/gks_verify.h"
#include "shape_fixture.h"

namespace relate_test
{

namespace
{

ShapePtr square(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
  return make_shape(GK_SHAPE_AREA, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

TEST(Predicates, AreasAndPoints)
{
  ShapePtr big = square(0, 0, 100, 100), small = square(10, 10, 20, 20),
           far = square(200, 200, 300, 300);
  ShapePtr touching = square(100, 0, 150, 50);
  EXPECT_EQ(GkShapeIsWithin(small.get(), big.get()), 1);
  EXPECT_EQ(GkShapeIsContaining(big.get(), small.get()), 1);
  EXPECT_EQ(GkShapeIsContaining(small.get(), big.get()), 0);
  EXPECT_EQ(GkShapeIsDisjoint(big.get(), far.get()), 1);
  EXPECT_EQ(GkShapeIsTouching(big.get(), touching.get()), 1);
  EXPECT_EQ(GkShapeIsOverlapping(big.get(), touching.get()), 0);
  ShapePtr p = make_shape(GK_SHAPE_POINT, {{5, 5}}), q = make_shape(GK_SHAPE_POINT, {{5, 5}});
  EXPECT_EQ(GkShapeIsTouching(p.get(), q.get()), 0);
  EXPECT_EQ(GkShapeIsWithin(p.get(), q.get()), 1);
  ShapePtr nil = new_shape();
  EXPECT_EQ(GkShapeIsDisjoint(nil.get(), far.get()), 0);
}

// Points against an area with a hole, in both argument orders, one call per
// point as a caller filtering points would make them.
TEST(Predicates, PointsAgainstAnAreaOneAtATime)
{
  ShapePtr area = make_shape(GK_SHAPE_AREA, {{0, 0},
                                             {100, 0},
                                             {100, 100},
                                             {0, 100},
                                             {0, 0},
                                             {40, 40},
                                             {40, 60},
                                             {60, 60},
                                             {60, 40},
                                             {40, 40}});
  const struct {
    GkSysPoint p;
    int within, touching, disjoint;
  } cases[] = {
      {{10, 10}, 1, 0, 0},   {{50, 50}, 0, 0, 1}, {{100, 50}, 0, 1, 0}, {{40, 50}, 0, 1, 0},
      {{100, 100}, 0, 1, 0}, {{60, 40}, 0, 1, 0}, {{150, 50}, 0, 0, 1}, {{50, 101}, 0, 0, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << " " << c.p.y);
    ShapePtr point = make_shape(GK_SHAPE_POINT, {c.p});
    EXPECT_EQ(GkShapeIsWithin(point.get(), area.get()), c.within);
    EXPECT_EQ(GkShapeIsContaining(area.get(), point.get()), c.within);
    EXPECT_EQ(GkShapeIsTouching(point.get(), area.get()), c.touching);
    EXPECT_EQ(GkShapeIsTouching(area.get(), point.get()), c.touching);
    EXPECT_EQ(GkShapeIsDisjoint(point.get(), area.get()), c.disjoint);
    EXPECT_EQ(GkShapeIsDisjoint(area.get(), point.get()), c.disjoint);
  }
}

// A hole meeting the outer ring at one vertex, read from text: it loads, and
// points relate to it like to any hole.
TEST(Predicates, HoleMeetingTheOuterRingAtAVertex)
{
  const auto c = micro_grid();
  ShapePtr area = read_text(c.get(), "POLYGON((0 0,10 0,10 10,0 10,0 0),(10 0,6 2,8 4,10 0))");
  EXPECT_DOUBLE_EQ(area_of(area.get()), 94.0);
  const struct {
    const char *point;
    int within, touching, disjoint;
  } cases[] = {
      {"POINT(8 3)", 0, 0, 1}, {"POINT(2 8)", 1, 0, 0}, {"POINT(10 0)", 0, 1, 0},
      {"POINT(7 3)", 0, 1, 0},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.point);
    ShapePtr point = read_text(c.get(), k.point);
    EXPECT_EQ(GkShapeIsWithin(point.get(), area.get()), k.within);
    EXPECT_EQ(GkShapeIsTouching(area.get(), point.get()), k.touching);
    EXPECT_EQ(GkShapeIsDisjoint(area.get(), point.get()), k.disjoint);
  }
  ShapePtr inHole = read_text(c.get(), "POINT(8 3)");
  std::array<int32_t, 9> m{};
  uint32_t word = 0;
  ASSERT_EQ(GkShapeFindRelation(area.get(), inHole.get(), m.data(), &word), GK_SUCCESS);
  EXPECT_EQ(m, (std::array<int32_t, 9>{-1, -1, 1, -1, -1, 2, -1, 0, 2}));
}

// An area changed in place by writing its points and clearing its extent
// flag, or another area in the same memory, is prepared again.
TEST(Predicates, PointsFollowAnAreaChangedInPlace)
{
  ShapePtr area = square(0, 0, 100, 100), other = square(200, 0, 300, 100);
  ShapePtr point = make_shape(GK_SHAPE_POINT, {{50, 50}});
  EXPECT_EQ(GkShapeIsWithin(point.get(), area.get()), 1);
  EXPECT_EQ(GkShapeIsWithin(point.get(), other.get()), 0);
  EXPECT_EQ(GkShapeIsWithin(point.get(), area.get()), 1);
  area->points[1].x = area->points[2].x = 40;
  GksShapeSetExtentFlag(area.get(), 0);
  EXPECT_EQ(GkShapeIsWithin(point.get(), area.get()), 0);
  EXPECT_EQ(GkShapeIsContaining(area.get(), point.get()), 0);
  ShapePtr cloud = make_shape(GK_SHAPE_MULTIPOINT, {{20, 20}, {50, 50}});
  int32_t count = 0;
  GkShape **list = nullptr;
  ASSERT_EQ(GkShapeIntersect(cloud.get(), area.get(), &count, &list), GK_SUCCESS);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(entries(list[0]), (std::vector<GkSysPoint>{{20, 20}}));
  GkShapeFreeArray(count, list);
}

// Public edits that change an area in place while keeping its record, its
// point count, envelope and length: the thread's prepared area must not
// answer for the old points.
TEST(Predicates, PointsFollowAnAreaEditedThroughPublicCalls)
{
  // A notch at (90, 50) on the right side, and the same ring with the notch
  // turned out into a bump: a bump at (110, 10) holds the envelope at 110.
  const std::vector<GkSysPoint> notched = {{0, 0},    {100, 0},  {110, 10}, {100, 20},
                                           {100, 40}, {90, 50},  {100, 60}, {100, 100},
                                           {0, 100},  {0, 0}};
  std::vector<GkSysPoint> bulging = notched;
  bulging[5] = {110, 50};
  const struct {
    const char *edit;
    GK_ERROR_CODE (*apply)(GkShape *area, const std::vector<GkSysPoint> &to);
  } cases[] = {
      {"move a point",
       [](GkShape *area, const std::vector<GkSysPoint> &) {
         const VL_VLMPOINT from{90, 50, 0, std::nan("")}, to{110, 50, 0, std::nan("")};
         return GkShapeMovePoint(area, &from, &to);
       }},
      {"duplicate another area into it",
       [](GkShape *area, const std::vector<GkSysPoint> &to) {
         ShapePtr source = make_shape(GK_SHAPE_AREA, to);
         const GK_ERROR_CODE rc = GksShapeVerify(source.get());
         return rc != GK_SUCCESS ? rc : GkShapeDuplicate(source.get(), area);
       }},
  };
  ShapePtr probe = make_shape(GK_SHAPE_POINT, {{95, 50}});
  for (const auto &c : cases) {
    SCOPED_TRACE(c.edit);
    ShapePtr area = make_shape(GK_SHAPE_AREA, notched);
    ASSERT_EQ(GksShapeVerify(area.get()), GK_SUCCESS);
    EXPECT_EQ(GkShapeIsWithin(probe.get(), area.get()), 0);
    const GkSysEnvelope before = area->envelope;
    const double length = area->length;
    const int32_t count = area->numPoints;
    ASSERT_EQ(c.apply(area.get(), bulging), GK_SUCCESS);
    EXPECT_EQ(area->numPoints, count);
    EXPECT_EQ(std::memcmp(&area->envelope, &before, sizeof before), 0);
    EXPECT_EQ(area->length, length);
    EXPECT_EQ(GkShapeIsWithin(probe.get(), area.get()), 1);
    EXPECT_EQ(GkShapeIsDisjoint(area.get(), probe.get()), 0);
  }
}

TEST(Predicates, DifferentReferencesNeverRelate)
{
  VL_COORDREF *other = nullptr;
  ASSERT_EQ(GkCoordRefCreate(&other), GK_SUCCESS);
  ASSERT_EQ(GkCoordRefSetXY(other, 0, 0, 10), GK_SUCCESS);
  ShapePtr a = square(0, 0, 100, 100), b = square(200, 200, 300, 300);
  GkShapeSetCoordRef(b.get(), other);
  EXPECT_EQ(GkShapeIsDisjoint(a.get(), b.get()), 0);
  int32_t matrix[9];
  uint32_t word = 0;
  EXPECT_EQ(GkShapeFindRelation(a.get(), b.get(), matrix, &word), GK_INCOMPATIBLE_COORDREFS);
  EXPECT_EQ(GkShapeFindRelation(a.get(), a.get(), matrix, nullptr), GK_NULL_ARGUMENT);
  GkCoordRefFree(other);
}

TEST(Equality, ComparesWithoutWriting)
{
  ShapePtr a = make_shape(GK_SHAPE_MULTILINE, {{1, 1}, {2, 2}, kSep, {5, 5}, {6, 6}},
                          {1, 2, 9, 3, 4}, {1, 2, 7, 3, 4});
  ShapePtr b = make_shape(GK_SHAPE_MULTILINE, {{1, 1}, {2, 2}, kSep, {5, 5}, {6, 6}},
                          {1, 2, 0, 3, 4}, {1, 2, -1, 3, 4});
  EXPECT_EQ(GkShapeIsEqual(a.get(), b.get()), 1);
  EXPECT_EQ(a->zValues[2], 9);
  EXPECT_EQ(a->mValues[2], 7);
  b->zValues[3] = 8;
  EXPECT_EQ(GkShapeIsEqual(a.get(), b.get()), 0);
  ShapePtr nil1 = new_shape(), nil2 = new_shape();
  EXPECT_EQ(GkShapeIsEqual(nil1.get(), nil2.get()), 1);
  EXPECT_EQ(GkShapeIsEqual(nil1.get(), a.get()), 0);
  EXPECT_EQ(GkShapeIsEqual(nullptr, nullptr), 1);
  EXPECT_EQ(GkShapeIsEqual(nullptr, a.get()), 0);
}

TEST(Clip, PointsKeepTheBoundary)
{
  ShapePtr pts = make_shape(GK_SHAPE_MULTIPOINT, {{10, 10}, {20, 20}, {50, 50}}, {}, {1, 2, 3});
  ShapePtr r = new_shape();
  const VL_ENVELOPE box{10, 10, 20, 30};
  ASSERT_EQ(GkShapeClip(pts.get(), &box, r.get()), GK_SUCCESS);
  EXPECT_EQ(entries(r.get()), (std::vector<GkSysPoint>{{10, 10}, {20, 20}}));
  EXPECT_EQ(r->mValues[1], 2);
}

TEST(Clip, LinesAndAreas)
{
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{0, 50}, {200, 50}});
  ShapePtr r = new_shape();
  const VL_ENVELOPE box{50, 0, 100, 100};
  ASSERT_EQ(GkShapeClip(line.get(), &box, r.get()), GK_SUCCESS);
  EXPECT_EQ(entries(r.get()), (std::vector<GkSysPoint>{{50, 50}, {100, 50}}));
  ShapePtr area = square(0, 0, 200, 200);
  ASSERT_EQ(GkShapeClip(area.get(), &box, r.get()), GK_SUCCESS);
  EXPECT_EQ(r->kind, GK_SHAPE_AREA);
  EXPECT_EQ(r->envelope.minx, 50);
  EXPECT_EQ(r->envelope.maxx, 100);
  EXPECT_EQ(r->envelope.maxy, 100);
}

// The cut point (8.375, 7) rounds to (8, 7): the piece then runs back
// along itself, which a simple line may not, so it comes back as a line.
TEST(Clip, SimpleLinesFoldingBackAfterRoundingAreKeptAsLines)
{
  ShapePtr line = make_shape(GK_SHAPE_SIMPLE_LINE, {{9, 2}, {8, 10}, {8, 8}});
  ShapePtr r = new_shape();
  const VL_ENVELOPE tall{3, 7, 11, 12}, low{3, 7, 11, 9}, plain{0, 0, 20, 9};
  ASSERT_EQ(GkShapeClip(line.get(), &tall, r.get()), GK_SUCCESS);
  EXPECT_EQ(r->kind, GK_SHAPE_LINE);
  EXPECT_EQ(entries(r.get()), (std::vector<GkSysPoint>{{8, 7}, {8, 10}, {8, 8}}));
  ASSERT_EQ(GkShapeClip(line.get(), &low, r.get()), GK_SUCCESS);
  EXPECT_EQ(r->kind, GK_SHAPE_MULTILINE);
  EXPECT_EQ(entries(r.get()), (std::vector<GkSysPoint>{{8, 7}, {8, 9}, kSep, {8, 9}, {8, 8}}));
  ASSERT_EQ(GkShapeClip(line.get(), &plain, r.get()), GK_SUCCESS);
  EXPECT_EQ(r->kind, GK_SHAPE_MULTI_SIMPLE_LINE);
}

// The line crosses the right side at (33, 30) and the bottom at (32.7, 28),
// which rounds to the corner (found on the line by rounding, yet the side's
// crossing stays a cut): the piece between runs along the right side and
// belongs to the closed rectangle.
TEST(Clip, PieceRoundedOntoAnEdgeIsKept)
{
  ShapePtr line = make_shape(GK_SHAPE_SIMPLE_LINE, {{37, 56}, {29, 4}});
  ShapePtr r = new_shape();
  const VL_ENVELOPE box{9, 28, 33, 34};
  ASSERT_EQ(GkShapeClip(line.get(), &box, r.get()), GK_SUCCESS);
  EXPECT_EQ(entries(r.get()), (std::vector<GkSysPoint>{{33, 30}, {33, 28}}));
  ShapePtr area = square(9, 28, 33, 34);
  int32_t count = 0;
  GkShape **list = nullptr;
  ASSERT_EQ(GkShapeIntersect(line.get(), area.get(), &count, &list), GK_SUCCESS);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(entries(list[0]), (std::vector<GkSysPoint>{{33, 30}, {33, 28}}));
  GkShapeFreeArray(count, list);
  // The same on the left side, where the ring's parity test puts the
  // boundary outside.
  ShapePtr left = make_shape(GK_SHAPE_SIMPLE_LINE, {{5, 56}, {13, 4}});
  ASSERT_EQ(GkShapeClip(left.get(), &box, r.get()), GK_SUCCESS);
  EXPECT_EQ(entries(r.get()), (std::vector<GkSysPoint>{{9, 30}, {9, 28}}));
}

TEST(Clip, OutsideEmptyAndBadRectangles)
{
  ShapePtr area = square(0, 0, 20, 20);
  ShapePtr r = new_shape();
  const VL_ENVELOPE far{500, 500, 600, 600}, inverted{50, 0, 10, 10}, flat{5, 5, 5, 30};
  EXPECT_EQ(GkShapeClip(area.get(), &far, r.get()), GK_SUCCESS);
  EXPECT_EQ(r->kind, GK_SHAPE_NIL);
  EXPECT_EQ(GkShapeClip(area.get(), &inverted, r.get()), GK_INVALID_ENVELOPE);
  EXPECT_EQ(GkShapeClip(area.get(), &flat, r.get()), GK_TOO_FEW_POINTS);
  EXPECT_EQ(GkShapeClip(area.get(), nullptr, r.get()), GK_NULL_ARGUMENT);
}

} // namespace

} // namespace relate_test
