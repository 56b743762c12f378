#include <gtest/gtest.h>

#include <string>

#include "shape/gks_verify.h"
#include "shape_fixture.h"

namespace verify_test
{

namespace
{

using Points = std::vector<GkSysPoint>;
using Values = std::vector<int64_t>;

Points join(std::initializer_list<Points> parts)
{
  Points all;
  for (const Points &p : parts) {
    if (!all.empty())
      all.push_back(kSep);
    all.insert(all.end(), p.begin(), p.end());
  }
  return all;
}

Points operator+(Points a, const Points &b)
{
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Points square(int64_t x, int64_t y, int64_t side)
{
  return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
}

Points clockwise(int64_t x, int64_t y, int64_t side)
{
  return {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}};
}

struct VerifyCase {
  std::string name;
  GK_SHAPE_KIND kind;
  Points points;
  Values z;
  GK_ERROR_CODE expected;
};

class VerifyTable : public ::testing::TestWithParam<VerifyCase>
{
};

TEST_P(VerifyTable, ReturnsTheFirstBrokenRule)
{
  const VerifyCase &c = GetParam();
  ShapePtr shape = make_shape(c.kind, c.points, c.z);
  EXPECT_EQ(GksShapeVerify(shape.get()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, VerifyTable,
    ::testing::Values(
        VerifyCase{"bow_tie",
                   GK_SHAPE_AREA,
                   {{1, 1}, {11, 7}, {11, 1}, {1, 11}, {1, 1}},
                   {},
                   GK_SELF_INTERSECTION},
        VerifyCase{"symmetric_bow_tie",
                   GK_SHAPE_AREA,
                   {{1, 1}, {11, 1}, {1, 11}, {11, 11}, {1, 1}},
                   {},
                   GK_SHELL_WITHOUT_AREA},
        VerifyCase{"hole_outside",
                   GK_SHAPE_AREA,
                   {{1, 1},
                    {11, 1},
                    {11, 11},
                    {1, 11},
                    {1, 1},
                    {20, 20},
                    {20, 22},
                    {22, 22},
                    {22, 20},
                    {20, 20}},
                   {},
                   GK_HOLE_OUTSIDE_SHELL},
        VerifyCase{"outer_inside_outer",
                   GK_SHAPE_MULTIAREA,
                   join({square(1, 1, 20), square(5, 5, 2)}),
                   {},
                   GK_PARTS_OVERLAP},
        VerifyCase{"island_in_hole",
                   GK_SHAPE_MULTIAREA,
                   join({square(1, 1, 20) + clockwise(4, 4, 10), square(6, 6, 2)}),
                   {},
                   GK_SUCCESS},
        /* The rounded midpoint of the hole's side falls outside the thin outer ring. */
        VerifyCase{"thin_hole_in_thin_ring",
                   GK_SHAPE_AREA,
                   {{46, 58}, {37, 33}, {43, 57}, {46, 58}, {42, 51}, {43, 52}, {38, 36}, {42, 51}},
                   {},
                   GK_SUCCESS},
        /* Rings may meet at vertices they share; a vertex of one ring on a
           side of another is a crossing of boundaries. */
        VerifyCase{"hole_from_the_first_vertex_of_the_outer_ring",
                   GK_SHAPE_AREA,
                   square(1, 1, 10) + Points{{1, 1}, {3, 5}, {5, 3}, {1, 1}},
                   {},
                   GK_SUCCESS},
        VerifyCase{"holes_meeting_at_a_vertex",
                   GK_SHAPE_AREA,
                   square(1, 1, 10) + Points{{3, 3}, {6, 6}, {3, 9}, {3, 3}} +
                       Points{{6, 6}, {9, 3}, {9, 9}, {6, 6}},
                   {},
                   GK_SUCCESS},
        VerifyCase{"parts_meeting_at_a_vertex",
                   GK_SHAPE_MULTIAREA,
                   join({square(1, 1, 5), square(6, 6, 5)}),
                   {},
                   GK_SUCCESS},
        VerifyCase{"island_meeting_its_hole_at_a_vertex",
                   GK_SHAPE_MULTIAREA,
                   join({square(1, 1, 20) + clockwise(6, 6, 10),
                         Points{{6, 6}, {11, 9}, {9, 11}, {6, 6}}}),
                   {},
                   GK_SUCCESS},
        VerifyCase{"hole_vertex_on_a_side_of_the_outer_ring",
                   GK_SHAPE_AREA,
                   square(1, 1, 10) + Points{{6, 1}, {7, 3}, {5, 3}, {6, 1}},
                   {},
                   GK_SELF_INTERSECTION},
        VerifyCase{"part_vertex_on_a_side_of_another_part",
                   GK_SHAPE_MULTIAREA,
                   join({square(1, 1, 5), {{6, 3}, {9, 1}, {9, 6}, {6, 3}}}),
                   {},
                   GK_SELF_INTERSECTION},
        VerifyCase{"closed_simple_line", GK_SHAPE_SIMPLE_LINE, square(1, 1, 5), {}, GK_SUCCESS},
        VerifyCase{"simple_line_touching_its_middle",
                   GK_SHAPE_SIMPLE_LINE,
                   {{1, 1}, {11, 1}, {11, 11}, {6, 1}},
                   {},
                   GK_SELF_INTERSECTION},
        VerifyCase{"simple_line_crossing",
                   GK_SHAPE_SIMPLE_LINE,
                   {{1, 1}, {11, 11}, {11, 1}, {1, 11}},
                   {},
                   GK_SELF_INTERSECTION},
        VerifyCase{"simple_line_3d_passing_above",
                   GK_SHAPE_SIMPLE_LINE,
                   {{1, 1}, {11, 11}, {11, 1}, {1, 11}},
                   {0, 0, 5, 5},
                   GK_SUCCESS},
        VerifyCase{"simple_line_3d_crossing",
                   GK_SHAPE_SIMPLE_LINE,
                   {{1, 1}, {11, 11}, {11, 1}, {1, 11}},
                   {2, 2, 2, 2},
                   GK_SELF_INTERSECTION},
        VerifyCase{"plain_line_crossing",
                   GK_SHAPE_LINE,
                   {{1, 1}, {11, 11}, {11, 1}, {1, 11}},
                   {},
                   GK_SUCCESS},
        VerifyCase{"area_z_not_closing",
                   GK_SHAPE_AREA,
                   square(1, 1, 5),
                   {1, 1, 1, 1, 2},
                   GK_RING_NOT_CLOSED},
        VerifyCase{"area_vertical_segment",
                   GK_SHAPE_AREA,
                   {{1, 1}, {6, 1}, {6, 1}, {6, 6}, {1, 6}, {1, 1}},
                   {0, 0, 3, 0, 0, 0},
                   GK_VERTICAL_SHELL_LINE},
        VerifyCase{"area_part_of_three_points",
                   GK_SHAPE_AREA,
                   {{1, 1}, {5, 1}, {1, 1}},
                   {},
                   GK_TOO_FEW_POINTS},
        VerifyCase{
            "separator_first", GK_SHAPE_LINE, {kSep, {1, 1}, {2, 2}}, {}, GK_MISPLACED_SEPARATOR},
        VerifyCase{"spike_stopping_short",
                   GK_SHAPE_AREA,
                   {{1, 1}, {11, 1}, {11, 11}, {1, 11}, {1, 6}, {6, 6}, {3, 6}, {1, 5}, {1, 1}},
                   {},
                   GK_SELF_INTERSECTION},
        VerifyCase{"collinear_overlap_in_simple_line",
                   GK_SHAPE_SIMPLE_LINE,
                   {{1, 1}, {9, 1}, {9, 5}, {5, 5}, {5, 1}, {3, 1}},
                   {},
                   GK_SELF_INTERSECTION},
        VerifyCase{"collinear_meeting_at_path_ends",
                   GK_SHAPE_MULTI_SIMPLE_LINE,
                   join({{{5, 1}, {1, 1}}, {{5, 1}, {9, 1}}}),
                   {},
                   GK_SUCCESS}),
    [](const ::testing::TestParamInfo<VerifyCase> &info) { return info.param.name; });

TEST(Verify, ClockwiseSquareComesBackCounterClockwise)
{
  ShapePtr area = make_shape(GK_SHAPE_AREA, clockwise(1, 1, 10));
  ASSERT_EQ(GksShapeVerify(area.get()), GK_SUCCESS);
  EXPECT_EQ(entries(area.get()), square(1, 1, 10));
  EXPECT_EQ(area->area, 100.0);
  EXPECT_EQ(area->length, 40.0);
  EXPECT_EQ(area->flags & (GK_EXTENT_FLAG | GK_AREA_FLAG | GK_LENGTH_FLAG),
            GK_EXTENT_FLAG | GK_AREA_FLAG | GK_LENGTH_FLAG);
  EXPECT_EQ(area->envelope.maxx, 11);
}

TEST(Verify, HoleTouchingTheOuterRingIsRebuiltIntoSeparateRings)
{
  // Hole (11,11) (9,5) (5,9) runs clockwise and touches the outer corner.
  Points pts = square(1, 1, 10);
  for (GkSysPoint p : {GkSysPoint{11, 11}, {9, 5}, {5, 9}, {11, 11}})
    pts.push_back(p);
  ShapePtr area = make_shape(GK_SHAPE_AREA, pts);
  area->flags |= GK_INCLUSIONS_ARE_RINGS_FLAG;
  ASSERT_EQ(GksShapeVerify(area.get()), GK_SUCCESS);
  EXPECT_EQ(area->kind, GK_SHAPE_AREA);
  ASSERT_EQ(area->numPoints, 9);
  EXPECT_EQ(area->points[0], area->points[4]);
  EXPECT_EQ(area->points[5], area->points[8]);
  EXPECT_DOUBLE_EQ(area->area, 100.0 - 16.0);
  EXPECT_EQ(area->flags & (GK_EXTENT_FLAG | GK_AREA_FLAG | GK_LENGTH_FLAG),
            GK_EXTENT_FLAG | GK_AREA_FLAG | GK_LENGTH_FLAG);
  EXPECT_FALSE(area->flags & GK_INCLUSIONS_ARE_RINGS_FLAG);
}

TEST(Verify, SquaresSharingASideDissolveIntoOneRing)
{
  ShapePtr area = make_shape(GK_SHAPE_MULTIAREA, join({square(1, 1, 10), square(11, 1, 10)}));
  ASSERT_EQ(GksShapeVerify(area.get()), GK_SUCCESS);
  EXPECT_EQ(area->kind, GK_SHAPE_AREA);
  EXPECT_EQ(area->area, 200.0);
  EXPECT_EQ(area->points[0], area->points[area->numPoints - 1]);
  EXPECT_EQ(area->envelope.maxx, 21);
}

// Parts touching at a corner are rebuilt largest first, equal ones in the
// order given, so verifying the result again leaves it as it is.
TEST(Verify, RebuiltPartsKeepTheirOrderWhenVerifiedAgain)
{
  const struct {
    const char *name;
    Points given, rebuilt;
  } cases[] = {
      {"equal_parts", join({square(1, 1, 10), square(11, 11, 10)}),
       join({square(1, 1, 10), square(11, 11, 10)})},
      {"equal_parts_given_the_other_way", join({square(11, 11, 10), square(1, 1, 10)}),
       join({square(11, 11, 10), square(1, 1, 10)})},
      {"larger_part_second", join({square(1, 1, 10), square(11, 11, 20)}),
       join({square(11, 11, 20), square(1, 1, 10)})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ShapePtr area = make_shape(GK_SHAPE_MULTIAREA, c.given);
    ASSERT_EQ(GksShapeVerify(area.get()), GK_SUCCESS);
    EXPECT_EQ(entries(area.get()), c.rebuilt);
    ASSERT_EQ(GksShapeVerify(area.get()), GK_SUCCESS);
    EXPECT_EQ(entries(area.get()), c.rebuilt);
  }
}

TEST(Verify, SpikeBackToItsVertexIsDropped)
{
  ShapePtr area =
      make_shape(GK_SHAPE_AREA, {{1, 1}, {11, 1}, {11, 11}, {6, 6}, {11, 11}, {1, 11}, {1, 1}});
  ASSERT_EQ(GksShapeVerify(area.get()), GK_SUCCESS);
  EXPECT_EQ(entries(area.get()), square(1, 1, 10));
}

TEST(OrderShells, GroupsHolesAfterTheirOuterRing)
{
  // Small outer ring first, then a hole, then the big ring holding the hole.
  Points pts = square(30, 30, 4);
  for (const Points &r : {square(5, 5, 4), square(1, 1, 20)})
    pts.insert(pts.end(), r.begin(), r.end());
  ShapePtr shape = make_shape(GK_SHAPE_NIL, pts);
  ASSERT_EQ(GksOrderShells(shape.get()), GK_SUCCESS);
  EXPECT_EQ(shape->kind, GK_SHAPE_MULTIAREA);
  Points expected = square(1, 1, 20);
  expected.push_back({-1, -1});
  for (const Points &r : {square(5, 5, 4)})
    expected.insert(expected.end(), r.begin(), r.end());
  expected.push_back(kSep);
  for (const Points &r : {square(30, 30, 4)})
    expected.insert(expected.end(), r.begin(), r.end());
  EXPECT_EQ(entries(shape.get()), expected);
  EXPECT_EQ(shape->envelope.maxx, 34);

  ASSERT_EQ(GksShapeVerify(shape.get()), GK_SUCCESS);
  EXPECT_EQ(shape->area, 400.0 - 16.0 + 16.0);
}

TEST(OrderShells, Failures)
{
  ShapePtr open = make_shape(GK_SHAPE_NIL, {{1, 1}, {2, 1}, {2, 2}});
  EXPECT_EQ(GksOrderShells(open.get()), GK_RING_NOT_CLOSED);
  ShapePtr negative = make_shape(GK_SHAPE_NIL, {{1, 1}, {2, 1}, kSep, {1, 1}});
  EXPECT_EQ(GksOrderShells(negative.get()), GK_INVALID_SYSTEM_UNITS);
  EXPECT_EQ(GksOrderShells(nullptr), GK_NULL_ARGUMENT);
}

} // namespace

} // namespace verify_test
