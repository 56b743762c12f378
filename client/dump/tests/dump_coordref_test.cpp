#include "gk_coordref.h"
#include "vlm_layerinfo.h"
#include "vlm_list.h"
#include "vlm_spatialref.h"

#include "dump_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace
{

class CoordRefDump : public testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(GkCoordRefCreate(&coordref_), GK_SUCCESS);
    ASSERT_EQ(GkCoordRefSetXY(coordref_, -100, 20.5, 1000), GK_SUCCESS);
    ASSERT_EQ(GkCoordRefSetSrId(coordref_, 3), GK_SUCCESS);
  }
  void TearDown() override
  {
    GkCoordRefFree(coordref_);
  }

  VL_COORDREF *coordref_ = nullptr;
};

TEST_F(CoordRefDump, Lines)
{
  const std::string text = printed([&](FILE *s) { VL_list_coord_ref(s, coordref_, "  "); });
  EXPECT_TRUE(text.starts_with("  XY False Origin:       -100.0, 20.5\n"
                               "  XY System Units:       1000.0\n"
                               "  XY Half SysUnit:       0.0005\n"
                               "  XY Round:              0.001\n"
                               "  Z  Offset:             0.000000\n"))
      << text;
  EXPECT_NE(text.find("  Coordinate System ID:  0\n"
                      "  Coordinate System:     \"UNKNOWN\"\n"
                      "  Spatial Reference ID:  3\n"
                      "  Precision              "),
            std::string::npos)
      << text;
  EXPECT_EQ(printed([](FILE *s) { VL_list_coord_ref(s, nullptr, ""); }), "");
}

TEST_F(CoordRefDump, CatalogueCode)
{
  ASSERT_EQ(GkCoordRefSetById(coordref_, 4326), GK_SUCCESS);
  const std::string text = printed([&](FILE *s) { VL_list_coord_ref(s, coordref_, "  "); });
  EXPECT_NE(text.find("  Coordinate System ID:  4326\n"
                      "  Coordinate System:     \"GEOGCS[\"GCS_WGS_1984\""),
            std::string::npos)
      << text;
}

TEST_F(CoordRefDump, UnusableReferencePrintsNone)
{
  VL_COORDREF unusable{};
  const std::string text = printed([&](FILE *s) { VL_list_coord_ref(s, &unusable, ""); });
  for (const char *line : {"XY False Origin:       <None>\n", "XY Round:              <None>\n",
                           "Z  Units:              <None>\n", "Measure Round:         <None>\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
}

TEST_F(CoordRefDump, LayerGolden)
{
  VL_LAYERINFO layer{};
  layer.layer_id = 12;
  strcpy(layer.description, "streets");
  strcpy(layer.database, "");
  strcpy(layer.owner, "gis");
  strcpy(layer.table, "roads");
  strcpy(layer.spatial_column, "shape");
  strcpy(layer.layer_config, "DEFAULTS");
  layer.minimum_id = 1;
  layer.optimal_array_size = 50;
  layer.grid_sizes[0] = 1000;
  layer.grid_sizes[1] = 0.5;
  layer.eflags = 1 | 8 | 0x40000 | 0x01000000 | VL_LAYER_64BIT_PRECISION | VL_LAYER_LOAD_ONLY;
  layer.cdate = 3600;
  layer.privileges = 2 | 4 | 8 | 16;
  layer.envelope = {0, 0, 10, 20};
  layer.coordref = coordref_;

  const std::string coordref_lines =
      printed([&](FILE *s) { VL_list_coord_ref(s, coordref_, "    "); });
  EXPECT_EQ(printed([&](FILE *s) { VL_list_layer_info_list(s, &layer, 1, 1, "  "); }),
            "  Layer ID:              12\n"
            "  Description:           streets\n"
            "  DB name:               \n"
            "  Table Owner:           gis\n"
            "  Table Name:            roads\n"
            "  Spatial Column Name:   shape\n"
            "  Minimum Shape ID:      1\n"
            "  Optimal Array Size:    50\n"
            "  Grid Size 0, 1, 2:     1000,        0.5,          0\n"
            "  Entity Type:           nl+\n"
            "  Storage Type:          VLM_Binary\n"
            "  Creation Date:         " +
                local_time(3600) +
                "\n"
                "  I/O Mode:              LOAD-ONLY\n"
                "  Layer Config. Keyword: DEFAULTS\n"
                "  Autolocking:           Enabled\n"
                "  Precision:             64-bit\n"
                "  User Privileges:       SELECT, UPDATE, INSERT, DELETE\n"
                "  Layer Envelope:\n"
                "    MinX:         0.00000, MaxX:        10.00000\n"
                "    MinY:         0.00000, MaxY:        20.00000\n"
                "  CoordRef:\n" +
                coordref_lines);
}

TEST_F(CoordRefDump, SpatialReference)
{
  VL_SPATIALREF spatialref{};
  spatialref.srid = 3;
  strcpy(spatialref.description, "local grid");
  strcpy(spatialref.auth_name, "none");
  spatialref.coordref = coordref_;
  const std::string text =
      printed([&](FILE *s) { VL_list_spatialref_list(s, &spatialref, 1, 0, ""); });
  EXPECT_TRUE(text.starts_with("Spatial Ref ID:        3\n"
                               "Description:           local grid\n"
                               "Authority Name:        none\n"
                               "Authority SRID:        0\n"
                               "CoordRef:\n"
                               "  XY False Origin:       -100.0, 20.5\n"))
      << text;
}

} // namespace
