#include <gtest/gtest.h>

#include "ops/gmath.h"
#include "ops/linsect.h"
#include "ops/tests/test_shape.h"

namespace segment_test
{

namespace {

struct SegPair {
  const char *name;
  GkSysPoint s[2];
  GkSysPoint t[2];
  int32_t linsect;
  GkSysPoint point; /* expected when linsect == 1 */
  int32_t sectync;
};

const SegPair kPairs[] = {
    {"crossing_rounds_half_up", {{0, 0}, {3, 1}}, {{0, 1}, {3, 0}}, 1, {2, 1}, 1},          /* meet at (1.5, 0.5) */
    {"crossing_integer", {{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, 1, {5, 5}, 1},
    {"shared_end", {{0, 0}, {5, 5}}, {{5, 5}, {9, 0}}, 1, {5, 5}, 1},
    {"t_contact", {{0, 0}, {10, 0}}, {{4, 0}, {4, 7}}, 1, {4, 0}, 1},
    {"collinear_overlap", {{0, 0}, {6, 0}}, {{4, 0}, {9, 0}}, 2, {}, 2},
    {"collinear_touch", {{0, 0}, {4, 4}}, {{4, 4}, {9, 9}}, 2, {}, 2},
    {"collinear_gap", {{0, 0}, {3, 0}}, {{4, 0}, {9, 0}}, 0, {}, 0},
    {"parallel", {{0, 0}, {9, 0}}, {{0, 1}, {9, 1}}, 0, {}, 0},
    {"apart", {{0, 0}, {2, 2}}, {{5, 0}, {9, 1}}, 0, {}, 0},
    /* The lines meet at (5, 0.75), beyond the second segment's end (5, 1),
       but the rounded point (5, 1) lies in both boxes. */
    {"near_miss_rounds_onto_both", {{0, 0}, {20, 3}}, {{5, 10}, {5, 1}}, 1, {5, 1}, 0},
};

class SegmentPairs : public testing::TestWithParam<SegPair> {};

TEST_P(SegmentPairs, LinSectAndSectync) {
  const SegPair &c = GetParam();
  GkSysPoint out{-7, -7};
  ASSERT_EQ(GksLinSect(c.s, c.t, &out), c.linsect);
  if (c.linsect == 1) {
    EXPECT_EQ(out, c.point);
  }
  EXPECT_EQ(GksSectync(c.s, c.t), c.sectync);
  EXPECT_EQ(GksSectync(c.t, c.s), c.sectync) << "symmetric";
}

INSTANTIATE_TEST_SUITE_P(Cases, SegmentPairs, testing::ValuesIn(kPairs),
                         [](const testing::TestParamInfo<SegPair> &info) { return std::string(info.param.name); });

TEST(LinSect, NearMissRoundingOffASegmentIsNoContact) {
  /* The lines meet at (5, 0.75): rounded (5, 1) is outside the second segment. */
  const GkSysPoint s[2] = {{0, 0}, {20, 3}}, t[2] = {{5, 10}, {5, 2}};
  GkSysPoint out;
  EXPECT_EQ(GksLinSect(s, t, &out), 0);
}

TEST(GetSect, OverlapEndsAndDegenerateSegments) {
  GkSysPoint out[2];
  const GkSysPoint s[2] = {{0, 0}, {6, 0}}, t[2] = {{4, 0}, {9, 0}};
  ASSERT_EQ(GksGetSect(s, t, out), 2);
  EXPECT_EQ(out[0], (GkSysPoint{4, 0}));
  EXPECT_EQ(out[1], (GkSysPoint{6, 0}));
  const GkSysPoint a[2] = {{0, 0}, {4, 4}}, b[2] = {{4, 4}, {9, 9}};
  ASSERT_EQ(GksGetSect(a, b, out), 2) << "end-to-end touch gives the point twice";
  EXPECT_EQ(out[0], (GkSysPoint{4, 4}));
  EXPECT_EQ(out[1], (GkSysPoint{4, 4}));
  const GkSysPoint dot[2] = {{3, 0}, {3, 0}};
  EXPECT_EQ(GksGetSect(s, dot, out), 0);
  const GkSysPoint x1[2] = {{0, 0}, {10, 10}}, x2[2] = {{0, 10}, {10, 0}};
  ASSERT_EQ(GksGetSect(x1, x2, out), 1);
  EXPECT_EQ(out[0], (GkSysPoint{5, 5}));
}

TEST(LSect3D, HeightsDecide) {
  struct Case {
    const char *name;
    GkSegment3D a, b;
    int32_t result;
    int64_t point[3];
  };
  const Case cases[] = {
      {"crossing_at_different_heights", {0, 0, 0, 10, 10, 0}, {0, 10, 5, 10, 0, 5}, 0, {}},
      {"crossing_at_same_height", {0, 0, 0, 10, 10, 10}, {0, 10, 5, 10, 0, 5}, 1, {5, 5, 5}},
      {"common_end", {0, 0, 3, 4, 4, 3}, {4, 4, 3, 9, 0, 1}, 1, {4, 4, 3}},
      {"wall_crossing_in_xz", {0, 0, 0, 10, 0, 10}, {0, 0, 10, 10, 0, 0}, 1, {5, 0, 5}},
      {"wall_overlap", {0, 0, 0, 10, 0, 10}, {5, 0, 5, 20, 0, 20}, 2, {}},
      {"parallel_in_plan", {0, 0, 0, 10, 0, 0}, {0, 1, 0, 10, 1, 0}, 0, {}},
  };
  for (const Case &c : cases) {
    int64_t out[3] = {-9, -9, -9};
    ASSERT_EQ(GksLSect3D(&c.a, &c.b, out), c.result) << c.name;
    if (c.result == 1) {
      EXPECT_EQ(out[0], c.point[0]) << c.name;
      EXPECT_EQ(out[1], c.point[1]) << c.name;
      EXPECT_EQ(out[2], c.point[2]) << c.name;
    }
  }
}

TEST(PointOnLine, ExactOnly) {
  struct Case {
    GkSysPoint seg[2];
    GkSysPoint p;
    int32_t on;
  };
  const Case cases[] = {
      {{{5, 0}, {5, 10}}, {5, 3}, 1},      /* vertical, exact x */
      {{{5, 0}, {5, 10}}, {6, 3}, 0},      /* vertical, one off */
      {{{0, 7}, {10, 7}}, {4, 7}, 1},      /* horizontal */
      {{{0, 0}, {10, 10}}, {5, 5}, 1},     /* diagonal, on */
      {{{0, 0}, {10, 10}}, {5, 6}, 0},     /* diagonal, one unit off */
      {{{0, 0}, {10, 10}}, {11, 11}, 0},   /* on the line, beyond the end */
      {{{2, 3}, {8, 12}}, {2, 3}, 1},      /* an end */
      {{{2, 3}, {8, 12}}, {6, 9}, 1},      /* on a 2:3 slope */
      {{{2, 3}, {8, 12}}, {6, 11}, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(GksPointOnLine(c.seg, &c.p), c.on) << c.p;
}

TEST(PointInsideShell, ParityWithHalfOpenEdges) {
  const auto square = gktest::rect(0, 0, 10, 10);
  const std::vector<GkSysPoint> u = {{0, 0}, {9, 0}, {9, 9}, {6, 9}, {6, 3}, {3, 3}, {3, 9}, {0, 9}, {0, 0}};
  struct Case {
    const std::vector<GkSysPoint> *ring;
    GkSysPoint p;
    int32_t inside;
  };
  const Case cases[] = {
      {&square, {5, 5}, 1}, {&square, {0, 5}, 1}, {&square, {0, 0}, 1},  /* lower and left edges count in */
      {&square, {10, 5}, 0}, {&square, {5, 10}, 0}, {&square, {11, 5}, 0}, {&square, {5, 11}, 0},
      {&u, {4, 6}, 0}, {&u, {1, 6}, 1}, {&u, {7, 6}, 1}, {&u, {4, 1}, 1},
  };
  for (const Case &c : cases) EXPECT_EQ(GksPointInsideShell(&c.p, &c.ring->front(), &c.ring->back()), c.inside) << c.p;
}

} // namespace

} // namespace segment_test
