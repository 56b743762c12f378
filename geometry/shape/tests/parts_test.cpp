#include <gtest/gtest.h>

#include <cstdlib>

#include "shape/gks_parts.h"
#include "shape_fixture.h"

namespace parts_test
{

namespace {

// Closed square ring with its lower-left corner at (x, y).
std::vector<GkSysPoint> square(int64_t x, int64_t y, int64_t side) {
  return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
}

std::vector<GkSysPoint> concat(std::initializer_list<std::vector<GkSysPoint>> runs) {
  std::vector<GkSysPoint> all;
  for (const auto &r : runs) all.insert(all.end(), r.begin(), r.end());
  return all;
}

TEST(Parts, CountsOffsetsAndSizes) {
  ShapePtr line = make_shape(GK_SHAPE_MULTILINE, {{1, 1}, {2, 2}, {3, 3}, kSep, {4, 4}, {5, 5}});
  EXPECT_EQ(GksShapeGetPartCount(line.get()), 2);
  EXPECT_EQ(GksShapeGetPartOffset(line.get(), 1), 0);
  EXPECT_EQ(GksShapeGetPartOffset(line.get(), 2), 4);
  EXPECT_EQ(GksShapeGetPartOffset(line.get(), 3), -1);
  EXPECT_EQ(GksShapeGetPartOffset(line.get(), 0), -1);
  EXPECT_EQ(GksShapeGetPartSize(line.get(), 0), 3);
  EXPECT_EQ(GksShapeGetPartSize(line.get(), 4), 2);
  EXPECT_EQ(GksShapeGetPartSize(line.get(), 3), 0);  // the separator
  EXPECT_EQ(GksShapeGetPartSize(line.get(), 9), 0);

  ShapePtr points = make_shape(GK_SHAPE_MULTIPOINT, {{1, 1}, {2, 2}, {3, 3}});
  EXPECT_EQ(GksShapeGetPartCount(points.get()), 3);
  EXPECT_EQ(GksShapeGetPartOffset(points.get(), 3), 2);
  EXPECT_EQ(GksShapeGetPartOffset(points.get(), 4), -1);
  EXPECT_EQ(GksShapeGetPartSize(points.get(), 2), 1);
  EXPECT_EQ(GksShapeGetPartSize(points.get(), 3), 0);

  ShapePtr nil = new_shape();
  EXPECT_EQ(GksShapeGetPartCount(nil.get()), 0);
  EXPECT_EQ(GksShapeGetPartOffset(nil.get(), 1), -1);
}

TEST(Parts, OuterRingAndHoleAreTwoRings) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, concat({square(0, 0, 10), square(2, 2, 2)}));
  EXPECT_EQ(GksShapeGetSubPartCount(area.get(), 0, 9), 2);
  EXPECT_EQ(GksShapeGetSubPartOffset(area.get(), 0, 9, 2), 5);
  EXPECT_EQ(GksShapeGetSubPartOffset(area.get(), 0, 9, 3), -1);
  int32_t parts = 0, rings = 0;
  GksShapeGetPartCounts(area.get(), &parts, &rings);
  EXPECT_EQ(parts, 1);
  EXPECT_EQ(rings, 2);
}

TEST(Parts, RingsEndAtTheFirstRepeatOfTheirStartWhateverTheFlag) {
  // The start point (0,0) occurs again later in the part: the first ring
  // closes there; the (0,0) after the second ring then starts a ring that
  // cannot close.
  for (const bool flag : {false, true}) {
    ShapePtr area = make_shape(GK_SHAPE_AREA,
                               {{0, 0}, {4, 0}, {4, 4}, {0, 0}, {1, 1}, {2, 1}, {1, 1}, {0, 0}});
    if (flag) area->flags |= GK_INCLUSIONS_ARE_RINGS_FLAG;
    EXPECT_EQ(GksShapeGetSubPartSize(area.get(), 0, 7, nullptr, 0), 4);
    EXPECT_EQ(GksShapeGetSubPartCount(area.get(), 0, 7), 0);
  }
  ShapePtr area = make_shape(GK_SHAPE_AREA,
                             {{0, 0}, {4, 0}, {4, 4}, {0, 0}, {0, 0}, {1, 1}, {2, 1}, {0, 0}});
  EXPECT_EQ(GksShapeGetSubPartCount(area.get(), 0, 7), 2);
  EXPECT_EQ(GksShapeGetSubPartOffset(area.get(), 0, 7, 2), 4);
}

TEST(Parts, UnclosedRingCountsAsNoRing) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  EXPECT_EQ(GksShapeGetSubPartCount(area.get(), 0, 3), 0);
  EXPECT_EQ(GksShapeGetSubPartOffset(area.get(), 0, 3, 1), -1);
  EXPECT_EQ(GksShapeGetSubPartSize(area.get(), 0, 3, nullptr, 0), 0);
  int32_t parts = 9, rings = 9;
  GksShapeGetPartCounts(area.get(), &parts, &rings);
  EXPECT_EQ(parts, 0);
  EXPECT_EQ(rings, 0);
}

// A part of 1,500 entries: an outer ring of 1,000 points whose start recurs
// twice in its middle (a first ring of 401 entries, then one of 599), and
// holes of 300 and 200 points.
std::vector<GkSysPoint> long_part() {
  std::vector<GkSysPoint> pts;
  auto ring = [&pts](int64_t x0, int32_t n) {
    const size_t begin = pts.size();
    for (int32_t i = 0; i < n - 1; ++i) pts.push_back({x0 + i, 5000 + (i % 7)});
    pts.push_back(pts[begin]);
  };
  ring(10, 1000);
  pts[400] = pts[401] = pts[0];
  ring(20000, 300);
  ring(40000, 200);
  return pts;
}

TEST(Parts, SortedIndexAnswersLikeTheLinearSearch) {
  const std::vector<GkSysPoint> pts = long_part();
  ASSERT_EQ(pts.size(), 1500u);
  for (bool inclusions : {false, true}) {
    ShapePtr area = make_shape(GK_SHAPE_AREA, pts);
    if (inclusions) area->flags |= GK_INCLUSIONS_ARE_RINGS_FLAG;
    const std::vector<int32_t> sizes{401, 599, 300, 200};

    EXPECT_EQ(GksShapeGetSubPartCount(area.get(), 0, 1499), static_cast<int32_t>(sizes.size()));
    GkPointRef *index = nullptr;
    int32_t length = 0;
    ASSERT_EQ(GksShapeSortPointArray(area.get(), 0, 1499, &index, &length), GK_SUCCESS);
    ASSERT_EQ(length, 1500);
    int32_t start = 0;
    for (size_t k = 0; k < sizes.size(); ++k) {
      EXPECT_EQ(GksShapeGetSubPartOffset(area.get(), 0, 1499, static_cast<int32_t>(k + 1)), start);
      EXPECT_EQ(GksShapeGetSubPartSize(area.get(), start, 1499, index, length), sizes[k]);
      EXPECT_EQ(GksShapeGetSubPartSize(area.get(), start, 1499, nullptr, 0), sizes[k]);
      int32_t count = 0;
      ASSERT_EQ(GkShapeGetNumPoints(area.get(), 1, static_cast<int32_t>(k + 1), &count), GK_SUCCESS);
      EXPECT_EQ(count, sizes[k]);
      start += sizes[k];
    }
    std::free(index);
  }
}

TEST(Parts, SearchPointRefFindsTheClosingEntry) {
  ShapePtr area = make_shape(GK_SHAPE_AREA, {{0, 0}, {4, 0}, {0, 0}, {4, 4}, {0, 0}});
  GkPointRef *index = nullptr;
  int32_t length = 0;
  ASSERT_EQ(GksShapeSortPointArray(area.get(), 0, 4, &index, &length), GK_SUCCESS);
  GkPointRef found{};
  const GkPointRef start{0, 0, 0}, missing{7, 7, 1}, wrongIndex{0, 0, 1};
  ASSERT_EQ(GksShapeSearchPointRef(area.get(), &start, index, length, &found), GK_SUCCESS);
  EXPECT_EQ(found.index, 2);
  area->flags |= GK_INCLUSIONS_ARE_RINGS_FLAG;
  ASSERT_EQ(GksShapeSearchPointRef(area.get(), &start, index, length, &found), GK_SUCCESS);
  EXPECT_EQ(found.index, 2);
  EXPECT_EQ(GksShapeSearchPointRef(area.get(), &missing, index, length, &found), GK_FAILURE);
  EXPECT_EQ(GksShapeSearchPointRef(area.get(), &wrongIndex, index, length, &found), GK_FAILURE);
  EXPECT_EQ(GksShapeSearchPointRef(area.get(), &start, nullptr, length, &found), GK_NULL_ARGUMENT);
  EXPECT_EQ(GksShapeSortPointArray(area.get(), 0, 4, nullptr, &length), GK_NULL_ARGUMENT);
  std::free(index);
}

TEST(Parts, ComparisonTypeByFamilies) {
  const struct {
    GK_SHAPE_KIND a, b;
    int32_t type;
  } cases[] = {{GK_SHAPE_POINT, GK_SHAPE_POINT, 0},       {GK_SHAPE_MULTIPOINT, GK_SHAPE_LINE, 1},
               {GK_SHAPE_SIMPLE_LINE, GK_SHAPE_POINT, 2}, {GK_SHAPE_POINT, GK_SHAPE_AREA, 3},
               {GK_SHAPE_MULTIAREA, GK_SHAPE_POINT, 4},   {GK_SHAPE_LINE, GK_SHAPE_SIMPLE_LINE, 5},
               {GK_SHAPE_LINE, GK_SHAPE_AREA, 6},         {GK_SHAPE_AREA, GK_SHAPE_MULTILINE, 7},
               {GK_SHAPE_AREA, GK_SHAPE_AREA, 8}};
  for (const auto &c : cases) {
    int32_t type = -1;
    ASSERT_EQ(GksFindComparisonType(c.a, c.b, &type), GK_SUCCESS);
    EXPECT_EQ(type, c.type) << c.a << " " << c.b;
  }
  int32_t type = -1;
  EXPECT_EQ(GksFindComparisonType(GK_SHAPE_NIL, GK_SHAPE_AREA, &type), GK_FAILURE);
}

}  // namespace

} // namespace parts_test
