// The tile query of a raster constraint and the element size of a tile read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "query/rasters/band_query.h"
#include "query/rasters/tile_query_text.h"

namespace vlmdb::test
{
namespace
{

const DB_TILE_TABLES kTables{"ME.VLM_BLK_6", "VLM_BLK_6_UK", "ME.VLM_BND_6"};

std::string query(const VL_RASCONSTRAINT *constraint)
{
  unsetenv("VLMPRETTYSQL");
  std::string text;
  EXPECT_EQ(db_make_tile_query(kTables, constraint, &text), 0);
  return text;
}

struct Constraint {
  Constraint(std::vector<int32_t> bands, int32_t has_envelope, int32_t interleave)
      : list(std::move(bands))
  {
    value.level = 2;
    value.num_bands = static_cast<int32_t>(list.size());
    value.band_list = list.data();
    value.has_envelope = has_envelope;
    value.interleave = interleave;
  }
  std::vector<int32_t> list;
  VL_RASCONSTRAINT value{};
};

TEST(TileQueryText, WithoutAConstraintEveryBandOfLevelZeroInBandOrder)
{
  EXPECT_EQ(query(nullptr),
            "SELECT /*+ INDEX (ME.VLM_BLK_6 VLM_BLK_6_UK) */ blk.rasterband_id, rrd_factor, "
            "row_nbr, col_nbr, band_types, block_width*block_height, block_data FROM "
            "ME.VLM_BND_6 bnd, ME.VLM_BLK_6 blk WHERE blk.rasterband_id = bnd.rasterband_id AND "
            "raster_id = :raster_id AND rrd_factor = :rrd_factor ORDER BY sequence_nbr, "
            "row_nbr, col_nbr");
}

TEST(TileQueryText, BandsEnvelopeAndInterleaveShapeTheCondition)
{
  const struct {
    const char *what;
    Constraint constraint;
    const char *condition; // from the raster id term on
  } cases[] = {
      {"bands 1 and 3 interleaved by pixel",
       {{1, 3}, 0, 0},
       "raster_id = :raster_id AND (sequence_nbr IN (:sequence_nbr1, :sequence_nbr3)) AND "
       "rrd_factor = :rrd_factor ORDER BY row_nbr, col_nbr, sequence_nbr"},
      {"one band in an envelope",
       {{2}, 1, 1},
       "raster_id = :raster_id AND sequence_nbr = :sequence_nbr AND rrd_factor = :rrd_factor "
       "AND (row_nbr >= :miny AND row_nbr <= :maxy AND col_nbr >= :minx AND col_nbr <= :maxx) "
       "ORDER BY sequence_nbr, row_nbr, col_nbr"},
  };
  for (const auto &c : cases) {
    const std::string text = query(&c.constraint.value);
    const auto at = text.find("raster_id = :raster_id");
    ASSERT_NE(at, std::string::npos) << c.what;
    EXPECT_EQ(text.substr(at), c.condition) << c.what;
    const bool several = c.constraint.list.size() > 1;
    EXPECT_EQ(text.find("ORDERED USE_NL (blk) */") != std::string::npos, several) << c.what;
  }
}

TEST(TileQueryText, PrettySqlEndsEachLine)
{
  setenv("VLMPRETTYSQL", "1", 1);
  std::string text;
  ASSERT_EQ(db_make_tile_query(kTables, nullptr, &text), 0);
  unsetenv("VLMPRETTYSQL");
  EXPECT_NE(text.find("block_data \nFROM ME.VLM_BND_6 bnd, ME.VLM_BLK_6 blk \nWHERE"),
            std::string::npos)
      << text;
}

TEST(TileQueryText, APixelElementHasRoomForCompressionAndItsLength)
{
  EXPECT_EQ(db_pixel_element_size(1000), 1033);
  EXPECT_EQ(db_pixel_element_size(0), 32);
  EXPECT_EQ(db_pixel_element_size(0x7fffff00), -1);
  EXPECT_EQ(db_pixel_element_size(-1), -1);
}

TEST(BandQueryText, OneBindPerRowOfTheArrayInRasterAndSequenceOrder)
{
  EXPECT_EQ(db_make_band_query("ME.VLM_BND_6", 3),
            "SELECT /*+ NO_EXPAND */ rasterband_id, sequence_nbr, raster_id, band_flags, eminx, "
            "eminy, emaxx, emaxy, cdate, mdate, band_width, band_height, block_width, "
            "block_height, block_origin_x, block_origin_y, band_types, name FROM ME.VLM_BND_6 "
            "WHERE raster_id IN (:rid1,:rid2,:rid3) ORDER BY raster_id, sequence_nbr");
}

} // namespace
} // namespace vlmdb::test
