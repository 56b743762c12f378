#include "gk_generate.h"
#include "gk_shape.h"
#include "vlm_filter.h"
#include "vlm_layerinfo.h"
#include "vlm_list.h"

#include "dump_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

TEST(LayerStatsDump, ColumnsNumbersAndEnvelope)
{
  VL_LAYER_STATS stats{};
  stats.layer_id = 4;
  stats.AREAs = 12;
  stats.TotalFeatures = 12;
  stats.maxArea = 2.5;
  stats.bounds = {VL_EMPTY_EXTENT, VL_EMPTY_EXTENT, -VL_EMPTY_EXTENT, -VL_EMPTY_EXTENT};
  const std::string text = printed([&](FILE *s) { VL_list_layer_stats(s, &stats, 1, "> "); });
  EXPECT_TRUE(text.starts_with("> Layer ID:           4\n> # NILs:             0\n")) << text;
  EXPECT_TRUE(holds(text, "> # Areas:            12\n"));
  EXPECT_TRUE(holds(text, "> Max Area:                   2.50000\n"));
  EXPECT_TRUE(text.ends_with("> Layer Envelope:\n    <EMPTY>\n")) << text;
}

TEST(LayerLocksDump, OneBlockALock)
{
  const VL_LAYER_LOCKS locks[] = {{"ann", 1, {0, 0, 1, 1}}, {"bob", 2, {5, 5, 1, 1}}};
  EXPECT_EQ(printed([&](FILE *s) { VL_list_layer_locks_list(s, locks, 2, 1, ""); }),
            "User Name:  ann\n"
            "Lock Type:  1\n"
            "Lock Envelope:\n"
            "  MinX:         0.00000, MaxX:         1.00000\n"
            "  MinY:         0.00000, MaxY:         1.00000\n"
            "User Name:  bob\n"
            "Lock Type:  2\n"
            "Lock Envelope:\n"
            "  <EMPTY>\n");
}

VL_SI_STATS sample_si_stats()
{
  VL_SI_STATS stats{};
  strcpy(stats.table, "roads");
  strcpy(stats.column, "shape");
  stats.nGrids = 1;
  VL_GRID_STATS &grid = stats.grids[0];
  grid.features = 8;
  grid.indexRecords = 12;
  grid.gridCells = 4;
  grid.maxFPG = 5;
  grid.featuresInside1 = 6;
  const int32_t counts[8] = {4, 2, 1, 1, 0, 0, 0, 0};
  memcpy(grid.groupCounts, counts, sizeof counts);
  return stats;
}

TEST(SpatialIndexStats, ListShowsEveryLevel)
{
  const VL_SI_STATS stats = sample_si_stats();
  const std::string text = printed([&](FILE *s) { VL_list_si_stats(s, &stats, ""); });
  EXPECT_TRUE(text.starts_with("Table:        roads\nColumn:       shape\nnSpIdxGrids:  1\n"
                               "Level:        1\n  IndexRecords: 12\n  Features:     8\n"));
  EXPECT_TRUE(holds(text, "  GroupCounts:  "
                          "     4     2     1     1     0     0     0     0\n"));
  EXPECT_TRUE(holds(text, "Level:        3\n"));
}

TEST(SpatialIndexStats, ReportOfOneLevel)
{
  const VL_SI_STATS stats = sample_si_stats();
  const double grids[3] = {1000, 0, 0};
  const std::string rule(67, '-');
  EXPECT_EQ(printed([&](FILE *s) { VL_report_si_stats(s, &stats, grids, ""); }),
            "Table:        roads\n"
            "Column:       shape\n"
            "nSpIdxGrids:  1\n"
            "Level 1,   Grid Size 1000\n" +
                rule +
                "\n"
                "Grid Records:          12     \n"
                "Feature Records:       8      \n"
                "Grids/Feature Ratio:    1.50\n"
                "Avg. Features per Grid: 3.00\n"
                "Max. Features per Grid:5    \n"
                "%% of Features Wholly Inside 1 Grid:75.00\n" +
                rule +
                "\n"
                "              Spatial Index Record Count By Group                  \n"
                "Grids:      <=4    >4    >10    >25    >50    >100   >250   >500   \n"
                "---------- ------ ------ ------ ------ ------ ------ ------ ------ \n"
                "Features:      4      2      1      1      0      0      0      0 \n"
                "% Total:      50%    25%    12%    12%     0%     0%     0%     0% \n" +
                rule + "\n\n");
}

TEST(FilterDump, IdShapeAndRelationFilters)
{
  GkShape *shape = nullptr;
  ASSERT_EQ(GkShapeCreate(nullptr, &shape), GK_SUCCESS);
  const VL_POINT point{1, 2};
  ASSERT_EQ(GkShapeGeneratePoint(1, &point, nullptr, nullptr, shape), GK_SUCCESS);

  VL_FILTER filters[2]{};
  strcpy(filters[0].table, "roads");
  strcpy(filters[0].column, "shape");
  filters[0].filter_type = VL_ID_FILTER;
  filters[0].filter.id = 42;
  strcpy(filters[0].id_table, "parcels");
  filters[0].method = 2;
  filters[0].truth = 1;
  char relation[] = "AB";
  strcpy(filters[1].table, "rivers");
  filters[1].filter_type = VL_SHAPE_FILTER;
  filters[1].filter.shape = reinterpret_cast<VL_SHAPE *>(shape);
  filters[1].method = SM_CBM;
  filters[1].truth = 0;
  filters[1].cbm_object = relation;

  const std::string text = printed([&](FILE *s) { VL_list_filter_array(s, filters, 2, ""); });
  GkShapeFree(shape);
  EXPECT_TRUE(text.starts_with("Table:        roads\n"
                               "Column:       shape\n"
                               "SearchMethod: SM_CP\n"
                               "Truth:        Must Pass\n"
                               "FilterType:   VL_ID_FILTER\n"
                               "  FilterID:     42\n"
                               "  FilterTable:  parcels\n"
                               "Table:        rivers\n"))
      << text;
  EXPECT_TRUE(holds(text, "SearchMethod: SM_CBM\nTruth:        MustNOTPass\n"
                          "FilterType:   VL_SHAPE_FILTER\n  FilterShape:\n"
                          "  Feature Number:        0\n"
                          "  Feature Entity Type:   Point       \n"));
  EXPECT_TRUE(text.ends_with("CBM Object:   [65,66]\n")) << text;
}

} // namespace
