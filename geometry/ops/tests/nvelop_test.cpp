#include "ops/nvelop.h"

#include <gtest/gtest.h>

#include "ops/tests/test_shape.h"

namespace nvelop_test
{

using gktest::concat;
using gktest::kSeparator;
using gktest::rect;
using gktest::TestShape;

namespace {

constexpr GkSysPoint kEmpty = {-1, -1};

TEST(Nvelop, NilShapeBecomesEmpty) {
  TestShape s(GK_SHAPE_NIL, {{5, 5}});
  ASSERT_EQ(GksNvelop(s.get()), GK_SUCCESS);
  EXPECT_EQ(s->numPoints, 0);
  EXPECT_EQ(s->envelope.minx, INT64_MAX);
  EXPECT_EQ(s->envelope.miny, INT64_MAX);
  EXPECT_EQ(s->envelope.maxx, 0);
  EXPECT_EQ(s->envelope.maxy, 0);
}

struct CleanCase {
  const char *name;
  GK_SHAPE_KIND kind;
  std::vector<GkSysPoint> in;
  GK_ERROR_CODE result;
  GK_SHAPE_KIND kindAfter;
  std::vector<GkSysPoint> out;
};

class NvelopCleaning : public testing::TestWithParam<CleanCase> {};

TEST_P(NvelopCleaning, CleansPointsAndFixesKind) {
  const CleanCase &c = GetParam();
  TestShape s(c.kind, c.in);
  ASSERT_EQ(GksNvelop(s.get()), c.result);
  if (c.result != GK_SUCCESS) return;
  EXPECT_EQ(s->kind, c.kindAfter);
  EXPECT_EQ(s.used(), c.out);
}

const GkSysPoint A{1, 1}, B{5, 2}, C{7, 9};

INSTANTIATE_TEST_SUITE_P(
    Cases, NvelopCleaning,
    testing::Values(
        CleanCase{"multipoint_of_one", GK_SHAPE_MULTIPOINT, {A}, GK_SUCCESS, GK_SHAPE_POINT, {A}},
        CleanCase{"point_of_two", GK_SHAPE_POINT, {A, B}, GK_SUCCESS, GK_SHAPE_MULTIPOINT, {A, B}},
        CleanCase{"multipoint_keeps_repeats", GK_SHAPE_MULTIPOINT, {A, A, B}, GK_SUCCESS, GK_SHAPE_MULTIPOINT, {A, A, B}},
        CleanCase{"repeated_line_point", GK_SHAPE_LINE, {A, A, B}, GK_SUCCESS, GK_SHAPE_LINE, {A, B}},
        CleanCase{"double_separator", GK_SHAPE_LINE, {A, B, kSeparator, kSeparator, B, C}, GK_SUCCESS, GK_SHAPE_MULTILINE,
                  {A, B, kSeparator, B, C}},
        CleanCase{"trailing_separator", GK_SHAPE_MULTILINE, {A, B, C, kSeparator}, GK_SUCCESS, GK_SHAPE_LINE, {A, B, C}},
        CleanCase{"empty_points_dropped", GK_SHAPE_LINE, {A, kEmpty, kEmpty, B, C}, GK_SUCCESS, GK_SHAPE_LINE, {A, B, C}},
        CleanCase{"point_after_empty_run_kept", GK_SHAPE_LINE, {A, B, kEmpty, B, C}, GK_SUCCESS, GK_SHAPE_LINE, {A, B, B, C}},
        CleanCase{"separator_first", GK_SHAPE_LINE, {kSeparator, A, B}, GK_MISPLACED_SEPARATOR, 0, {}},
        CleanCase{"separator_in_multipoint", GK_SHAPE_MULTIPOINT, {A, kSeparator, B}, GK_MISPLACED_SEPARATOR, 0, {}},
        CleanCase{"line_part_of_one_point", GK_SHAPE_LINE, {A, B, kSeparator, C}, GK_TOO_FEW_POINTS, 0, {}},
        CleanCase{"line_shrinks_to_one", GK_SHAPE_LINE, {A, A}, GK_TOO_FEW_POINTS, 0, {}},
        CleanCase{"area_second_part_of_three", GK_SHAPE_AREA,
                  concat({rect(0, 0, 4, 4), {kSeparator, {5, 5}, {6, 5}, {5, 5}}}), GK_TOO_FEW_POINTS, 0, {}},
        CleanCase{"multipart_area_of_one_part", GK_SHAPE_MULTIAREA, rect(0, 0, 4, 4), GK_SUCCESS, GK_SHAPE_AREA,
                  rect(0, 0, 4, 4)},
        CleanCase{"negative_x", GK_SHAPE_LINE, {{-5, 0}, B}, GK_COORD_OUT_OF_RANGE, 0, {}},
        CleanCase{"unknown_kind", 3, {A, B}, GK_INVALID_KIND, 0, {}}),
    [](const testing::TestParamInfo<CleanCase> &info) { return std::string(info.param.name); });

TEST(Nvelop, ErrorsBeforeCleaning) {
  TestShape none(GK_SHAPE_LINE, {});
  EXPECT_EQ(GksNvelop(none.get()), GK_TOO_FEW_POINTS);
  TestShape noArray(GK_SHAPE_LINE, {A, B});
  noArray->points = nullptr;
  EXPECT_EQ(GksNvelop(noArray.get()), GK_NULL_ARGUMENT);
}

TEST(Nvelop, EqualXYWithDifferentZStayApart) {
  TestShape s(GK_SHAPE_LINE, {A, A, B}, {1, 2, 3});
  ASSERT_EQ(GksNvelop(s.get()), GK_SUCCESS);
  EXPECT_EQ(s->numPoints, 3);
  TestShape flat(GK_SHAPE_LINE, {A, A, B}, {1, 1, 3});
  ASSERT_EQ(GksNvelop(flat.get()), GK_SUCCESS);
  EXPECT_EQ(flat->numPoints, 2);
  EXPECT_EQ(flat.z[1], 3) << "z moves down with its point";
}

TEST(Nvelop, EnvelopeAndRangesSkipSeparatorsAndMissingMeasures) {
  TestShape s(GK_SHAPE_LINE, {{10, 20}, {30, 5}, kSeparator, {2, 40}, {3, 41}}, {7, -3, 99, 12, 0}, {-1, 4, 99, 9, -5});
  ASSERT_EQ(GksNvelop(s.get()), GK_SUCCESS);
  EXPECT_EQ(s->kind, GK_SHAPE_MULTILINE);
  EXPECT_EQ(s->envelope.minx, 2);
  EXPECT_EQ(s->envelope.miny, 5);
  EXPECT_EQ(s->envelope.maxx, 30);
  EXPECT_EQ(s->envelope.maxy, 41);
  EXPECT_EQ(s->zRange[0], -3);
  EXPECT_EQ(s->zRange[1], 12);
  EXPECT_EQ(s->mRange[0], 4);
  EXPECT_EQ(s->mRange[1], 9);
  EXPECT_EQ(s.z[2], 0) << "separator z is cleared";
  EXPECT_EQ(s.m[2], 0) << "separator measure is cleared";
}

TEST(Nvelop, NoMeasureAtAllLeavesRangeMissing) {
  TestShape s(GK_SHAPE_LINE, {A, B}, {}, {-1, -1});
  ASSERT_EQ(GksNvelop(s.get()), GK_SUCCESS);
  EXPECT_EQ(s->mRange[0], -1);
  EXPECT_EQ(s->mRange[1], -1);
}

TEST(LongestSegment, CoversHolesAndPrefersTheFirstOfEqualLengths) {
  /* Outer 10x10 square, hole with one 8-unit side: the outer sides win. */
  TestShape area(GK_SHAPE_AREA, concat({rect(0, 0, 10, 10), rect(1, 1, 9, 2, true)}));
  EXPECT_EQ(GksLongestSegment(area.get()), area.points.data());
  /* A hole segment longer than every side of the outer ring is found. */
  TestShape dense(GK_SHAPE_AREA, {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}, {0, 0},
                                  {1, 1}, {1, 9}, {9, 1}, {1, 1}});
  EXPECT_EQ(GksLongestSegment(dense.get()), dense.points.data() + 10);
  TestShape line(GK_SHAPE_LINE, {{0, 0}, {3, 4}, {6, 8}, {6, 8}});
  EXPECT_EQ(GksLongestSegment(line.get()), line.points.data());
  TestShape points(GK_SHAPE_MULTIPOINT, {{0, 0}, {3, 4}});
  EXPECT_EQ(GksLongestSegment(points.get()), nullptr);
  TestShape flat(GK_SHAPE_LINE, {{2, 2}, {2, 2}});
  EXPECT_EQ(GksLongestSegment(flat.get()), nullptr);
}

} // namespace

} // namespace nvelop_test
