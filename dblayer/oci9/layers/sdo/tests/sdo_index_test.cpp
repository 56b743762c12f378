// The PARAMETERS text of an SDO layer's spatial index from the layer's
// index kind and the storage configuration.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/layer_storage.h"
#include "layers/sdo/sdo_index.h"
#include "vlm_spatial_index.h"

namespace
{

constexpr int32_t kLine = 0x4;
constexpr int32_t kPoint = 0x2;

struct Case {
  const char *name;
  int32_t kind;
  double p1, p2;
  int32_t shapes;
  int32_t max_level, commit_interval;
  const char *index_shape;
  int32_t status;
  const char *text; // between "PARAMETERS('" and the end
};

class IndexParameters : public ::testing::TestWithParam<Case>
{
};

TEST_P(IndexParameters, TextOfTheItems)
{
  const Case &c = GetParam();
  VL_LAYERINFO layer{};
  layer.eflags = DB_LAYER_STORAGE_SDO | c.shapes;
  ASSERT_EQ(VLS_spatial_index_params_to_array(c.kind, c.p1, c.p2, 0, &layer.grid_sizes[0],
                                              &layer.grid_sizes[1], &layer.grid_sizes[2]),
            0);
  auto config = std::make_unique<DB_LAYER_CONFIG>();
  S_init_layer_config(config.get());
  config->SDO_MAXLEVEL = c.max_level;
  config->SDO_COMMIT_INTERVAL = c.commit_interval;
  std::snprintf(config->SDO_LAYER_GTYPE, sizeof config->SDO_LAYER_GTYPE, "POINT");
  std::snprintf(config->SDO_INDEX_SHAPE, sizeof config->SDO_INDEX_SHAPE, "%s", c.index_shape);
  std::string sql = "PARAMETERS('";
  EXPECT_EQ(db_sqltype_gen_index_parameters(&sql, &layer, config.get()), c.status);
  EXPECT_EQ(sql, std::string("PARAMETERS('") + c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, IndexParameters,
    ::testing::Values(
        Case{"Hybrid", SPIDX_HYBRID, 8, 4, kLine, -1, 100, "", 0,
             "SDO_LEVEL = 8,SDO_NUMTILES = 4,SDO_COMMIT_INTERVAL = 100')"},
        Case{"HybridOfPoints", SPIDX_HYBRID, 8, 4, kPoint, -1, 100, "", 0,
             "SDO_LEVEL = 8,SDO_NUMTILES = 4,SDO_COMMIT_INTERVAL = 100,LAYER_GTYPE = POINT')"},
        Case{"FixedLevelTruncated", SPIDX_FIXED, 7.9, 0, kLine, 30, -1, "", 0,
             "SDO_LEVEL = 7,SDO_MAXLEVEL = 30')"},
        Case{"IndexShapeLast", SPIDX_RTREE, 0, 0, kLine, -1, -1, "sdo_indx_dims=2", 0,
             " sdo_indx_dims=2')"},
        Case{"NoItemKeepsTheQuotes", SPIDX_RTREE, 0, 0, kLine, -1, -1, "", 0, " ')"},
        Case{"QuoteInIndexShapeRefused", SPIDX_RTREE, 0, 0, kLine, -1, -1, "x') --", -66, ""},
        Case{"GridRefused", SPIDX_GRID, 100, 0, kLine, 30, 100, "", DB_SDO_INVALID_INDEX_TYPE,
             ""}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(IndexConfigDefaults, UnsetValuesTakeTheRebuildDefaults)
{
  DB_LAYER_CONFIG config{};
  config.SDO_LEVEL = 0;
  config.SDO_COMMIT_INTERVAL = -1;
  config.SDO_MAXLEVEL = 12;
  EXPECT_EQ(db_sqltype_set_index_config_defaults(&config), 0);
  EXPECT_EQ(config.SDO_LEVEL, 6);
  EXPECT_EQ(config.SDO_COMMIT_INTERVAL, 100);
  EXPECT_EQ(config.SDO_MAXLEVEL, 12);
}

} // namespace
