#include "vlm_list.h"
#include "vlm_raster_records.h"

#include "dump_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

TEST(RasterColumnDump, FieldsMaskAndSeparator)
{
  VL_RASCOLINFO columns[2]{};
  columns[0].rastercolumn_id = 4;
  strcpy(columns[0].description, "ortho");
  // The last byte of the database name is a marker, never text.
  memset(columns[0].database_name, 'd', sizeof columns[0].database_name);
  strcpy(columns[0].owner, "gis");
  strcpy(columns[0].table_name, "photos");
  strcpy(columns[0].raster_column, "image");
  columns[0].minimum_id = 1;
  columns[0].base_rastercolumn_id = -1;
  columns[0].rastercolumn_mask = VL_RASCOL_LOAD_MODE | 0xA;
  columns[0].cdate = 1000;
  columns[0].privileges = 2;
  // A peer may fill a field to its end without a NUL.
  memset(columns[0].config_keyword, 'k', sizeof columns[0].config_keyword);
  columns[1].rastercolumn_id = 5;
  const std::string first = "RasterColumn ID:  4\n"
                            "Description:      \"ortho\"\n"
                            "DataBaseName:     \"" +
                            std::string(31, 'd') +
                            "\"\n"
                            "Owner:            \"gis\"\n"
                            "TableName:        \"photos\"\n"
                            "RasterColumnName: \"image\"\n"
                            "MinimumRasterID:  1\n"
                            "BaseRasterColID:  -1\n"
                            "RasterColumnMask: 0010000ax\n"
                            "Creation Date:    " +
                            local_time(1000) +
                            "\n"
                            "Privileges:       2\n"
                            "ConfigKeyword:    \"" +
                            std::string(32, 'k') + "\"\nCoordRef:\n";
  const std::string text = printed([&](FILE *s) { VL_list_rastercolumn_list(s, columns, 2, ""); });
  EXPECT_EQ(text.substr(0, first.size()), first);
  EXPECT_EQ(text.substr(first.size(), 21), "\nRasterColumn ID:  5\n");
  EXPECT_TRUE(text.ends_with("CoordRef:\n"));
  EXPECT_EQ(printed([](FILE *s) { VL_list_rastercolumn_list(s, nullptr, 3, ""); }), "");
}

TEST(RasterBandDump, WordsAndNestedEnvelope)
{
  VL_RASBANDINFO band{};
  band.band_id = 11;
  band.sequence_nbr = 1;
  band.raster_id = 7;
  band.rastercolumn_id = 4;
  band.update_mask = VL_RASBAND_CHANGED_COLORMAP;
  band.band_width = 640;
  band.band_height = 480;
  band.tile_width = 128;
  band.tile_height = 128;
  band.block_origin_x = 0.5;
  band.block_origin_y = -12.25;
  band.cdate = 10;
  band.mdate = 20;
  band.band_types = (8 * 8) << 16 | 1 << 10; // 8-bit unsigned, LZ77
  band.band_flags = 3 << 16 | VL_RASBAND_COLORMAP | 2;
  band.extent = {0, 0, 640, 480};
  EXPECT_EQ(printed([&](FILE *s) { VL_list_rasterband_list(s, &band, 1, "\t"); }),
            "\tRasterBand ID:    11\n"
            "\tSequenceNumber:   1\n"
            "\tRaster ID:        7\n"
            "\tRasterColumn ID:  4\n"
            "\tUpdate Mask:      2\n"
            "\tBandWidth:        640\n"
            "\tBandHeight:       480\n"
            "\tBlockWidth:       128\n"
            "\tBlockHeight:      128\n"
            "\tBlockOriginX:         0.500\n"
            "\tBlockOriginY:       -12.250\n"
            "\tCreation Date:    " +
                local_time(10) + "\n\tLast Modified:    " + local_time(20) +
                "\n"
                "\tBand Types (Hex):     00400400x\n"
                "\t Pixel Type:          8BIT_U \n"
                "\t Compression Type:    LZ77\n"
                "\tBand Flags (Hex):     00032002x\n"
                "\t Max Level:           3\n"
                "\t Skip Level One:      No\n"
                "\t Interpolation:       BILINEAR\n"
                "\t Colormap:            Yes\n"
                "\tEnvelope:\n"
                "          MinX:         0.00000, MaxX:       640.00000\n"
                "          MinY:         0.00000, MaxY:       480.00000\n");
}

TEST(RasterAttrDump, MosaicModeOnlyWhenSet)
{
  VL_RASTERATTR attr{};
  attr.raster_id = 7;
  attr.rascol_id = 4;
  attr.num_bands = 3;
  attr.band_width = 100;
  attr.band_height = 50;
  attr.tile_origin_x = 1;
  attr.tile_origin_y = 2;
  attr.pixel_type = 32 * 8 + 2;
  attr.compression = 2;
  attr.max_level = -1;
  attr.flags = VL_RASTERATTR_SKIP_LEVEL_ONE;
  attr.interpolation = 3;
  attr.extent = {5, 0, 1, 1}; // inverted: the dump tests for empty
  const std::string tail = "Compression:      2\n"
                           "Max Level:        -1\n"
                           "SkipLevelOne:     Yes\n"
                           "Interpolation:    BICUBIC\n";
  const std::string text = printed([&](FILE *s) { VL_list_rasterattr(s, &attr, ""); });
  EXPECT_EQ(text, "Raster Attribute Record:\n"
                  "Raster ID:        7\n"
                  "Raster Column ID: 4\n"
                  "Num Bands:        3\n"
                  "BandWidth:        100\n"
                  "BandHeight:       50\n"
                  "tileOriginX:          1.000\n"
                  "tileOriginY:          2.000\n"
                  "pixelType:        32BIT_REAL \n" +
                      tail + "Raster Envelope:\n<EMPTY>\n");
  for (const auto &[mode, name] : {std::pair{1, "merge"}, {2, "delete"}, {9, "?"}}) {
    attr.mosaic_mode = mode;
    EXPECT_NE(printed([&](FILE *s) {
                VL_list_rasterattr(s, &attr, "");
              }).find(tail + "Mosaic Mode:      " + name + "\nRaster Envelope:\n"),
              std::string::npos)
        << mode;
  }
}

TEST(RasterDumps, RasterConstraintAndXmlTags)
{
  VL_RASTERINFO raster{};
  raster.raster_id = 7;
  raster.rastercolumn_id = 4;
  strcpy(raster.description, "scan");
  EXPECT_EQ(printed([&](FILE *s) { VL_list_raster(s, &raster, ""); }),
            "Raster ID:        7\nRasterColumn ID:  4\nDescription:      \"scan\"\n\n");

  int32_t band_numbers[] = {1, 3, 4};
  VL_RASCONSTRAINT constraint{};
  constraint.level = 2;
  constraint.num_bands = 3;
  constraint.band_list = band_numbers;
  constraint.min_column = 1;
  constraint.min_row = 2;
  constraint.max_column = 8;
  constraint.max_row = 9;
  EXPECT_EQ(printed([&](FILE *s) { VL_list_rasconstraint(s, &constraint, ">"); }),
            ">Level of Detail:  2\n"
            ">Number of Bands:  3\n"
            ">Band Number:      1\n"
            ">                  3\n"
            ">                  4\n"
            ">Min Column:       1\n"
            ">Min Row:          2\n"
            ">Max Column:       8\n"
            ">Max Row:          9\n"
            "\n");
  // A count without its list prints no band numbers.
  constraint.band_list = nullptr;
  EXPECT_NE(printed([&](FILE *s) {
              VL_list_rasconstraint(s, &constraint, "");
            }).find("Band Number:      \nMin Column:"),
            std::string::npos);

  VL_XMLTAGINFO tags[2]{};
  tags[0].data_type = 1;
  strcpy(tags[0].tag_name, "/doc/title");
  tags[0].alias = 12;
  strcpy(tags[0].description, "title");
  tags[1].data_type = 2;
  tags[1].is_excluded = 1;
  EXPECT_EQ(printed([&](FILE *s) { VL_list_xml_tag_array(s, tags, 2, ""); }),
            "Data Type:      1\nName:           /doc/title\nAlias:          12\n"
            "Description:    title\nIs Excluded:    0\n"
            "Data Type:      2\nName:           \nAlias:          0\n"
            "Description:    \nIs Excluded:    1\n");
}

} // namespace
