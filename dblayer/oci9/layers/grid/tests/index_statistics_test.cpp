// The statistics of grid index rows in cell order, and the read of a
// rebuild.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "layers/grid/grid_cells.h"
#include "layers/grid/index_rebuild.h"

namespace index_statistics_test
{

constexpr int64_t kG = 100; // one grid size on every level

VL_SI_STATS scan(const std::vector<std::vector<int64_t>> &rows)
{
  VL_SI_STATS statistics;
  db_si_stats_clear(&statistics);
  DB_SI_STATS_SCAN state;
  state.sizes[0] = state.sizes[1] = state.sizes[2] = kG;
  for (const auto &row : rows)
    db_si_stats_add_row(&statistics, &state, row.data());
  db_si_stats_finish(&statistics, &state);
  return statistics;
}

struct Counts {
  int32_t features, records, cells, most, inside, group0, group1, group2, group3;
};

Counts counts_of(const VL_GRID_STATS &g)
{
  return {g.features,       g.indexRecords,   g.gridCells,      g.maxFPG,        g.featuresInside1,
          g.groupCounts[0], g.groupCounts[1], g.groupCounts[2], g.groupCounts[3]};
}

bool operator==(const Counts &a, const Counts &b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(IndexStatistics, CountsPerLevelCellAndFeature)
{
  // Rows: gx, gy, eminx, eminy, emaxx, emaxy.
  std::vector<std::vector<int64_t>> twelve; // 4 x 3 cells on level 3
  const int64_t l3 = DB_GRID_LEVEL3_OFFSET;
  for (int64_t x = 0; x < 4; ++x)
    for (int64_t y = 0; y < 3; ++y)
      twelve.push_back({l3 + x, l3 + y, 10, 10, 390, 290});
  struct Case {
    const char *name;
    std::vector<std::vector<int64_t>> rows;
    int32_t level;
    Counts expected;
  } cases[] = {
      {"one point", {{0, 0, 50, 50, 50, 50}}, 0, {1, 1, 1, 1, 1, 1, 0, 0, 0}},
      {"two features sharing one cell",
       {{0, 0, 10, 10, 20, 20}, {0, 0, 30, 30, 40, 40}},
       0,
       {2, 2, 1, 2, 2, 2, 0, 0, 0}},
      {"a feature in 12 cells", twelve, 2, {1, 12, 12, 1, 0, 0, 1, 1, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const VL_SI_STATS statistics = scan(c.rows);
    EXPECT_TRUE(counts_of(statistics.grids[c.level]) == c.expected);
  }
}

TEST(IndexStatistics, OnlyAFeaturesLowestLeftCellCountsIt)
{
  int32_t cells = 0;
  EXPECT_EQ(db_spix_row_is_first_cell(kG, 0, 0, 0, 10, 10, 150, 50, &cells), 1);
  EXPECT_EQ(cells, 2);
  EXPECT_EQ(db_spix_row_is_first_cell(kG, 0, 1, 0, 10, 10, 150, 50, &cells), 0);
  EXPECT_EQ(db_spix_row_is_first_cell(kG, DB_GRID_LEVEL2_OFFSET, DB_GRID_LEVEL2_OFFSET + 1,
                                      DB_GRID_LEVEL2_OFFSET, 150, 10, 150, 10, &cells),
            1);
}

TEST(IndexRebuildRead, ARestartedReadContinuesAfterTheLastFidInFidOrder)
{
  EXPECT_EQ(db_spix_rebuild_read_sql("U.F7", -1),
            "SELECT fid, eminx, eminy, emaxx, emaxy from U.F7 ORDER BY fid");
  EXPECT_EQ(db_spix_rebuild_read_sql("U.F7", 41),
            "SELECT fid, eminx, eminy, emaxx, emaxy from U.F7 where fid > 41 ORDER BY fid");
}

} // namespace index_statistics_test
