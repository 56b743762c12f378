#include "ops/filter.h"

#include <vector>

#include <gtest/gtest.h>

#include "test_shape.h"

namespace filter_test
{

namespace {

using gktest::kSeparator;
using gktest::rect;
using gktest::TestShape;

std::vector<GkSysPoint> collinear(int n) {
  std::vector<GkSysPoint> pts;
  for (int i = 0; i < n; ++i) pts.push_back({100 + 3 * i, 200 + 2 * i});
  return pts;
}

struct FilterCase {
  const char *name;
  GK_SHAPE_KIND kind;
  std::vector<GkSysPoint> input;
  double tolerance;
  std::vector<GkSysPoint> expected;
};

class FilterFeat : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterFeat, KeepsPoints) {
  const FilterCase &c = GetParam();
  TestShape shape(c.kind, c.input);
  const int32_t count = GksFilterFeat(shape.get(), c.tolerance);
  ASSERT_EQ(count, static_cast<int32_t>(c.expected.size()));
  shape->numPoints = count;
  EXPECT_EQ(shape.used(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilterFeat,
    testing::Values(
        FilterCase{"CollinearLineKeepsEnds", GK_SHAPE_LINE, collinear(100), 0.0, {{100, 200}, {397, 398}}},
        FilterCase{"ZeroToleranceKeepsBends", GK_SHAPE_LINE, {{0, 0}, {5, 0}, {10, 0}, {10, 1}}, 0.0,
                   {{0, 0}, {10, 0}, {10, 1}}},
        FilterCase{"NegativeToleranceIsZero", GK_SHAPE_LINE, {{0, 0}, {5, 0}, {10, 0}, {10, 1}}, -5.0,
                   {{0, 0}, {10, 0}, {10, 1}}},
        FilterCase{"ToleranceDropsSmallBump", GK_SHAPE_SIMPLE_LINE, {{0, 0}, {50, 2}, {100, 0}, {100, 80}}, 3.0,
                   {{0, 0}, {100, 0}, {100, 80}}},
        FilterCase{"FarPointStays", GK_SHAPE_SIMPLE_LINE, {{0, 0}, {50, 9}, {100, 0}}, 3.0,
                   {{0, 0}, {50, 9}, {100, 0}}},
        FilterCase{"RingStartOnSideIsDropped", GK_SHAPE_AREA,
                   {{50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {50, 0}}, 0.0,
                   {{100, 0}, {100, 100}, {0, 100}, {0, 0}, {100, 0}}},
        FilterCase{"PartsKeepSeparators", GK_SHAPE_MULTILINE,
                   gktest::concat({{{0, 0}, {1, 0}, {2, 0}}, {kSeparator}, {{5, 5}, {6, 6}, {7, 7}}}), 0.0,
                   {{0, 0}, {2, 0}, kSeparator, {5, 5}, {7, 7}}},
        FilterCase{"HoleFilteredToo", GK_SHAPE_AREA,
                   gktest::concat({rect(0, 0, 100, 100), {{20, 20}, {20, 80}, {50, 80}, {80, 80}, {80, 20}, {20, 20}}}),
                   0.0, gktest::concat({rect(0, 0, 100, 100), rect(20, 20, 80, 80, true)})}),
    [](const testing::TestParamInfo<FilterCase> &info) { return info.param.name; });

TEST(FilterFeat, ZAndMeasuresTravelWithTheirPoints) {
  TestShape shape(GK_SHAPE_LINE, {{0, 0}, {1, 0}, {2, 0}, {2, 7}}, {10, 11, 12, 13}, {20, 21, 22, 23});
  ASSERT_EQ(GksFilterFeat(shape.get(), 0.0), 3);
  EXPECT_EQ(std::vector<int64_t>(shape.z.begin(), shape.z.begin() + 3), (std::vector<int64_t>{10, 12, 13}));
  EXPECT_EQ(std::vector<int64_t>(shape.m.begin(), shape.m.begin() + 3), (std::vector<int64_t>{20, 22, 23}));
}

struct FailCase {
  const char *name;
  GK_SHAPE_KIND kind;
  std::vector<GkSysPoint> input;
  double tolerance;
  GK_ERROR_CODE expected;
};

class FilterFeatFails : public testing::TestWithParam<FailCase> {};

TEST_P(FilterFeatFails, LeavesShapeIntact) {
  const FailCase &c = GetParam();
  TestShape shape(c.kind, c.input);
  EXPECT_EQ(GksFilterFeat(shape.get(), c.tolerance), c.expected);
  EXPECT_EQ(shape.used(), c.input);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilterFeatFails,
    testing::Values(
        FailCase{"SquareUnderHugeTolerance", GK_SHAPE_AREA, rect(0, 0, 10, 10), 1e6, GK_INTEGRITY_ERROR},
        /* The first part survives; the second, tiny one makes the call fail. */
        FailCase{"SecondPartCollapses", GK_SHAPE_MULTIAREA,
                 gktest::concat({{{0, 0}, {500, 0}, {250, 1}, {500, 500}, {0, 500}, {0, 0}}, {kSeparator},
                                 rect(600, 600, 602, 602)}),
                 5.0, GK_INTEGRITY_ERROR},
        FailCase{"OpenRing", GK_SHAPE_AREA, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0.0, GK_RING_NOT_CLOSED},
        FailCase{"PointKind", GK_SHAPE_POINT, {{1, 1}}, 0.0, GK_INVALID_KIND}),
    [](const testing::TestParamInfo<FailCase> &info) { return info.param.name; });

TEST(FilterFeat, MissingPoints) {
  GkShape shape{};
  shape.kind = GK_SHAPE_LINE;
  EXPECT_EQ(GksFilterFeat(&shape, 1.0), GK_NULL_ARGUMENT);
  EXPECT_EQ(GksFilterFeat(nullptr, 1.0), GK_NULL_ARGUMENT);
}

TEST(Filter, OpenRunKeepsEndsAndFarPoints) {
  const std::vector<GkSysPoint> run = {{0, 0}, {10, 1}, {20, 0}, {30, 40}, {40, 0}};
  std::vector<GkSysPoint> out(run.size());
  ASSERT_EQ(GksFilter(run.data(), 5, out.data(), 2.0), 4);
  EXPECT_EQ(std::vector<GkSysPoint>(out.begin(), out.begin() + 4),
            (std::vector<GkSysPoint>{{0, 0}, {20, 0}, {30, 40}, {40, 0}}));
}

} // namespace

} // namespace filter_test
