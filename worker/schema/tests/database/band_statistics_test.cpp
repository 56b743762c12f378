// Band statistics the worker computes from the band's stored tiles on the
// live cluster: the layout bin function 1 chooses, explicit breaks, pixels
// left out by their validity bits, pyramid levels, and a band without
// tiles.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "schema/rasters.h"
#include "schema/tests/database/raster_tiles.h"
#include "schema/tests/database/raster_worker.h"
#include "vlm_dbrasters.h"
#include "vlm_mutex.h"
#include "vlm_raster_blocks.h"

namespace vlmdb::test
{
namespace band_statistics_test
{

class BandStatistics : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { set_up_raster_schema(); }
  void SetUp() override
  {
    clear_raster_catalogue();
    w.open();
    w.run("DROP TABLE images");
    ASSERT_EQ(w.run("CREATE TABLE images (id INTEGER, picture INTEGER)"), 0);
    column = RasterWorker::column("images", "picture");
    ASSERT_EQ(rastercolumn_create(&w.conn, &column), 0) << w.conn.error.err_msg1;
  }
  // A band of tiles `width` x `height`, `across` x `down` tiles, its
  // extent empty so that its size grid is read.
  VL_RASBANDINFO make_band(int32_t pixel_type, bool compressed, int32_t width, int32_t height,
                           int32_t across = 1, int32_t down = 1, int32_t levels = 0)
  {
    VL_RASBANDINFO band{};
    std::memcpy(band.tag, "BnD", 4);
    band.rastercolumn_id = column.rastercolumn_id;
    band.sequence_nbr = 1;
    band.band_types = VLS_PIXEL_WORD(pixel_type, compressed ? 1 : 0);
    band.band_flags = levels << 16;
    band.tile_width = width;
    band.tile_height = height;
    band.band_width = width * across;
    band.band_height = height * down;
    band.extent = VL_ENVELOPE{1, 1, 0, 0};
    EXPECT_EQ(rasterband_create(&w.conn, &band, 0, SV_BAND_BLOCK{}), 0) << w.conn.error.err_msg1;
    return band;
  }
  void tile(const VL_RASBANDINFO &band, int32_t level, int32_t row, int32_t col,
            const std::vector<double> &values, const std::vector<bool> *valid = nullptr)
  {
    const int32_t type = band.band_types >> 16;
    EXPECT_EQ(superuser(tile_insert_sql(
                  column.owner, column.rastercolumn_id, band.band_id, level, row, col,
                  encoded_tile(type, ((band.band_types >> 10) & 0x3F) != 0, values, valid))),
              "");
  }
  // Alters the band with a statistics request; the statistics stored.
  VL_ERROR_CODE compute(VL_RASBANDINFO band, int32_t function, int32_t bins,
                        std::vector<double> breaks = {})
  {
    band.band_flags |= VL_RASBAND_STATISTICS;
    SV_BAND_STATISTICS request{function, bins, breaks.empty() ? nullptr : breaks.data()};
    const VL_ERROR_CODE status =
        rasterband_alter(&w.conn, &band, {}, {}, {}, {}, &request);
    if (status != 0)
      return status;
    void *block = nullptr;
    int32_t length = 0;
    EXPECT_EQ(rasterband_get_object(&w.conn, column.rastercolumn_id, band.band_id,
                                    SV_BAND_OBJECT_STATISTICS, &block, &length),
              0);
    VLS_rasterband_stats_free(stats);
    stats = VLS_rasterband_stats_deserialize(
        block, static_cast<int32_t>(VLS_rasterband_get_serialized_length(block)));
    std::free(block);
    EXPECT_NE(stats, nullptr);
    return 0;
  }
  // The histogram's non-empty bins as "bin:count" pairs.
  std::string used_bins() const
  {
    std::string out;
    for (int32_t i = 0; i < stats->num_bins; ++i) {
      if (stats->histogram[i] != 0)
        out += (out.empty() ? "" : " ") + std::to_string(i) + ":" +
               std::to_string(static_cast<int64_t>(stats->histogram[i]));
    }
    return out;
  }
  void TearDown() override { VLS_rasterband_stats_free(stats); }

  RasterWorker w;
  VL_RASCOLINFO column{};
  VL_RASSTATS *stats = nullptr;
};

TEST_F(BandStatistics, SignedBytesCountFromTheirLowestValue)
{
  const VL_RASBANDINFO band = make_band(VLS_PIXEL_TYPE_CHAR, false, 2, 2);
  tile(band, 0, 0, 0, {-128, 127, 127, -128});
  ASSERT_EQ(compute(band, 3, 16), 0) << w.conn.error.err_msg1;
  EXPECT_EQ(stats->bin_function, 2);
  EXPECT_EQ(stats->num_bins, 256);
  EXPECT_EQ(used_bins(), "0:2 255:2");
}

TEST_F(BandStatistics, AutomaticBinsFollowTheRange)
{
  VL_RASBANDINFO narrow = make_band(VLS_PIXEL_TYPE_USHORT, true, 10, 10);
  std::vector<double> values;
  for (int32_t i = 0; i < 100; ++i)
    values.push_back(1000 + i);
  tile(narrow, 0, 0, 0, values);
  ASSERT_EQ(compute(narrow, 1, 0), 0) << w.conn.error.err_msg1;
  EXPECT_EQ(stats->bin_function, 2);
  EXPECT_EQ(stats->num_bins, 100);
  EXPECT_EQ(stats->histogram[0], 1);
  EXPECT_EQ(stats->histogram[99], 1);

  // 0..999 over two compressed tiles: linear bins, the maximum in the last.
  VL_RASBANDINFO wide = make_band(VLS_PIXEL_TYPE_USHORT, true, 25, 20, 2, 1);
  std::vector<double> left, right;
  double sum = 0;
  for (int32_t i = 0; i < 500; ++i) {
    left.push_back(i);
    right.push_back(500 + i);
  }
  for (int32_t i = 0; i < 1000; ++i)
    sum += i;
  tile(wide, 0, 0, 0, left);
  tile(wide, 0, 0, 1, right);
  ASSERT_EQ(compute(wide, 1, 0), 0) << w.conn.error.err_msg1;
  EXPECT_EQ(stats->bin_function, 3);
  EXPECT_EQ(stats->num_bins, 256);
  EXPECT_EQ(stats->min, 0);
  EXPECT_EQ(stats->max, 999);
  EXPECT_EQ(stats->histogram[255], 4); // 996..999
  double squares = 0;
  for (int32_t i = 0; i < 1000; ++i)
    squares += (i - sum / 1000) * (i - sum / 1000);
  EXPECT_NEAR(stats->mean, sum / 1000, 1e-9);
  EXPECT_NEAR(stats->stddev, std::sqrt(squares / 999), 1e-9);
}

TEST_F(BandStatistics, ExplicitBreaksAndValidityBits)
{
  const VL_RASBANDINFO band = make_band(VLS_PIXEL_TYPE_FLOAT, false, 4, 2);
  // The last two pixels hold no data: their values count nowhere.
  const std::vector<bool> valid = {true, true, true, true, true, true, false, false};
  tile(band, 0, 0, 0, {5, 10, 15, 20, 99, 99, -1000, 1000}, &valid);
  ASSERT_EQ(compute(band, 5, 3, {10, 20}), 0) << w.conn.error.err_msg1;
  EXPECT_EQ(used_bins(), "0:1 1:2 2:3");
  EXPECT_EQ(stats->min, 5);
  EXPECT_EQ(stats->max, 99);
}

TEST_F(BandStatistics, APyramidLevelIsChosenByANegativeBinCount)
{
  const VL_RASBANDINFO band = make_band(VLS_PIXEL_TYPE_USHORT, false, 2, 2, 2, 2, 2);
  for (int32_t r = 0; r < 2; ++r) {
    for (int32_t c = 0; c < 2; ++c)
      tile(band, 0, r, c, {1, 1, 1, 1});
  }
  tile(band, 1, 0, 0, {7, 7, 7, 8});
  tile(band, 2, 0, 0, {9, 9, 9, 9});
  ASSERT_EQ(compute(band, 1, -1), 0) << w.conn.error.err_msg1;
  EXPECT_EQ(stats->min, 7);
  EXPECT_EQ(stats->max, 8);
  ASSERT_EQ(compute(band, 1, INT_MIN), 0) << w.conn.error.err_msg1;
  EXPECT_EQ(stats->min, 9);
  ASSERT_EQ(compute(band, 1, -5), 0) << w.conn.error.err_msg1;
  EXPECT_EQ(stats->min, 9);
}

TEST_F(BandStatistics, ABandWithoutTilesHasNoStatistics)
{
  FILE *log = std::tmpfile();
  ASSERT_NE(log, nullptr);
  ASSERT_EQ(VLS_Mutex_Create(0, 0, &w.conn.error_log.mutex), 0);
  w.conn.error_log.log_file = log;
  const VL_RASBANDINFO band = make_band(VLS_PIXEL_TYPE_USHORT, false, 4, 4);
  EXPECT_EQ(compute(band, 1, 0), -311);
  char line[128] = "";
  std::rewind(log);
  ASSERT_NE(std::fgets(line, sizeof line, log), nullptr);
  EXPECT_STREQ(line, "rasterband_alter: statistics not available if pixel count is 0.\n");
  w.conn.error_log.log_file = nullptr;
  std::fclose(log);
  VLS_Mutex_Destroy(w.conn.error_log.mutex);
  w.conn.error_log.mutex = nullptr;
  void *block = nullptr;
  int32_t length = 0;
  EXPECT_EQ(DB_rasterband_get_serialized_object(w.conn.dbms, column.rastercolumn_id,
                                                band.band_id, 2, &block, &length),
            0);
  EXPECT_EQ(block, nullptr);
}

TEST_F(BandStatistics, AChangedLayoutRefusesStatistics)
{
  VL_RASBANDINFO band = make_band(VLS_PIXEL_TYPE_USHORT, false, 4, 4);
  tile(band, 0, 0, 0, std::vector<double>(16, 3));
  band.tile_width = 8;
  EXPECT_EQ(compute(band, 1, 0), -296);
  VL_RASBANDINFO stored{};
  ASSERT_EQ(rasterband_get_by_id(&w.conn, column.rastercolumn_id, band.band_id, &stored), 0);
  EXPECT_EQ(stored.tile_width, 4);
}

} // namespace band_statistics_test
} // namespace vlmdb::test
