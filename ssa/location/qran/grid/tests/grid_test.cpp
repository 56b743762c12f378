#include "grid/base_size.h"
#include "grid/box_rect.h"
#include "status/qran_status.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

constexpr int32_t kColumns = 2880;
constexpr int32_t kRows = 1440;

std::vector<int32_t> Walk(const CBoxRect &rect)
{
  std::vector<int32_t> boxes;
  for (int32_t box = rect.First(); box != -1 && boxes.size() < 100; box = rect.Next(box))
    boxes.push_back(box);
  return boxes;
}

_ESRect Rect(float left, float top, float right, float bottom)
{
  return {left, top, right, bottom};
}

TEST(QranGrid, DefaultGridConstants)
{
  const CQRANBaseSize grid;
  EXPECT_EQ(grid.box_width, 125000);
  EXPECT_EQ(grid.box_height, 125000);
  EXPECT_EQ(grid.columns, kColumns);
  EXPECT_EQ(grid.rows, kRows);
  EXPECT_EQ(grid.x_margin, 2500);
  EXPECT_EQ(grid.half_unit, 8);
}

TEST(QranGrid, BoxOfPoint)
{
  const CQRANBaseSize grid;
  struct Case {
    _ESIPoint point;
    int32_t box;
    _ESIPoint clamped;
  } cases[] = {
      {{-179999999, 89999999}, 0, {-179999999, 89999999}},
      {{179999999, -89999999}, kColumns * kRows - 1, {179999999, -89999999}},
      // Beyond the bounds: clamped in place.
      {{-200000000, 95000000}, 0, {-180000000, 90000000}},
      // On the east bound: the last column of its row, not the next row.
      {{180000000, 89999999}, kColumns - 1, {180000000, 89999999}},
      // On the south bound: the last row.
      {{-179999999, -90000000}, (kRows - 1) * kColumns, {-179999999, -90000000}},
      {{-179875000, 89875000}, kColumns + 1, {-179875000, 89875000}},
  };
  for (Case &c : cases) {
    _ESIPoint point = c.point;
    EXPECT_EQ(grid.GetBoxID(point), c.box) << c.point.x << "," << c.point.y;
    EXPECT_EQ(point.x, c.clamped.x);
    EXPECT_EQ(point.y, c.clamped.y);
  }
}

TEST(QranGrid, BoxCornerOriginAndBounds)
{
  const CQRANBaseSize grid;
  const _ESIPoint corner = grid.GetBoxOffset(kColumns + 1);
  EXPECT_EQ(corner.x, -179875000);
  EXPECT_EQ(corner.y, 89875000);

  // Even boxes and rows sit 2496 out, odd ones 2504.
  EXPECT_EQ(grid.GetBoxOrigin(0).x, -180000000 - 2496);
  EXPECT_EQ(grid.GetBoxOrigin(0).y, 90000000 + 2496);
  EXPECT_EQ(grid.GetBoxOrigin(1).x, -179875000 - 2504);
  EXPECT_EQ(grid.GetBoxOrigin(kColumns).y, 89875000 + 2504);

  int32_t left, top, right, bottom;
  grid.GetBoxBounds(kColumns + 1, left, top, right, bottom);
  EXPECT_EQ(left, -179875000);
  EXPECT_EQ(right, -179750000);
  EXPECT_EQ(top, 89875000);
  EXPECT_EQ(bottom, 89750000);
}

TEST(QranGrid, BoxesOutsideTheGridAreRefused)
{
  const CQRANBaseSize grid;
  for (int32_t box : {-1, kColumns * kRows, 114740 * 500})
    for (bool version1 : {false, true}) {
      try {
        version1 ? grid.GetBoxOffsetV1(box) : grid.GetBoxOrigin(box);
        ADD_FAILURE() << box;
      } catch (const CQranX &raised) {
        EXPECT_EQ(raised.extended, 24);
      }
    }
}

TEST(QranGrid, RectsIntersect)
{
  EXPECT_TRUE(RectsIntersect(0, 10, 10, 0, 10, 20, 20, 10)); // corners touch
  EXPECT_TRUE(RectsIntersect(0, 10, 10, 0, 2, 8, 4, 2));     // inside
  EXPECT_FALSE(RectsIntersect(0, 10, 10, 0, 11, 10, 20, 0)); // east
  EXPECT_FALSE(RectsIntersect(0, 10, 10, 0, 0, -1, 10, -5)); // south
  EXPECT_FALSE(RectsIntersect(0, 10, 10, 0, -9, 10, -1, 0)); // west
  EXPECT_FALSE(RectsIntersect(0, 10, 10, 0, 0, 20, 10, 11)); // north
}

TEST(QranGrid, MarginsReachNeighbours)
{
  const CQRANBaseSize grid;
  // Inside box (row 1, column 5), clear of every margin: that box alone.
  const float x0 = -180000000.0f + 5 * 125000 + 50000;
  const float y0 = 90000000.0f - 125000 - 50000;
  EXPECT_EQ(Walk(grid.GetBoxesToProcess(Rect(x0, y0, x0 + 10000, y0 - 10000))),
            (std::vector<int32_t>{kColumns + 5}));

  // Within 2500 of the west side: the box to the west too.
  const float west = -180000000.0f + 5 * 125000 + 2000;
  EXPECT_EQ(Walk(grid.GetBoxesToProcess(Rect(west, y0, west + 10000, y0 - 10000))),
            (std::vector<int32_t>{kColumns + 4, kColumns + 5}));

  // Within the north margin: the row above too.
  const float north = 90000000.0f - 125000 - 1000;
  EXPECT_EQ(Walk(grid.GetBoxesToProcess(Rect(x0, north, x0 + 10000, north - 10000))),
            (std::vector<int32_t>{5, kColumns + 5}));

  // Within the south margin of the bottom row: no row below the grid.
  const float south = -90000000.0f + 1000;
  EXPECT_EQ(Walk(grid.GetBoxesToProcess(Rect(x0, south + 10000, x0 + 10000, south))),
            (std::vector<int32_t>{(kRows - 1) * kColumns + 5}));
}

TEST(QranGrid, WestAndEastBordersWrapWithinTheRow)
{
  const CQRANBaseSize grid;
  const float y0 = 90000000.0f - 125000 - 50000;
  // Column 0 near its west side: the first box is the row's last column,
  // and the walk goes on at column 0.
  const float west = -180000000.0f + 1000;
  const CBoxRect at_west = grid.GetBoxesToProcess(Rect(west, y0, west + 10000, y0 - 10000));
  EXPECT_EQ(at_west.First(), 2 * kColumns - 1);
  EXPECT_EQ(Walk(at_west), (std::vector<int32_t>{2 * kColumns - 1, kColumns}));

  // The last column near its east side: last column, then column 0.
  const float east = 180000000.0f - 1000;
  EXPECT_EQ(Walk(grid.GetBoxesToProcess(Rect(east - 10000, y0, east, y0 - 10000))),
            (std::vector<int32_t>{2 * kColumns - 1, kColumns}));
}

TEST(QranGrid, WalkInTheLastColumnEndsItsRow)
{
  // A rectangle inside the last column that reaches no margin is that box
  // alone: the walk must not wrap round the row.
  const CQRANBaseSize grid;
  const float x0 = 180000000.0f - 60000;
  const float y0 = 90000000.0f - 125000 - 50000;
  EXPECT_EQ(Walk(grid.GetBoxesToProcess(Rect(x0, y0, x0 + 10000, y0 - 10000))),
            (std::vector<int32_t>{2 * kColumns - 1}));
}

TEST(QranGrid, NorthMarginOfTheSecondRowAtColumnZero)
{
  // The box of row 1, column 0 near its north side (away from the west
  // margin) also covers row 0.
  const CQRANBaseSize grid;
  const float x0 = -180000000.0f + 50000;
  const float y0 = 90000000.0f - 125000 - 1000;
  EXPECT_EQ(Walk(grid.GetBoxesToProcess(Rect(x0, y0, x0 + 10000, y0 - 10000))),
            (std::vector<int32_t>{0, kColumns}));
}

TEST(QranGrid, NextRowEndsAtTheRectangleAndTheGrid)
{
  const CQRANBaseSize grid;
  const CBoxRect rect(grid, kColumns + 3, 4, 2);
  EXPECT_EQ(rect.NextRow(kColumns + 4), 2 * kColumns + 3);
  EXPECT_EQ(rect.NextRow(2 * kColumns + 4), -1);
  const CBoxRect to_bottom(grid, (kRows - 1) * kColumns, 0, kRows);
  EXPECT_EQ(to_bottom.NextRow((kRows - 1) * kColumns), -1);
  EXPECT_EQ(Walk(rect), (std::vector<int32_t>{kColumns + 3, kColumns + 4, 2 * kColumns + 3,
                                              2 * kColumns + 4}));
}

TEST(QranGrid, VersionOneGrid)
{
  const CQRANBaseSize grid(1, -180, 90, 179, -89, 8, 8, -1, -1, 4);
  EXPECT_EQ(grid.columns, 2872);
  EXPECT_EQ(grid.rows, 1432);
  EXPECT_EQ(grid.x_margin, 0);
  _ESIPoint point{-100000000, 40000000};
  const int32_t box = grid.GetBoxIDV1(point);
  EXPECT_EQ(box, (720 - 320) * 2872 + (-800 + 1440));
  const _ESIPoint corner = grid.GetBoxOffsetV1(box);
  EXPECT_EQ(corner.x, -100000000);
  EXPECT_EQ(corner.y, 40000000);
  int32_t left, top, right, bottom;
  grid.GetBoxBoundsV1(box, left, top, right, bottom);
  EXPECT_EQ(left, -100125000);
  EXPECT_EQ(right, -100000000);
  EXPECT_EQ(top, 40125000);
  EXPECT_EQ(bottom, 40000000);
  const CBoxRect rect = grid.GetBoxesToProcessV1(Rect(-100000000, 40000000, -99900000, 40000000));
  EXPECT_EQ(Walk(rect), (std::vector<int32_t>{box, box + 1}));
}

TEST(QranGrid, RefusesGridsThatCannotBeNumbered)
{
  struct Case {
    int32_t x_divisions, y_divisions, shift;
  } cases[] = {{0, 8, 4}, {8, 0, 4}, {255, 255, 4}, {8, 8, 17}, {8, 8, -1}};
  for (const Case &c : cases) {
    try {
      CQRANBaseSize grid(2, -180, 90, 180, -90, c.x_divisions, c.y_divisions, 50, 50, c.shift);
      ADD_FAILURE() << c.x_divisions << " " << c.y_divisions << " " << c.shift;
    } catch (const CQranX &raised) {
      EXPECT_EQ(raised.extended, 24);
    }
  }
}

TEST(QranGrid, RectangleCoordinatesOutsideThe32BitRange)
{
  const CQRANBaseSize grid;
  EXPECT_EQ(TruncateCoordinate(1e20f), INT32_MAX);
  EXPECT_EQ(TruncateCoordinate(-1e20f), INT32_MIN);
  EXPECT_EQ(TruncateCoordinate(NAN), 0);
  EXPECT_EQ(TruncateCoordinate(-2.9f), -2);
  const CBoxRect rect = grid.GetBoxesToProcess(Rect(-1e20f, 1e20f, -1e20f, 1e20f));
  EXPECT_EQ(rect.First(), kColumns - 1);
}

} // namespace
