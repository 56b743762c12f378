// Band rows and the connection's band scan.
#include "tables/rasters/band_scan.h"
#include "tables/rasters/tests/database/raster_fixture.h"

namespace vlmdb::test
{
namespace
{

using Bands = RasterFixture;

TEST_F(Bands, InsertUpdateReadAndTheirErrors)
{
  VL_RASBANDINFO first = band_of(11, 1, 2);
  std::strcpy(first.band_name, "red");
  VL_RASBANDINFO second = band_of(12, 1, 2);
  ASSERT_EQ(DB_rasterband_def_insert(db.get(), &first), 0) << log.text();
  const int32_t stored_cdate = first.cdate; // a later insert stamps the record again
  ASSERT_EQ(DB_rasterband_def_insert(db.get(), &second), 0) << log.text();
  EXPECT_EQ(DB_rasterband_def_insert(db.get(), &first), -232);
  second.sequence_nbr = first.sequence_nbr;
  EXPECT_EQ(DB_rasterband_def_update(db.get(), &second), -258);
  EXPECT_EQ(value("SELECT name FROM vlm_bnd_7 WHERE rasterband_id = 12 AND name IS NULL"), "error")
      << "an empty name is stored as NULL";

  VL_RASBANDINFO read{};
  read.statistics = reinterpret_cast<VL_RASSTATS_S *>(&read); // not freed, cleared
  ASSERT_EQ(DB_rasterband_get_info_by_id(db.get(), nullptr, kColumn, 11, &read), 0);
  EXPECT_STREQ(read.band_name, "red");
  EXPECT_EQ(read.tile_width, 128);
  EXPECT_EQ(read.band_types, 64 << 16);
  EXPECT_EQ(read.extent.minx, 1);
  EXPECT_EQ(read.rastercolumn_id, kColumn);
  EXPECT_EQ(read.statistics, nullptr);
  EXPECT_EQ(read.cdate, stored_cdate);

  EXPECT_EQ(DB_rasterband_get_info_by_id(db.get(), nullptr, kColumn, 99, &read), -233);
  EXPECT_EQ(db.get()->error.vlm_error, 0);
  EXPECT_EQ(DB_rasterband_get_count(), -1);

  uint32_t highest = 0;
  EXPECT_EQ(DB_rasterband_get_max_id(db.get(), kColumn, &highest), 0);
  EXPECT_EQ(highest, 12u);
  ASSERT_EQ(run("DELETE FROM vlm_bnd_7"), 0);
  highest = 5;
  EXPECT_EQ(DB_rasterband_get_max_id(db.get(), kColumn, &highest), 0);
  EXPECT_EQ(highest, 0u);
}

TEST_F(Bands, ScanPreparesOncePerKindOfFilter)
{
  for (int32_t id : {21, 22, 23}) {
    VL_RASBANDINFO band = band_of(id, id == 23 ? 9 : 7, 1);
    ASSERT_EQ(DB_rasterband_def_insert(db.get(), &band), 0) << log.text();
  }
  VL_RASBANDINFO band{};
  const struct {
    int32_t raster;
    std::vector<int32_t> bands;
    int32_t prepares;
  } cases[] = {{0, {21, 22, 23}, 1}, {7, {21, 22}, 2}, {9, {23}, 2}, {3, {}, 2}};
  for (const auto &c : cases) {
    std::vector<int32_t> seen;
    int32_t status = DB_rasterband_first(db.get(), kColumn, c.raster, &band);
    for (; status == 0; status = DB_rasterband_next(db.get(), kColumn, &band))
      seen.push_back(band.band_id);
    EXPECT_EQ(status, -4);
    EXPECT_EQ(seen, c.bands) << "raster " << c.raster;
    EXPECT_EQ(db.get()->raster_band_scan->prepares, c.prepares) << "raster " << c.raster;
  }
  EXPECT_EQ(DB_rasterband_next(db.get(), kColumn, &band), -4) << "a finished scan stays finished";
  db_rasterband_scan_free(db.get());
  EXPECT_EQ(DB_rasterband_next(db.get(), kColumn, &band), -51) << "no scan open";
}

TEST_F(Bands, DeleteTakesTilesObjectsAndRow)
{
  VL_RASBANDINFO band = band_of(31, 1, 2, 1 << 16);
  VL_RASBANDINFO other = band_of(32, 1, 2);
  ASSERT_EQ(DB_rasterband_def_insert(db.get(), &band), 0);
  ASSERT_EQ(DB_rasterband_def_insert(db.get(), &other), 0);
  for (int32_t id : {31, -31, 32})
    put_tile(id, 0, 1, 1, "t");
  put_tile(31, 1, 0, 0, "p");
  const char colors[8] = {0, 0, 0, 8};
  ASSERT_EQ(DB_rasterband_set_serialized_object(db.get(), kColumn, 31, 3, colors, 8, 1), 0);
  ASSERT_EQ(DB_rasterband_def_delete(db.get(), &band), 0) << log.text();
  EXPECT_EQ(tiles(), (std::vector<std::string>{"-31/0/1/1=74", "32/0/1/1=74"}))
      << "hidden copies stay";
  EXPECT_EQ(value("SELECT COUNT(*) FROM vlm_aux_7"), "0");
  EXPECT_EQ(value("SELECT COUNT(*) FROM vlm_bnd_7"), "1");
}

} // namespace
} // namespace vlmdb::test
