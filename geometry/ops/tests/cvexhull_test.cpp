#include "ops/cvexhull.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "ops/gmath.h"
#include "test_shape.h"

namespace cvexhull_test
{

namespace {

using gktest::kSeparator;
using gktest::TestShape;

GkSysEnvelope envelopeOf(const std::vector<GkSysPoint> &pts) {
  GkSysEnvelope e{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  for (const GkSysPoint &p : pts) {
    if (p.x == -1 && p.y == 0) continue;
    e.minx = std::min(e.minx, p.x), e.miny = std::min(e.miny, p.y);
    e.maxx = std::max(e.maxx, p.x), e.maxy = std::max(e.maxy, p.y);
  }
  return e;
}

struct Hull {
  GK_ERROR_CODE status;
  std::vector<GkSysPoint> ring;
};

Hull hullOf(GK_SHAPE_KIND kind, const std::vector<GkSysPoint> &pts) {
  TestShape input(kind, pts);
  input->envelope = envelopeOf(pts);
  TestShape output(GK_SHAPE_NIL, std::vector<GkSysPoint>(pts.size() + 1));
  output->numPoints = 0;
  Hull h{GksCvexHull(input.get(), output.get()), {}};
  if (h.status == GK_SUCCESS) {
    h.ring = output.used();
    EXPECT_EQ(output->kind, GK_SHAPE_AREA);
    EXPECT_EQ(output->envelope.minx, input->envelope.minx);
    EXPECT_EQ(output->envelope.maxy, input->envelope.maxy);
  }
  return h;
}

struct HullCase {
  const char *name;
  GK_SHAPE_KIND kind;
  std::vector<GkSysPoint> input;
  std::vector<GkSysPoint> expected;
};

class CvexHull : public testing::TestWithParam<HullCase> {};

TEST_P(CvexHull, Ring) {
  const Hull h = hullOf(GetParam().kind, GetParam().input);
  ASSERT_EQ(h.status, GK_SUCCESS);
  EXPECT_EQ(h.ring, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CvexHull,
    testing::Values(
        HullCase{"SquareWithCentre", GK_SHAPE_MULTIPOINT, {{0, 0}, {10, 10}, {5, 5}, {10, 0}, {0, 10}},
                 {{0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        HullCase{"CollinearGivesDegenerateRing", GK_SHAPE_MULTIPOINT, {{0, 0}, {1, 1}, {2, 2}},
                 {{0, 0}, {2, 2}, {0, 0}}},
        /* A diamond star: only the four tips and the cut corners survive. */
        HullCase{"StarKeepsTips", GK_SHAPE_AREA,
                 {{10, 0}, {12, 8}, {20, 10}, {12, 12}, {10, 20}, {8, 12}, {0, 10}, {8, 8}, {10, 0}},
                 {{0, 10}, {10, 0}, {20, 10}, {10, 20}, {0, 10}}},
        HullCase{"PartsTogether", GK_SHAPE_MULTILINE, {{0, 0}, {4, 1}, kSeparator, {2, 6}, {1, 3}},
                 {{0, 0}, {4, 1}, {2, 6}, {0, 0}}}),
    [](const testing::TestParamInfo<HullCase> &info) { return info.param.name; });

TEST(CvexHull, RandomSetsAreConvexAndHoldEveryPoint) {
  std::mt19937_64 random(7);
  for (int round = 0; round < 200; ++round) {
    std::uniform_int_distribution<int64_t> coord(1000, 1000 + (round % 5 == 0 ? 8 : 5000));
    std::vector<GkSysPoint> pts(3 + random() % 60);
    for (auto &p : pts) p = {coord(random), coord(random)};
    const Hull h = hullOf(GK_SHAPE_MULTIPOINT, pts);
    if (h.status == GK_FAILURE) continue; /* all points equal */
    ASSERT_EQ(h.status, GK_SUCCESS);
    ASSERT_GE(h.ring.size(), 3u);
    ASSERT_EQ(h.ring.front(), h.ring.back());
    EXPECT_GE(GksShellArea(&h.ring.front(), &h.ring.back()), 0.0);
    for (size_t i = 0; i + 1 < h.ring.size(); ++i) {
      for (const GkSysPoint &p : pts)
        ASSERT_GE(GksSideTest(&h.ring[i], &h.ring[i + 1], &p), 0.0) << "round " << round << " point " << p;
      const GkSysPoint &next = h.ring[(i + 2) % (h.ring.size() - 1)];
      ASSERT_GE(GksSideTest(&h.ring[i], &h.ring[i + 1], &next), 0.0) << "round " << round;
    }
  }
}

TEST(CvexHull, Errors) {
  EXPECT_EQ(hullOf(GK_SHAPE_MULTIPOINT, {{3, 3}, {3, 3}, {3, 3}}).status, GK_FAILURE);
  EXPECT_EQ(hullOf(GK_SHAPE_MULTIPOINT, {{3, 3}, {4, 4}}).status, GK_FAILURE);
  TestShape input(GK_SHAPE_MULTIPOINT, {{0, 0}, {1, 0}, {0, 1}});
  input->envelope = {0, 0, 1, 1};
  TestShape small(GK_SHAPE_NIL, {{0, 0}, {0, 0}, {0, 0}});
  EXPECT_EQ(GksCvexHull(input.get(), small.get()), GK_TOO_MANY_POINTS);
  EXPECT_EQ(GksCvexHull(nullptr, small.get()), GK_NULL_ARGUMENT);
}

TEST(CvexHull, ZAndMeasuresFromTheInputOrDefaults) {
  TestShape input(GK_SHAPE_MULTIPOINT, {{0, 0}, {4, 0}, {0, 4}}, {7, 8, 9});
  input->envelope = {0, 0, 4, 4};
  TestShape output(GK_SHAPE_NIL, std::vector<GkSysPoint>(4), std::vector<int64_t>(4), std::vector<int64_t>(4));
  ASSERT_EQ(GksCvexHull(input.get(), output.get()), GK_SUCCESS);
  EXPECT_EQ(output.z, (std::vector<int64_t>{9, 7, 8, 9}));
  EXPECT_EQ(output.m, (std::vector<int64_t>{-1, -1, -1, -1}));
}

} // namespace

} // namespace cvexhull_test
