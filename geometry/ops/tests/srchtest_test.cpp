#include "ops/srchtest.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ops/nvelop.h"
#include "ops/tests/test_shape.h"

namespace srchtest_test
{

using gktest::concat;
using gktest::rect;
using gktest::TestShape;

namespace
{

using Matrix = std::array<int32_t, 9>;

struct Shape : TestShape {
  Shape(GK_SHAPE_KIND kind, std::vector<GkSysPoint> pts) : TestShape(kind, std::move(pts))
  {
    EXPECT_EQ(GksNvelop(get()), GK_SUCCESS);
  }
};

/* The filter staged as the search methods expect it. */
struct Filter {
  GkStagedShape staged{};
  explicit Filter(GkShape *shape)
  {
    staged.shape = shape;
  }
  ~Filter()
  {
    std::free(staged.work);
  }
};

struct Relation {
  GK_RELATION_WORD word = 0;
  Matrix matrix{};
};

Relation relate(GkShape *g1, GkShape *g2)
{
  Filter filter(g1);
  Relation r;
  EXPECT_EQ(GksSrchTest(&filter.staged, g2, &r.word, r.matrix.data()), GK_SUCCESS);
  return r;
}

struct MatrixCase {
  const char *name;
  GK_SHAPE_KIND k1;
  std::vector<GkSysPoint> g1;
  GK_SHAPE_KIND k2;
  std::vector<GkSysPoint> g2;
  Matrix matrix; /* BB BI BE IB II IE EB EI EE */
};

class RelationMatrix : public testing::TestWithParam<MatrixCase>
{
};

TEST_P(RelationMatrix, CellsFollowTheIntersections)
{
  const MatrixCase &c = GetParam();
  Shape g1(c.k1, c.g1), g2(c.k2, c.g2);
  const Relation r = relate(g1.get(), g2.get());
  EXPECT_EQ(r.matrix, c.matrix);
  EXPECT_TRUE(r.word & GK_REL_COMPUTED);
}

constexpr GK_SHAPE_KIND P = GK_SHAPE_POINT, MP = GK_SHAPE_MULTIPOINT, L = GK_SHAPE_LINE,
                        A = GK_SHAPE_AREA;

INSTANTIATE_TEST_SUITE_P(
    Pairs, RelationMatrix,
    testing::Values(
        MatrixCase{"area_within_area",
                   A,
                   rect(2, 2, 4, 4),
                   A,
                   rect(0, 0, 10, 10),
                   {-1, 1, -1, -1, 2, -1, 1, 2, 2}},
        MatrixCase{"area_containing_area",
                   A,
                   rect(0, 0, 10, 10),
                   A,
                   rect(2, 2, 4, 4),
                   {-1, -1, 1, 1, 2, 2, -1, -1, 2}},
        MatrixCase{"areas_apart",
                   A,
                   rect(0, 0, 10, 10),
                   A,
                   rect(20, 0, 30, 10),
                   {-1, -1, 1, -1, -1, 2, 1, 2, 2}},
        MatrixCase{"areas_overlapping",
                   A,
                   rect(0, 0, 10, 10),
                   A,
                   rect(5, 5, 15, 15),
                   {0, 1, 1, 1, 2, 2, 1, 2, 2}},
        MatrixCase{"areas_sharing_a_side",
                   A,
                   rect(0, 0, 10, 10),
                   A,
                   rect(10, 0, 20, 10),
                   {1, -1, 1, -1, -1, 2, 1, 2, 2}},
        MatrixCase{"areas_touching_at_a_corner",
                   A,
                   rect(0, 0, 10, 10),
                   A,
                   rect(10, 10, 20, 20),
                   {0, -1, 1, -1, -1, 2, 1, 2, 2}},
        MatrixCase{"areas_identical",
                   A,
                   rect(0, 0, 10, 10),
                   A,
                   rect(0, 0, 10, 10),
                   {1, -1, -1, -1, 2, -1, -1, -1, 2}},
        MatrixCase{"area_in_the_hole_of_an_area",
                   A,
                   concat({rect(0, 0, 20, 20), rect(5, 5, 15, 15, true)}),
                   A,
                   rect(8, 8, 12, 12),
                   {-1, -1, 1, -1, -1, 2, 1, 2, 2}},
        MatrixCase{"line_crossing_area",
                   L,
                   {{5, 15}, {25, 15}},
                   A,
                   rect(10, 10, 20, 20),
                   {-1, -1, 0, 0, 1, 1, 1, 2, 2}},
        MatrixCase{"line_inside_area",
                   L,
                   {{12, 12}, {18, 18}},
                   A,
                   rect(10, 10, 20, 20),
                   {-1, 0, -1, -1, 1, -1, 1, 2, 2}},
        MatrixCase{"line_ending_on_area_boundary",
                   L,
                   {{5, 15}, {10, 15}},
                   A,
                   rect(10, 10, 20, 20),
                   {0, -1, 0, -1, -1, 1, 1, 2, 2}},
        MatrixCase{"line_along_area_side",
                   L,
                   {{10, 12}, {10, 18}},
                   A,
                   rect(10, 10, 20, 20),
                   {0, -1, -1, 1, -1, -1, 1, 2, 2}},
        MatrixCase{"closed_line_inside_area",
                   L,
                   {{12, 12}, {14, 12}, {14, 14}, {12, 12}},
                   A,
                   rect(10, 10, 20, 20),
                   {-1, -1, -1, -1, 1, -1, 1, 2, 2}},
        MatrixCase{"lines_crossing",
                   L,
                   {{0, 0}, {10, 10}},
                   L,
                   {{0, 10}, {10, 0}},
                   {-1, -1, 0, -1, 0, 1, 0, 1, 2}},
        MatrixCase{"lines_sharing_an_end",
                   L,
                   {{0, 0}, {5, 5}},
                   L,
                   {{5, 5}, {10, 0}},
                   {0, -1, 0, -1, -1, 1, 0, 1, 2}},
        MatrixCase{"lines_overlapping",
                   L,
                   {{0, 0}, {6, 0}},
                   L,
                   {{4, 0}, {10, 0}},
                   {-1, 0, 0, 0, 1, 1, 0, 1, 2}},
        MatrixCase{"line_containing_line",
                   L,
                   {{0, 0}, {10, 0}},
                   L,
                   {{2, 0}, {5, 0}},
                   {-1, -1, 0, 0, 1, 1, -1, -1, 2}},
        MatrixCase{
            "point_in_area", P, {{5, 5}}, A, rect(0, 0, 10, 10), {-1, -1, -1, -1, 0, -1, 1, 2, 2}},
        MatrixCase{"point_on_area_boundary",
                   P,
                   {{0, 5}},
                   A,
                   rect(0, 0, 10, 10),
                   {-1, -1, -1, 0, -1, -1, 1, 2, 2}},
        MatrixCase{"point_outside_area",
                   P,
                   {{5, 5}},
                   A,
                   rect(6, 0, 10, 10),
                   {-1, -1, -1, -1, -1, 0, 1, 2, 2}},
        MatrixCase{"point_inside_line",
                   P,
                   {{5, 5}},
                   L,
                   {{0, 0}, {10, 10}},
                   {-1, -1, -1, -1, 0, -1, 0, 1, 2}},
        MatrixCase{"point_at_line_end",
                   P,
                   {{0, 0}},
                   L,
                   {{0, 0}, {10, 10}},
                   {-1, -1, -1, 0, -1, -1, 0, 1, 2}},
        MatrixCase{"area_against_point_inside",
                   A,
                   rect(0, 0, 10, 10),
                   P,
                   {{5, 5}},
                   {-1, -1, 1, -1, 0, 2, -1, -1, 2}},
        MatrixCase{"equal_multipoints",
                   MP,
                   {{1, 1}, {2, 2}},
                   MP,
                   {{2, 2}, {1, 1}},
                   {-1, -1, -1, -1, 0, -1, -1, -1, 2}},
        MatrixCase{"multipoints_sharing_one",
                   MP,
                   {{1, 1}, {2, 2}},
                   MP,
                   {{2, 2}, {3, 3}},
                   {-1, -1, -1, -1, 0, 0, -1, 0, 2}},
        MatrixCase{"points_equal", P, {{1, 1}}, P, {{1, 1}}, {-1, -1, -1, -1, 0, -1, -1, -1, 2}},
        MatrixCase{"points_apart", P, {{1, 1}}, P, {{2, 1}}, {-1, -1, -1, -1, -1, 0, -1, 0, 2}},
        MatrixCase{"multipoint_partly_in_area",
                   MP,
                   {{5, 5}, {50, 50}},
                   A,
                   rect(0, 0, 10, 10),
                   {-1, -1, -1, -1, 0, 0, 1, 2, 2}},
        MatrixCase{"point_in_hole",
                   P,
                   {{10, 10}},
                   A,
                   concat({rect(0, 0, 20, 20), rect(5, 5, 15, 15, true)}),
                   {-1, -1, -1, -1, -1, 0, 1, 2, 2}},
        MatrixCase{"line_entering_area",
                   L,
                   {{5, 15}, {15, 15}},
                   A,
                   rect(10, 10, 20, 20),
                   {-1, 0, 0, 0, 1, 1, 1, 2, 2}},
        MatrixCase{"area_crossed_by_line",
                   A,
                   rect(10, 10, 20, 20),
                   L,
                   {{5, 15}, {25, 15}},
                   {-1, 0, 1, -1, 1, 2, 0, 1, 2}},
        MatrixCase{"line_across_a_hole",
                   L,
                   {{2, 10}, {18, 10}},
                   A,
                   concat({rect(0, 0, 20, 20), rect(5, 5, 15, 15, true)}),
                   {-1, 0, -1, 0, 1, 1, 1, 2, 2}},
        MatrixCase{"line_inside_a_hole",
                   L,
                   {{8, 10}, {12, 10}},
                   A,
                   concat({rect(0, 0, 20, 20), rect(5, 5, 15, 15, true)}),
                   {-1, -1, 0, -1, -1, 1, 1, 2, 2}},
        MatrixCase{"line_ending_at_area_vertex",
                   L,
                   {{0, 0}, {10, 10}},
                   A,
                   rect(10, 10, 20, 20),
                   {0, -1, 0, -1, -1, 1, 1, 2, 2}},
        MatrixCase{"closed_line_across_area",
                   L,
                   {{5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}},
                   A,
                   rect(10, 10, 20, 20),
                   {-1, -1, -1, 0, 1, 1, 1, 2, 2}},
        MatrixCase{"lines_t_contact",
                   L,
                   {{0, 0}, {10, 0}},
                   L,
                   {{5, 0}, {5, 5}},
                   {-1, -1, 0, 0, -1, 1, 0, 1, 2}},
        MatrixCase{"line_crossing_where_the_other_ends_on_itself",
                   L,
                   {{4, 4}, {18, 18}, {10, 18}, {10, 10}},
                   L,
                   {{14, 6}, {6, 14}},
                   {-1, 0, 0, -1, -1, 1, 0, 1, 2}},
        MatrixCase{"line_crossing_a_loop_closing_on_an_inner_vertex",
                   L,
                   {{2, 11}, {20, 11}},
                   L,
                   {{20, 20}, {2, 2}, {20, 2}, {11, 11}, {2, 20}, {11, 20}, {11, 11}},
                   {-1, -1, 0, 0, -1, 1, 0, 1, 2}},
        MatrixCase{"line_ending_at_an_inner_vertex",
                   L,
                   {{0, 0}, {10, 0}, {20, 0}},
                   L,
                   {{10, 0}, {10, 10}},
                   {-1, -1, 0, 0, -1, 1, 0, 1, 2}},
        MatrixCase{"line_from_the_start_of_a_closed_line",
                   L,
                   {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}},
                   L,
                   {{10, 10}, {5, 5}},
                   {-1, -1, -1, 0, -1, 1, 0, 1, 2}},
        MatrixCase{"ends_meeting_where_one_line_meets_itself",
                   L,
                   {{0, 10}, {10, 10}, {10, 20}, {5, 10}},
                   L,
                   {{5, 10}, {5, 5}},
                   {0, -1, 0, -1, -1, 1, 0, 1, 2}},
        MatrixCase{"line_across_an_end_that_lies_on_its_own_line",
                   L,
                   {{0, 10}, {10, 10}, {10, 20}, {5, 10}},
                   L,
                   {{0, 5}, {10, 15}},
                   {-1, 0, 0, 0, -1, 1, 0, 1, 2}},
        /* A crossing of one line inside a stretch the other runs along. */
        MatrixCase{"line_crossing_itself_against_itself",
                   L,
                   {{40, 40}, {160, 160}, {200, 60}, {60, 140}},
                   L,
                   {{40, 40}, {160, 160}, {200, 60}, {60, 140}},
                   {0, -1, -1, -1, 1, -1, -1, -1, 2}},
        MatrixCase{"line_crossed_where_it_runs_along_the_other",
                   L,
                   {{10, 0}, {0, 20}, {0, 0}, {20, 20}},
                   L,
                   {{0, 0}, {20, 20}},
                   {0, -1, 0, 0, 1, 1, -1, -1, 2}},
        MatrixCase{"lines_apart",
                   L,
                   {{0, 0}, {10, 0}},
                   L,
                   {{0, 5}, {10, 5}},
                   {-1, -1, 0, -1, -1, 1, 0, 1, 2}},
        MatrixCase{"area_inside_touching_a_side",
                   A,
                   rect(0, 2, 4, 4),
                   A,
                   rect(0, 0, 10, 10),
                   {1, 1, -1, -1, 2, -1, 1, 2, 2}},
        MatrixCase{"area_with_hole_and_area_filling_it",
                   A,
                   concat({rect(0, 0, 20, 20), rect(5, 5, 15, 15, true)}),
                   A,
                   rect(5, 5, 15, 15),
                   {1, -1, 1, -1, -1, 2, -1, 2, 2}}),
    [](const testing::TestParamInfo<MatrixCase> &info) { return std::string(info.param.name); });

TEST(RelationWord, SquaresSharingASideFromOppositeSides)
{
  Shape a(A, rect(0, 0, 10, 10)), b(A, rect(10, 0, 20, 10));
  const Relation r = relate(a.get(), b.get());
  const GK_RELATION_WORD both = GK_REL_OPPOSITE_SEGMENT | GK_REL_BOUNDARIES;
  EXPECT_EQ(r.word & both, both);
  EXPECT_FALSE(r.word & GK_REL_INTERIORS);
  EXPECT_EQ(r.matrix[GK_CELL_IE], 2);
  EXPECT_EQ(r.matrix[GK_CELL_EI], 2);
  Filter filter(a.get());
  GK_RELATION_WORD word;
  Matrix m;
  EXPECT_EQ(GksSrchComp(&filter.staged, b.get(), GK_SEARCH_II, &word, m.data(), 0), GK_FAILURE);
  EXPECT_EQ(GksSrchComp(&filter.staged, b.get(), GK_SEARCH_COMMON, &word, m.data(), 0), GK_SUCCESS);
}

TEST(RelationWord, SegmentInsideASideOfARing)
{
  Shape line(L, {{10, 12}, {10, 18}}), area(A, rect(10, 10, 20, 20));
  const Relation r = relate(line.get(), area.get());
  const GK_RELATION_WORD both = GK_REL_OVERLAP | GK_REL_TOUCH_INSIDE;
  EXPECT_EQ(r.word & both, both);
  Filter filter(line.get());
  GK_RELATION_WORD word;
  Matrix m;
  EXPECT_EQ(GksSrchComp(&filter.staged, area.get(), GK_SEARCH_II_NO_ET, &word, m.data(), 0),
            GK_FAILURE);
}

TEST(RelationWord, EqualMultipointsAreIdentical)
{
  Shape a(MP, {{1, 1}, {2, 2}}), b(MP, {{2, 2}, {1, 1}});
  const Relation r = relate(a.get(), b.get());
  EXPECT_EQ(r.word, GK_REL_COMPUTED | 0x82u | 0x1800u | GK_REL_IDENTICAL);
  Filter filter(a.get());
  GK_RELATION_WORD word;
  Matrix m;
  EXPECT_EQ(GksSrchComp(&filter.staged, b.get(), GK_SEARCH_IDENTICAL, &word, m.data(), 0),
            GK_SUCCESS);
}

/* Containment and identity follow the point sets, not the vertices. */
TEST(RelationWord, ExtraVertexKeepsTheSquareIdentical)
{
  Shape a(A, {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), b(A, rect(0, 0, 10, 10));
  for (const Relation &r : {relate(a.get(), b.get()), relate(b.get(), a.get())}) {
    EXPECT_EQ(r.word & 0x1840u, 0x1840u);
    EXPECT_EQ(r.matrix, (Matrix{1, -1, -1, -1, 2, -1, -1, -1, 2}));
  }
}

TEST(RelationWord, LineWithinLineUpToOneUnit)
{
  Shape a(L, {{0, 0}, {5, 0}, {10, 0}}), b(L, {{0, 0}, {10, 0}});
  const Relation r = relate(a.get(), b.get());
  EXPECT_TRUE(r.word & GK_REL_WITHIN);
  EXPECT_TRUE(r.word & GK_REL_CONTAINS);
}

TEST(SrchComp, PointInPolygonAndEnvelopeMethods)
{
  Shape point(P, {{5, 5}}), area(A, rect(0, 0, 10, 10)), line(L, {{0, 0}, {10, 10}}),
      corner(A, rect(10, 10, 20, 20));
  Filter filter(point.get());
  GK_RELATION_WORD word = 7;
  Matrix m;
  EXPECT_EQ(GksSrchComp(&filter.staged, line.get(), GK_SEARCH_PIP, &word, m.data(), 0), GK_FAILURE);
  EXPECT_EQ(GksSrchComp(&filter.staged, area.get(), GK_SEARCH_PIP, &word, m.data(), 0), GK_SUCCESS);
  EXPECT_EQ(word, 0x8080u);
  Filter areaFilter(area.get());
  EXPECT_EQ(GksSrchComp(&areaFilter.staged, corner.get(), GK_SEARCH_ENVP, &word, m.data(), 0),
            GK_SUCCESS);
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(GksSrchComp(&areaFilter.staged, corner.get(), 14, &word, m.data(), 0), GK_FAILURE);
}

TEST(EnvSect, EnvelopeWellInsideAnAreaFilter)
{
  Shape area(A, rect(0, 0, 100, 100));
  Filter filter(area.get());
  const int64_t inside[4] = {40, 40, 60, 60}, apart[4] = {200, 200, 300, 300},
                across[4] = {50, 50, 150, 150};
  EXPECT_EQ(GksEnvSect(&filter.staged, inside, GK_SEARCH_II), GK_ENVELOPE_INSIDE);
  EXPECT_EQ(GksEnvSect(&filter.staged, inside, GK_SEARCH_LCROSS), 0);
  EXPECT_EQ(GksEnvSect(&filter.staged, apart, GK_SEARCH_II), 0);
  EXPECT_EQ(GksEnvSect(&filter.staged, across, GK_SEARCH_II), 1);
  EXPECT_EQ(GksEnvSect(&filter.staged, across, GK_SEARCH_SC), 0);
  EXPECT_EQ(GksEnvSect(&filter.staged, across, GK_SEARCH_ENVP), 1);
}

} // namespace

} // namespace srchtest_test
