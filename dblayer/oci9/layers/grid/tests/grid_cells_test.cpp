// The level rule, cell numbering and rows of the grid spatial index.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "core/value_conversions.h"
#include "layers/grid/grid_cells.h"

namespace
{

constexpr int64_t kG = 100;

struct LevelCase {
  const char *name;
  int64_t sizes[3];
  int64_t envelope[4];
  int32_t status;
  std::size_t rows;
  int32_t level;
};

TEST(GridFeatureRows, LevelRuleAndRowCounts)
{
  const LevelCase cases[] = {
      {"point", {kG, 1000, 0}, {150, 250, 150, 250}, 0, 1, 1},
      {"2x2 stays on level 1", {kG, 1000, 0}, {150, 150, 250, 250}, 0, 4, 1},
      {"2x3 moves to level 2", {kG, 1000, 0}, {150, 150, 250, 350}, 0, 1, 2},
      {"three sizes, wide: level 3", {kG, 200, 10000}, {0, 0, 999, 999}, 0, 1, 3},
      {"no third size: level 2 keeps all cells", {kG, 200, 0}, {0, 0, 999, 999}, 0, 25, 2},
      {"one size, 30x30", {kG, 0, 0}, {0, 0, 2999, 2999}, 0, 900, 1},
      {"one size, 40x30", {kG, 0, 0}, {0, 0, 3999, 2999}, DB_GRID_TOO_SMALL, 0, 0},
  };
  for (const LevelCase &c : cases) {
    std::vector<DB_SPIX_ROW> rows;
    ASSERT_EQ(db_grid_feature_rows(c.sizes, 7, c.envelope, &rows), c.status) << c.name;
    ASSERT_EQ(rows.size(), c.rows) << c.name;
    for (const DB_SPIX_ROW &row : rows) {
      EXPECT_EQ(db_grid_level_of_cell(row.gx), c.level) << c.name;
      EXPECT_EQ(db_grid_level_of_cell(row.gy), c.level) << c.name;
      EXPECT_EQ(row.sp_fid, 7);
      EXPECT_EQ(row.emaxx, c.envelope[2]);
    }
  }
}

TEST(GridFeatureRows, RowsRunGxOuterGyInnerWithTheLevelOffset)
{
  const int64_t sizes[3] = {kG, 1000, 0};
  const int64_t envelope[4] = {150, 150, 250, 350};
  std::vector<DB_SPIX_ROW> rows;
  ASSERT_EQ(db_grid_feature_rows(sizes, 1, envelope, &rows), 0);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].gx, DB_GRID_LEVEL2_OFFSET);

  const int64_t one_level[3] = {kG, 0, 0};
  rows.clear();
  ASSERT_EQ(db_grid_feature_rows(one_level, 1, envelope, &rows), 0);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].gx, 1);
  EXPECT_EQ(rows[0].gy, 1);
  EXPECT_EQ(rows[1].gy, 2);
  EXPECT_EQ(rows[3].gx, 2);
  EXPECT_EQ(rows[3].gy, 1);
}

// A count whose product overflows is more than 1000, not at most 4.
TEST(GridFeatureRows, OverflowingCellCountIsRefused)
{
  const int64_t big = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(db_grid_cell_count({0, 0, big - 1, big - 1}), big);
  EXPECT_EQ(db_grid_cell_count({0, 0, 3037000499LL, 3037000499LL}), big);
  const int64_t sizes[3] = {1, 0, 0};
  const int64_t envelope[4] = {0, 0, big - 1, big - 1};
  std::vector<DB_SPIX_ROW> rows;
  EXPECT_EQ(db_grid_feature_rows(sizes, 1, envelope, &rows), DB_GRID_TOO_SMALL);
  EXPECT_TRUE(rows.empty());
  int64_t gminx = 0, gminy = 0, gmaxx = 0, gmaxy = 0;
  const int64_t wide = 4000000000LL;
  db_compute_feature_grid_cells(1, 2, 0, 0, 0, wide, wide, &gminx, &gminy, &gmaxx, &gmaxy);
  EXPECT_EQ(gminx, DB_GRID_LEVEL2_OFFSET);
}

TEST(GridCells, LevelOfStoredCells)
{
  EXPECT_EQ(db_grid_level_of_cell(16777215), 1);
  EXPECT_EQ(db_grid_level_of_cell(16777216), 2);
  EXPECT_EQ(db_grid_level_of_cell(33554431), 2);
  EXPECT_EQ(db_grid_level_of_cell(33554432), 3);
}

TEST(GridEnvelopes, OneRectanglePerLevelInUse)
{
  const int64_t sizes[3] = {kG, 0, 5000};
  const int64_t window[4] = {150, 250, 1050, 1150};
  int32_t offsets[3] = {};
  int64_t rectangles[3][4] = {{-1, -1, -1, -1}, {-2, -2, -2, -2}, {-3, -3, -3, -3}};
  db_compute_grid_envps(sizes, window, offsets, rectangles);
  EXPECT_EQ(offsets[1], 0x1000000);
  EXPECT_EQ(offsets[2], 0x2000000);
  EXPECT_EQ(rectangles[0][0], 1);
  EXPECT_EQ(rectangles[0][3], 11);
  // Levels after the first zero size stay as set.
  EXPECT_EQ(rectangles[1][0], -2);
  EXPECT_EQ(rectangles[2][0], -3);

  uint8_t varnums[3][4][DB_VARNUM_SLOT_SIZE] = {};
  db_grid_envps_to_varnums(rectangles, sizes, varnums);
  int64_t back = 0;
  ASSERT_EQ(db_varnumber_to_int64(varnums[0][3], &back), 1);
  EXPECT_EQ(back, 11);
  EXPECT_EQ(varnums[1][0][0], 0);
}

TEST(GridSizes, ToSystemUnits)
{
  VL_COORDREF coordref{};
  coordref.xyUnits = 1000;
  const double sizes[3] = {0.25, 1.0, 0.0};
  int64_t system[3] = {};
  ASSERT_EQ(db_grid_sizes_to_system(sizes, &coordref, system), 0);
  EXPECT_EQ(system[0], 250);
  EXPECT_EQ(system[1], 1000);
  EXPECT_EQ(system[2], 0);
  const double negative[3] = {-1.0, 0, 0};
  EXPECT_NE(db_grid_sizes_to_system(negative, &coordref, system), 0);
}

} // namespace
