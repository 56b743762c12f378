// Raster column and band requests end to end: a client connected through
// the listener to a worker on the live cluster writes the requests as the
// client library frames them; the worker creates a raster column, a band,
// and computes the band's statistics from a stored tile.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "connection/request_frame.h"
#include "hub_fixture.h"
#include "hub_session.h"
#include "schema/tests/database/raster_tiles.h"
#include "vlm_channel_records.h"
#include "vlm_connection_api.h"
#include "vlm_raster_band_api.h"
#include "vlm_raster_band_attachments.h"
#include "vlm_raster_blocks.h"
#include "vlm_raster_column_api.h"
#include "vlm_raster_info_api.h"
#include "vlm_raster_requests_api.h"

namespace raster_requests_end_to_end_test
{

constexpr int32_t kChangeStatistics = 0x1;

std::string lower(std::string text)
{
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class RasterRequestsEndToEnd : public hub_test::SocketSession
{
protected:
  void SetUp() override
  {
    SocketSession::SetUp();
    if (HasFatalFailure())
      return;
    auto &database = *worker_test::worker_database;
    const std::string schema = lower(DB_TEST_USER);
    ASSERT_EQ(database.superuser("DELETE FROM vlm.dbtune WHERE keyword = 'DEFAULTS'; INSERT INTO "
                                 "vlm.dbtune VALUES ('DEFAULTS', 'UI_TEXT', NULL)"),
              "");
    database.superuser("DROP TABLE IF EXISTS " + schema + ".scans");
    ASSERT_EQ(database.superuser("CREATE TABLE " + schema + ".scans (id integer, image integer); "
                                 "ALTER TABLE " + schema + ".scans OWNER TO " + schema),
              "");
  }
  template <typename Send, typename Answer>
  VL_ERROR_CODE request(CH_COMMAND_CODE code, Send send, Answer answer)
  {
    return request_frame::run(conn, code, request_frame::no_checks, send, answer);
  }
  std::string last_error()
  {
    VL_ERROR error{};
    VL_connection_get_ext_error(conn, &error);
    return error.err_msg1;
  }
};

TEST_F(RasterRequestsEndToEnd, ARasterColumnAndABandGiveTheirStatistics)
{
  VL_RASCOLINFO column{};
  std::memcpy(column.tag, "RaS", 4);
  std::strcpy(column.table_name, "scans");
  std::strcpy(column.raster_column, "image");
  column.minimum_id = 1;
  ASSERT_EQ(request(
                RasterColumnCreate,
                [&](CHANLSYS *c) { return CH_write_rastercolumn(c, &column); },
                request_frame::nothing),
            0)
      << last_error();

  VL_RASCOLINFO created{};
  ASSERT_EQ(request(
                RasterColumnGetByName,
                [&](CHANLSYS *c) {
                  return CH_write_string(c, "scans") == 0 && CH_write_string(c, "image") == 0
                             ? 0
                             : -10;
                },
                [&](CHANLSYS *c) { return CH_read_rastercolumn(c, &created); }),
            0);
  ASSERT_GT(created.rastercolumn_id, 0);

  VL_RASBANDINFO band{};
  std::memcpy(band.tag, "BnD", 4);
  band.rastercolumn_id = created.rastercolumn_id;
  band.sequence_nbr = 1;
  band.band_types = VLS_PIXEL_WORD(VLS_PIXEL_TYPE_USHORT, 1);
  band.band_width = band.band_height = band.tile_width = band.tile_height = 4;
  band.extent = VL_ENVELOPE{1, 1, 0, 0};
  ASSERT_EQ(request(
                RasterBandCreate, [&](CHANLSYS *c) { return CH_write_rasterband(c, &band); },
                [&](CHANLSYS *c) { return CH_read_long(c, &band.band_id); }),
            0);
  ASSERT_EQ(band.band_id, 1);

  std::vector<double> values;
  for (int32_t i = 0; i < 16; ++i)
    values.push_back(200 + i % 4);
  ASSERT_EQ(worker_test::worker_database->superuser(vlmdb::test::tile_insert_sql(
                DB_TEST_USER, created.rastercolumn_id, band.band_id, 0, 0, 0,
                vlmdb::test::encoded_tile(VLS_PIXEL_TYPE_USHORT, true, values))),
            "");

  band.band_flags = VL_RASBAND_STATISTICS;
  ASSERT_EQ(request(
                RasterBandAlter,
                [&](CHANLSYS *c) {
                  return CH_write_rasterband(c, &band) == 0 &&
                                 CH_write_long(c, kChangeStatistics) == 0 &&
                                 CH_write_long(c, 1) == 0 && CH_write_long(c, 0) == 0
                             ? 0
                             : -10;
                },
                request_frame::nothing),
            0)
      << last_error();

  std::vector<unsigned char> block;
  ASSERT_EQ(request(
                RasterBandGetObject,
                [&](CHANLSYS *c) {
                  return CH_write_long(c, created.rastercolumn_id) == 0 &&
                                 CH_write_long(c, band.band_id) == 0 &&
                                 CH_write_long(c, VLS_BAND_OBJECT_STATISTICS) == 0
                             ? 0
                             : -10;
                },
                [&](CHANLSYS *c) {
                  int32_t length = 0;
                  if (CH_read_long(c, &length) != 0 || length < 1 || length > 65536)
                    return -10;
                  block.resize(static_cast<size_t>(length));
                  return CH_read_block(c, block.data(), length);
                }),
            0);
  VL_RASSTATS *stats =
      VLS_rasterband_stats_deserialize(block.data(), static_cast<int32_t>(block.size()));
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->min, 200);
  EXPECT_EQ(stats->max, 203);
  EXPECT_EQ(stats->mean, 201.5);
  EXPECT_EQ(stats->bin_function, 2);
  ASSERT_EQ(stats->num_bins, 4);
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(stats->histogram[i], 4) << i;
  VLS_rasterband_stats_free(stats);
}

// The same road through the public calls: a raster column on a new table,
// a band of 3 x 2 tiles in a raster, statistics the worker computes and
// the band fetches on first use, the column listed, and its removal.
TEST_F(RasterRequestsEndToEnd, ThePublicCallsCreateFillDescribeAndRemoveARasterColumn)
{
  auto &database = *worker_test::worker_database;
  const std::string schema = lower(DB_TEST_USER);
  ASSERT_EQ(database.superuser("CREATE TABLE " + schema + ".surveys (id integer, image integer); "
                               "ALTER TABLE " + schema + ".surveys OWNER TO " + schema),
            "");
  VL_RASCOLINFO *column = nullptr;
  ASSERT_EQ(VL_rascolinfo_create(&column), 0);
  ASSERT_EQ(VL_rascolinfo_set_raster_column(column, "surveys", "image"), 0);
  ASSERT_EQ(VL_rastercolumn_create(conn, column), 0) << last_error();
  ASSERT_EQ(VL_rastercolumn_get_info_by_name(conn, "surveys", "image", column), 0) << last_error();
  int32_t column_id = 0;
  ASSERT_EQ(VL_rascolinfo_get_id(column, &column_id), 0);
  ASSERT_GT(column_id, 0);

  VL_RASBANDINFO *band = nullptr;
  ASSERT_EQ(VL_rasbandinfo_create(&band), 0);
  ASSERT_EQ(VL_rasbandinfo_set_rascol_id(band, column_id), 0);
  ASSERT_EQ(VL_rasbandinfo_set_band_number(band, 1), 0);
  ASSERT_EQ(VL_rasbandinfo_set_pixel_type(band, VLS_PIXEL_TYPE_USHORT), 0);
  ASSERT_EQ(VL_rasbandinfo_set_compression_type(band, 1), 0); // zlib, as the tiles below
  ASSERT_EQ(VL_rasbandinfo_set_band_size(band, 12, 8), 0);
  ASSERT_EQ(VL_rasbandinfo_set_tile_size(band, 4, 4), 0);
  int32_t band_id = 0;
  ASSERT_EQ(VL_rasterband_create(conn, band, &band_id), 0) << last_error();
  ASSERT_GT(band_id, 0);
  ASSERT_EQ(VL_rasterband_get_info_by_id(conn, column_id, band_id, band), 0) << last_error();

  // Without an extent the tiles lie on the band's own grid. Tile (row,
  // column) holds 100 + 3 x row + column in every pixel.
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t col = 0; col < 3; ++col)
      ASSERT_EQ(database.superuser(vlmdb::test::tile_insert_sql(
                    DB_TEST_USER, column_id, band_id, 0, row, col,
                    vlmdb::test::encoded_tile(VLS_PIXEL_TYPE_USHORT, true,
                                              std::vector<double>(16, 100 + 3 * row + col)))),
                "");
  ASSERT_EQ(VL_rasbandinfo_set_bin_function(band, 1, 0, nullptr), 0);
  ASSERT_EQ(VL_rasterband_alter(conn, band), 0) << last_error();

  VL_RASTERINFO *raster = nullptr;
  ASSERT_EQ(VL_rasterinfo_create(&raster), 0);
  ASSERT_EQ(VL_rasterinfo_set_rascol_id(raster, column_id), 0);
  int32_t raster_id = 0;
  ASSERT_EQ(VL_raster_create(conn, raster, &raster_id), 0) << last_error();
  ASSERT_EQ(VL_raster_get_info_by_id(conn, column_id, raster_id, raster), 0) << last_error();
  ASSERT_EQ(VL_raster_add_band(conn, raster, band), 0) << last_error();
  ASSERT_EQ(VL_rasterband_get_info_by_id(conn, column_id, band_id, band), 0) << last_error();
  int32_t band_raster = 0;
  ASSERT_EQ(VL_rasbandinfo_get_raster_id(band, &band_raster), 0);
  EXPECT_EQ(band_raster, raster_id);

  VL_RASBANDINFO **bands = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_raster_get_bands(conn, raster, &bands, &count), 0) << last_error();
  ASSERT_EQ(count, 1);
  double min = 0, max = 0;
  ASSERT_EQ(VL_rasbandinfo_get_stats_min(bands[0], &min), 0) << last_error();
  ASSERT_EQ(VL_rasbandinfo_get_stats_max(bands[0], &max), 0) << last_error();
  EXPECT_EQ(min, 100);
  EXPECT_EQ(max, 105);
  VL_rasterband_free_info_list(count, bands);

  VL_RASCOLINFO **columns = nullptr;
  ASSERT_EQ(VL_rastercolumn_get_info_list(conn, &columns, &count), 0) << last_error();
  bool listed = false;
  for (int32_t i = 0; i < count; ++i)
    listed = listed || columns[i]->rastercolumn_id == column_id;
  EXPECT_TRUE(listed);
  VL_rastercolumn_free_info_list(count, columns);

  ASSERT_EQ(VL_rastercolumn_delete(conn, "surveys", "image"), 0) << last_error();
  EXPECT_EQ(database.superuser("SELECT count(*) FROM pg_tables WHERE schemaname = '" + schema +
                               "' AND tablename ~ '^vlm_(ras|bnd|blk|aux)_" +
                               std::to_string(column_id) + "$'"),
            "0");
  VL_rasterinfo_free(raster);
  VL_rasbandinfo_free(band);
  VL_rascolinfo_free(column);
}

} // namespace raster_requests_end_to_end_test
