#include "ops/mconnect.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "test_shape.h"

namespace mconnect_test
{

namespace {

using Path = std::vector<GkSysPoint>;

struct Found {
  std::vector<Path> paths;
  std::vector<double> areas;
};

int32_t collect(void *context, const void *points, int32_t count, double area) {
  auto *found = static_cast<Found *>(context);
  const auto *p = static_cast<const GkSysPoint *>(points);
  found->paths.emplace_back(p, p + count);
  found->areas.push_back(area);
  return 0;
}

/* Builds the index over room for three records a segment, as callers do,
   and walks it. */
Found connect(const std::vector<GkSegment> &segments, int32_t mode, int32_t unique = 0, int32_t *handed = nullptr) {
  std::vector<GkSegment> room(3 * segments.size() + 1);
  std::copy(segments.begin(), segments.end(), room.begin());
  const int32_t darts = GksMLIndex(room.data(), static_cast<int32_t>(segments.size()), mode == 1 ? 1 : 0, unique);
  Found found;
  const int32_t result = GksMConnect(reinterpret_cast<GkDart *>(room.data()), darts, mode, collect, &found);
  EXPECT_EQ(result, static_cast<int32_t>(found.paths.size()));
  if (handed != nullptr) *handed = result;
  return found;
}

const std::vector<GkSegment> kSquare = {
    {{0, 0}, {10, 0}}, {{10, 10}, {10, 0}}, {{10, 10}, {0, 10}}, {{0, 0}, {0, 10}}};

TEST(MConnect, SquareCounterClockwiseInModeTwo) {
  const Found found = connect(kSquare, 2);
  ASSERT_EQ(found.paths.size(), 1u);
  EXPECT_EQ(found.paths[0], (Path{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
  EXPECT_EQ(found.areas[0], 100.0);
}

TEST(MConnect, SquareClockwiseInModeThree) {
  const Found found = connect(kSquare, 3);
  ASSERT_EQ(found.paths.size(), 1u);
  EXPECT_EQ(found.paths[0], (Path{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}));
  EXPECT_EQ(found.areas[0], -100.0);
}

TEST(MConnect, ModesFourAndFiveFollowStoredDirections) {
  /* Given counter-clockwise: the forward darts form the counter-clockwise ring. */
  const std::vector<GkSegment> ccw = {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}};
  const Found forward = connect(ccw, 4), backward = connect(ccw, 5);
  EXPECT_EQ(forward.areas, (std::vector<double>{100.0}));
  EXPECT_EQ(backward.areas, (std::vector<double>{-100.0}));
  /* Mixed directions: both rings start on forward and on backward darts. */
  EXPECT_EQ(connect(kSquare, 4).paths.size(), 2u);
}

const std::vector<GkSegment> kTwoSquares = {{{0, 0}, {10, 0}},   {{10, 0}, {20, 0}},  {{20, 0}, {20, 10}},
                                            {{20, 10}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}},
                                            {{10, 0}, {10, 10}}};

TEST(MConnect, TwoSquaresSharingASide) {
  const Found faces = connect(kTwoSquares, 2);
  ASSERT_EQ(faces.paths.size(), 2u);
  EXPECT_EQ(faces.areas, (std::vector<double>{100.0, 100.0}));
  const Found outline = connect(kTwoSquares, 3);
  ASSERT_EQ(outline.paths.size(), 1u);
  EXPECT_EQ(outline.areas[0], -200.0);
  EXPECT_EQ(outline.paths[0].size(), 7u);
}

TEST(MConnect, RepeatedSegmentsKeptOnceOrRemoved) {
  std::vector<GkSegment> twice = kTwoSquares;
  twice.push_back({{10, 10}, {10, 0}}); /* the shared side again, reversed */
  EXPECT_EQ(connect(twice, 2).paths.size(), 2u);
  const Found merged = connect(twice, 2, 1);
  ASSERT_EQ(merged.paths.size(), 1u);
  EXPECT_EQ(merged.areas[0], 200.0);
}

TEST(MConnect, VJoinedFromItsSmallerEnd) {
  const Found found = connect({{{20, 0}, {10, 10}}, {{10, 10}, {0, 0}}}, 1);
  ASSERT_EQ(found.paths.size(), 1u);
  EXPECT_EQ(found.paths[0], (Path{{0, 0}, {10, 10}, {20, 0}}));
}

TEST(MConnect, PathsThenClosedRingsInModeOne) {
  std::vector<GkSegment> segments = kSquare;
  segments.push_back({{100, 100}, {110, 100}});
  segments.push_back({{120, 100}, {110, 100}});
  const Found found = connect(segments, 1);
  ASSERT_EQ(found.paths.size(), 2u);
  EXPECT_EQ(found.paths[0], (Path{{100, 100}, {110, 100}, {120, 100}}));
  EXPECT_EQ(found.areas[1], 100.0);
}

TEST(MConnect, JunctionAtOnePointStopsPathsInModeOne) {
  const Found found = connect({{{0, 0}, {5, 5}}, {{5, 5}, {10, 0}}, {{5, 5}, {5, 10}}}, 1);
  EXPECT_EQ(found.paths.size(), 3u);
  for (const Path &p : found.paths) EXPECT_EQ(p.size(), 2u);
}

TEST(MLIndex, DegenerateJunctionsFail) {
  struct Case {
    const char *name;
    std::vector<GkSegment> segments;
  };
  const Case cases[] = {
      {"SameDirection", {{{0, 0}, {10, 0}}, {{0, 0}, {5, 0}}, {{0, 0}, {0, 7}}}},
      {"ZeroLength", {{{0, 0}, {10, 0}}, {{0, 0}, {0, 0}}, {{0, 0}, {0, 7}}}},
  };
  for (const Case &c : cases) {
    std::vector<GkSegment> room(3 * c.segments.size());
    std::copy(c.segments.begin(), c.segments.end(), room.begin());
    EXPECT_EQ(GksMLIndex(room.data(), static_cast<int32_t>(c.segments.size()), 0, 0), 0) << c.name;
  }
  EXPECT_EQ(GksMLIndex(nullptr, 0, 0, 0), 0);
}

TEST(MLIndex, ManySpokesAtOnePoint) {
  /* A wheel of 150 spokes: more segment ends at the hub than any fixed scratch. */
  std::vector<GkSegment> spokes;
  for (int i = 0; i < 150; ++i) {
    const double a = 2 * 3.14159265358979 * i / 150;
    spokes.push_back({{100000, 100000}, {100000 + static_cast<int64_t>(50000 * std::cos(a)),
                                         100000 + static_cast<int64_t>(50000 * std::sin(a))}});
  }
  std::vector<GkSegment> room(3 * spokes.size());
  std::copy(spokes.begin(), spokes.end(), room.begin());
  EXPECT_EQ(GksMLIndex(room.data(), 150, 0, 0), 300);
}

TEST(MConnect, CallbackCodeStopsTheWalk) {
  std::vector<GkSegment> room(3 * kTwoSquares.size());
  std::copy(kTwoSquares.begin(), kTwoSquares.end(), room.begin());
  const int32_t darts = GksMLIndex(room.data(), 7, 0, 0);
  int calls = 0;
  auto stop = [](void *context, const void *, int32_t, double) -> int32_t {
    ++*static_cast<int *>(context);
    return -42;
  };
  EXPECT_EQ(GksMConnect(reinterpret_cast<GkDart *>(room.data()), darts, 2, stop, &calls), -42);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(GksMConnect(reinterpret_cast<GkDart *>(room.data()), darts, 6, stop, &calls), GK_INVALID_VALUE);
}

TEST(MConnect3M, VCarriesZAndMeasures) {
  const std::vector<GkSegment3M> segments = {{{20, 0, 3, 30}, {10, 10, 2, 20}}, {{10, 10, 2, 20}, {0, 0, 1, 10}}};
  std::vector<GkSegment3M> room(3 * segments.size());
  std::copy(segments.begin(), segments.end(), room.begin());
  const int32_t darts = GksMLIndex3M(room.data(), 2, 1, 0);
  ASSERT_EQ(darts, 4);
  std::vector<std::vector<GkSysPoint3M>> paths;
  auto keep = [](void *context, const void *points, int32_t n, double) -> int32_t {
    const auto *p = static_cast<const GkSysPoint3M *>(points);
    static_cast<std::vector<std::vector<GkSysPoint3M>> *>(context)->emplace_back(p, p + n);
    return 0;
  };
  ASSERT_EQ(GksMConnect3M(reinterpret_cast<GkDart3M *>(room.data()), darts, 1, GK_COMPARE_Z | GK_COMPARE_M, keep,
                          &paths),
            1);
  ASSERT_EQ(paths[0].size(), 3u);
  EXPECT_EQ(paths[0][0].z, 1);
  EXPECT_EQ(paths[0][1].m, 20);
  EXPECT_EQ(paths[0][2].z, 3);
}

TEST(MConnect3M, MaskTellsEndsApartByZ) {
  /* Two segments that meet in plan at (5,5) but at different heights. */
  const std::vector<GkSegment3M> segments = {{{0, 0, 1, -1}, {5, 5, 2, -1}}, {{5, 5, 3, -1}, {10, 0, 4, -1}}};
  std::vector<GkSegment3M> room(3 * segments.size());
  std::copy(segments.begin(), segments.end(), room.begin());
  const int32_t darts = GksMLIndex3M(room.data(), 2, 1, 0);
  std::vector<int32_t> counts;
  auto count = [](void *context, const void *, int32_t n, double) -> int32_t {
    static_cast<std::vector<int32_t> *>(context)->push_back(n);
    return 0;
  };
  EXPECT_EQ(GksMConnect3M(reinterpret_cast<GkDart3M *>(room.data()), darts, 1, GK_COMPARE_Z, count, &counts), 2);
  EXPECT_EQ(counts, (std::vector<int32_t>{2, 2}));
}

} // namespace

} // namespace mconnect_test
