#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <utility>

#include "shape/gks_staging.h"
#include "shape_fixture.h"

namespace staging_test
{

namespace
{

using Points = std::vector<GkSysPoint>;

// A staged form that frees its working allocation.
struct Staged {
  explicit Staged(GkShape *shape)
  {
    record.shape = shape;
  }
  ~Staged()
  {
    std::free(record.work);
  }
  GK_ERROR_CODE stage(const int64_t *filter = nullptr)
  {
    return GksStageShape(&record, filter);
  }
  GkStagedShape record{};
};

const Points kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

TEST(Staging, SquareIsOneRingOfFourChainsInOneBlock)
{
  ShapePtr area = make_shape(GK_SHAPE_AREA, kSquare);
  Staged s(area.get());
  ASSERT_EQ(s.stage(), GK_SUCCESS);
  ASSERT_NE(s.record.work, nullptr);
  EXPECT_EQ(s.record.partCount, 1u);
  ASSERT_EQ(s.record.ringCount, 1u);
  EXPECT_EQ(s.record.chainCount, 4u);
  EXPECT_EQ(s.record.blockCount, 1u);
  const GkStagedRing &ring = s.record.rings[0];
  EXPECT_EQ(ring.area, 100.0);
  EXPECT_EQ(ring.firstPoint, area->points);
  EXPECT_EQ(ring.lastPoint, area->points + 4);
  EXPECT_EQ(ring.minX, 0);
  EXPECT_EQ(ring.maxY, 10);
  const GK_CHAIN_CLASS classes[4] = {0, 1, 2, 3};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(s.record.chains[i].chainClass, classes[i]);
  EXPECT_EQ(s.record.chains[1].firstPoint, s.record.chains[0].lastPoint);
}

TEST(Staging, OrientationOfRingsIsChecked)
{
  const Points cases[] = {
      {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, // clockwise outer ring
      {{0, 0},
       {10, 0},
       {10, 10},
       {0, 10},
       {0, 0}, // counter-clockwise hole
       {2, 2},
       {4, 2},
       {4, 4},
       {2, 4},
       {2, 2}},
  };
  for (const Points &pts : cases) {
    ShapePtr area = make_shape(GK_SHAPE_AREA, pts);
    Staged s(area.get());
    EXPECT_EQ(s.stage(), GK_INTEGRITY_ERROR);
    EXPECT_EQ(s.record.work, nullptr);
  }
}

TEST(Staging, RingsEndAtTheFirstRepeatWhateverTheInclusionsFlag)
{
  // The start point (0,0) recurs inside the hole.
  const Points pts{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {2, 4}, {4, 2}, {0, 0}, {2, 4}};
  for (const bool flag : {false, true}) {
    ShapePtr area = make_shape(GK_SHAPE_AREA, pts);
    if (flag)
      area->flags |= GK_INCLUSIONS_ARE_RINGS_FLAG;
    Staged s(area.get());
    ASSERT_EQ(s.stage(), GK_SUCCESS);
    ASSERT_EQ(s.record.ringCount, 2u);
    EXPECT_EQ(s.record.rings[0].lastPoint, area->points + 4);
    EXPECT_EQ(s.record.rings[1].firstPoint, area->points + 5);
    EXPECT_EQ(s.record.rings[1].area, -6.0);
    EXPECT_EQ(s.record.rings[1].index, 1);
  }
  // Without the hole's closing point, (2,4) starts a ring that never closes.
  ShapePtr open = make_shape(GK_SHAPE_AREA, Points(pts.begin(), pts.end() - 1));
  Staged t(open.get());
  EXPECT_NE(t.stage(), GK_SUCCESS);
  EXPECT_EQ(t.record.work, nullptr);
}

TEST(Staging, RepairsTheMultipartBit)
{
  ShapePtr two = make_shape(GK_SHAPE_LINE, {{0, 0}, {1, 1}, kSep, {5, 5}, {6, 5}});
  Staged s2(two.get());
  ASSERT_EQ(s2.stage(), GK_SUCCESS);
  EXPECT_EQ(two->kind, GK_SHAPE_MULTILINE);
  EXPECT_EQ(s2.record.ringCount, 2u);
  EXPECT_EQ(s2.record.rings[1].part, 1);

  ShapePtr one = make_shape(GK_SHAPE_MULTI_SIMPLE_LINE, {{0, 0}, {1, 1}});
  Staged s1(one.get());
  ASSERT_EQ(s1.stage(), GK_SUCCESS);
  EXPECT_EQ(one->kind, GK_SHAPE_SIMPLE_LINE);
}

TEST(Staging, ZeroLengthSegmentNeedsZ)
{
  const Points pts{{0, 0}, {5, 5}, {5, 5}, {9, 0}};
  ShapePtr flat = make_shape(GK_SHAPE_LINE, pts);
  Staged s(flat.get());
  EXPECT_EQ(s.stage(), GK_FAILURE);

  ShapePtr raised = make_shape(GK_SHAPE_LINE, pts, {0, 4, 1, 0});
  Staged t(raised.get());
  ASSERT_EQ(t.stage(), GK_SUCCESS);
  ASSERT_EQ(t.record.chainCount, 3u);
  EXPECT_EQ(t.record.chains[1].chainClass, 4); // going down
}

TEST(Staging, OtherKindsAreRefused)
{
  ShapePtr points = make_shape(GK_SHAPE_MULTIPOINT, {{0, 0}, {1, 1}});
  Staged s(points.get());
  EXPECT_EQ(s.stage(), GK_FAILURE);
}

TEST(Staging, LongPartsFindTheirRingsThroughTheIndex)
{
  Points pts;
  for (int64_t x = 0; x < 1200; ++x)
    pts.push_back({x, 0});
  for (GkSysPoint p :
       {GkSysPoint{1199, 50}, {0, 50}, {0, 0}, {10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}}) {
    pts.push_back(p);
  }
  ShapePtr area = make_shape(GK_SHAPE_AREA, pts);
  Staged s(area.get());
  ASSERT_EQ(s.stage(), GK_SUCCESS);
  ASSERT_EQ(s.record.ringCount, 2u);
  EXPECT_EQ(s.record.rings[1].firstPoint, area->points + 1203);
  EXPECT_EQ(s.record.rings[1].area, -100.0);
}

TEST(Staging, FilterLeavesOutChainsAndComparisonSkipsEmptyRings)
{
  ShapePtr area = make_shape(GK_SHAPE_AREA, kSquare);
  const int64_t far[4] = {100, 100, 200, 200};
  Staged s(area.get());
  ASSERT_EQ(s.stage(far), GK_SUCCESS);
  EXPECT_EQ(s.record.chainCount, 0u);
  EXPECT_EQ(s.record.blockCount, 0u);
  EXPECT_EQ(s.record.rings[0].minX, INT64_MAX);
  EXPECT_EQ(s.record.rings[0].maxX, 0);
  int calls = 0;
  auto count = [](GkCompareHit *hit) {
    ++*static_cast<int *>(hit->userData);
    return 0;
  };
  EXPECT_EQ(GksCompareShapes(&s.record, &s.record, count, 0, &calls), 0);
  EXPECT_EQ(calls, 0);

  const int64_t corner[4] = {10, 10, 20, 20}; // touches the upper right corner
  Staged t(area.get());
  ASSERT_EQ(t.stage(corner), GK_SUCCESS);
  EXPECT_EQ(t.record.chainCount, 2u);
}

TEST(Staging, PointInShellOnTheLowerLeftBoundary)
{
  ShapePtr area = make_shape(GK_SHAPE_AREA, kSquare);
  Staged s(area.get());
  ASSERT_EQ(s.stage(), GK_SUCCESS);
  const struct {
    int64_t x, y;
    int32_t inside;
  } cases[] = {{5, 0, 1},  {0, 5, 1},  {0, 0, 1},  {5, 5, 1},  {5, 10, 0},
               {10, 5, 0}, {0, 10, 0}, {10, 0, 0}, {-1, 5, 0}, {11, 5, 0}};
  for (const auto &c : cases) {
    const int64_t p[2] = {c.x, c.y};
    EXPECT_EQ(GksPointInShell(p, &s.record.rings[0]), c.inside) << c.x << "," << c.y;
  }
}

TEST(Staging, PointInAreaIsOutsideInAHole)
{
  Points pts = kSquare;
  for (GkSysPoint p : {GkSysPoint{2, 2}, {2, 8}, {8, 8}, {8, 2}, {2, 2}})
    pts.push_back(p);
  ShapePtr area = make_shape(GK_SHAPE_AREA, pts);
  Staged s(area.get());
  ASSERT_EQ(s.stage(), GK_SUCCESS);
  const int64_t inHole[2] = {5, 5}, inRing[2] = {1, 5}, outside[2] = {20, 5};
  EXPECT_EQ(GksPointInArea(inHole, &s.record), 0);
  EXPECT_EQ(GksPointInArea(inRing, &s.record), 1);
  EXPECT_EQ(GksPointInArea(outside, &s.record), 0);
}

TEST(Staging, ComparingACrossingLineWithItself)
{
  ShapePtr line = make_shape(GK_SHAPE_LINE, {{0, 0}, {10, 10}, {10, 0}, {0, 10}});
  Staged s(line.get());
  ASSERT_EQ(s.stage(), GK_SUCCESS);
  std::map<std::pair<long, long>, int> pairs;
  struct Context {
    const GkSysPoint *base;
    std::map<std::pair<long, long>, int> *pairs;
  } ctx{line->points, &pairs};
  auto record = [](GkCompareHit *hit) {
    auto *c = static_cast<Context *>(hit->userData);
    ++(*c->pairs)[{hit->segmentA - c->base, hit->segmentB - c->base}];
    return 0;
  };
  EXPECT_EQ(GksCompareShapes(&s.record, &s.record, record, 0, &ctx), 0);
  EXPECT_EQ((pairs[{0, 2}]), 1);
  EXPECT_EQ((pairs[{2, 0}]), 1);
  for (const auto &[key, n] : pairs)
    EXPECT_NE(key.first, key.second);

  auto stop = [](GkCompareHit *) { return 7; };
  EXPECT_EQ(GksCompareShapes(&s.record, &s.record, stop, 0, nullptr), 7);
}

// Two copies of one monotone chain: every pair of segments that meet, those
// meeting only where one ends and the other begins included.
TEST(Staging, ComparingAChainWithItsCopyFindsTouchingPairs)
{
  const Points chain{{14, 11}, {15, 9}, {16, 6}, {17, 5}};
  ShapePtr a = make_shape(GK_SHAPE_LINE, chain), b = make_shape(GK_SHAPE_LINE, chain);
  Staged sa(a.get()), sb(b.get());
  ASSERT_EQ(sa.stage(), GK_SUCCESS);
  ASSERT_EQ(sb.stage(), GK_SUCCESS);
  std::map<std::pair<long, long>, int> pairs;
  struct Context {
    const GkSysPoint *baseA, *baseB;
    std::map<std::pair<long, long>, int> *pairs;
  } ctx{a->points, b->points, &pairs};
  auto record = [](GkCompareHit *hit) {
    auto *c = static_cast<Context *>(hit->userData);
    ++(*c->pairs)[{hit->segmentA - c->baseA, hit->segmentB - c->baseB}];
    return 0;
  };
  EXPECT_EQ(GksCompareShapes(&sa.record, &sb.record, record, 0, &ctx), 0);
  for (long i = 0; i < 3; ++i) {
    for (long j = 0; j < 3; ++j)
      EXPECT_EQ((pairs[{i, j}]), std::abs(i - j) <= 1 ? 1 : 0) << i << " " << j;
  }
}

TEST(Staging, ReverseShellKeepsTheClosingPoints)
{
  ShapePtr area = make_shape(GK_SHAPE_AREA, kSquare);
  Staged s(area.get());
  ASSERT_EQ(s.stage(), GK_SUCCESS);
  GksReverseShell(&s.record.rings[0]);
  EXPECT_EQ(entries(area.get()), (Points{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}));
}

} // namespace

} // namespace staging_test
