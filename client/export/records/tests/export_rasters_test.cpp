// Raster services of export files: tile statistics of a raster cell, the
// statistics of a raster column over a file, the band list and the
// description a raster attribute takes from its bands.
#include "export/handle/vlmx_handle.h"
#include "export/listing/vlmx_listing.h"
#include "export/rasters/vlmx_rasters.h"
#include "export/volumes/vlx_volume.h"
#include "raster/records/tests/listed_connection.h"
#include "vlm_export_rasters.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_band_attachments.h"
#include "vlm_raster_blocks.h"
#include "vlm_raster_column_api.h"
#include "vlm_raster_requests_api.h"
#include "vlm_temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace export_rasters_test
{

namespace
{

struct Attr {
  VL_RASTERATTR record{};
  Attr(int32_t raster_id, int32_t bands, int32_t width, int32_t height)
  {
    EXPECT_EQ(VLS_initialize_rasterattr(&record, 0), 0);
    record.rascol_id = 5;
    record.raster_id = raster_id;
    record.num_bands = bands;
    record.band_width = width;
    record.band_height = height;
    record.tile_width = 128;
    record.tile_height = 64;
    record.pixel_type = 8;
    record.extent = VL_ENVELOPE{0, 0, double(width - 1), double(height - 1)};
  }
  ~Attr()
  {
    std::free(record.raster_info);
    VL_rasterband_free_info_list(record.num_bands, record.band_list);
  }
};

VLS_RASATTRSTATS tiles(const VL_RASTERATTR &attr, int32_t count, int32_t first_length)
{
  VLS_RASATTRSTATS stats{};
  EXPECT_EQ(VLS_rasattrstats_init(&stats, &attr), 0);
  for (int32_t i = 0; i < count; ++i) {
    VL_RASTILEINFO tile{};
    tile.data_length = first_length + i;
    EXPECT_EQ(VLS_rasattrstats_update_tileinfo(&stats, &tile), 0);
  }
  EXPECT_EQ(VLS_rasattrstats_calculate(&stats), 0);
  return stats;
}

TEST(ExportRasters, ColumnStatisticsAddUpTheCellsAndTheirTiles)
{
  VL_RASCOLINFO column{};
  EXPECT_EQ(VLS_rascolstats_init(nullptr, &column), -65);
  VLS_RASCOLSTATS stats{};
  EXPECT_EQ(VLS_rascolstats_init(&stats, &column), -244);
  ASSERT_EQ(VLS_initialize_rascolinfo(&column), 0);
  column.rastercolumn_id = 5;
  ASSERT_EQ(VLS_rascolstats_init(&stats, &column), 0);

  Attr three(7, 3, 1000, 600);
  Attr one(9, 1, 200, 100);
  const VLS_RASATTRSTATS twelve = tiles(three.record, 12, 100);
  EXPECT_EQ(twelve.tile_bytes_max, 111u);
  EXPECT_EQ(twelve.tile_bytes_min, 100u);
  EXPECT_EQ(twelve.tile_bytes_mean, 105.5);
  EXPECT_EQ(twelve.bits_per_pixel, 1);
  const VLS_RASATTRSTATS two = tiles(one.record, 2, 10);
  ASSERT_EQ(VLS_rascolstats_update_rasterattr(&stats, &three.record, &twelve, 0), 0);
  ASSERT_EQ(VLS_rascolstats_update_rasterattr(&stats, &one.record, nullptr, 1), 0);
  ASSERT_EQ(VLS_rascolstats_update_rasterattr(&stats, &one.record, &two, 0), 0);
  // Tile statistics of another column add no tiles.
  VLS_RASATTRSTATS foreign = two;
  foreign.rascol_id = 6;
  VLS_RASCOLSTATS copy = stats;
  ASSERT_EQ(VLS_rascolstats_update_rasterattr(&copy, &one.record, &foreign, 0), 0);
  EXPECT_EQ(copy.tiles_per_band.sum, 14);
  ASSERT_EQ(VLS_rascolstats_calculate(&stats), 0);

  EXPECT_EQ(stats.num_rasters, 2);
  EXPECT_EQ(stats.num_null_rasters, 1);
  EXPECT_EQ(stats.bands.sum, 4);
  EXPECT_EQ(stats.tiles_per_band.sum, 14);
  EXPECT_EQ(stats.tiles_per_band.max, 4);
  EXPECT_EQ(stats.tiles_per_band.min, 2);
  EXPECT_EQ(stats.tiles_per_band.mean, 3.5);
  EXPECT_EQ(stats.bands.mean, 2.0);
  EXPECT_EQ(stats.max_raster_id, 9);
  EXPECT_EQ(stats.min_raster_id, 7);
  EXPECT_EQ(stats.tile_bytes_max, 111u);
  EXPECT_EQ(stats.tile_bytes_min, 10u);
  EXPECT_EQ(stats.image_width.mean, 600.0);
  EXPECT_EQ(stats.extent.maxx, 999);
}

TEST(ExportRasters, SumsOfHugeImagesStopAtTheEndOfTheirRange)
{
  VL_RASCOLINFO column{};
  ASSERT_EQ(VLS_initialize_rascolinfo(&column), 0);
  column.rastercolumn_id = 5;
  VLS_RASCOLSTATS stats{};
  ASSERT_EQ(VLS_rascolstats_init(&stats, &column), 0);
  Attr huge(7, 1, INT32_MAX, 1);
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(VLS_rascolstats_update_rasterattr(&stats, &huge.record, nullptr, 0), 0);
  EXPECT_EQ(stats.image_width.sum, INT32_MAX);
  EXPECT_EQ(stats.image_width.max, INT32_MAX);
}

TEST(ExportRasters, AColumnOfNullCellsKeepsAnEmptyExtent)
{
  VL_RASCOLINFO column{};
  ASSERT_EQ(VLS_initialize_rascolinfo(&column), 0);
  column.rastercolumn_id = 5;
  VLS_RASCOLSTATS stats{};
  ASSERT_EQ(VLS_rascolstats_init(&stats, &column), 0);
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(VLS_rascolstats_update_rasterattr(&stats, nullptr, nullptr, 1), 0);
  ASSERT_EQ(VLS_rascolstats_calculate(&stats), 0);
  EXPECT_EQ(stats.num_rasters, 0);
  EXPECT_EQ(stats.num_null_rasters, 3);
  EXPECT_EQ(stats.bands.mean, 0);
  EXPECT_GT(stats.extent.minx, stats.extent.maxx);
}

TEST(ExportRasters, TileStatisticsOfAnInvalidCellAreRefusedInOrder)
{
  VLS_RASATTRSTATS stats{};
  EXPECT_EQ(VLS_rasattrstats_ok(nullptr), -65);
  EXPECT_EQ(VLS_rasattrstats_ok(&stats), -227);
  stats.rascol_id = 1;
  EXPECT_EQ(VLS_rasattrstats_ok(&stats), -229);
  stats.raster_id = 1;
  EXPECT_EQ(VLS_rasattrstats_ok(&stats), -246);
  VL_RASTILEINFO tile{};
  EXPECT_EQ(VLS_rasattrstats_update_tileinfo(&stats, &tile), -246);
  EXPECT_EQ(stats.num_tiles, 0);
  VL_RASTERATTR untagged{};
  EXPECT_EQ(VLS_rasattrstats_init(&stats, &untagged), -297);
}

TEST(ExportRasters, BandListsHaveAnEvenNumberOfSlots)
{
  VL_RASBANDINFO **list = reinterpret_cast<VL_RASBANDINFO **>(0x1);
  EXPECT_EQ(VLS_rasterband_alloc(0, &list), 0);
  EXPECT_EQ(list, reinterpret_cast<VL_RASBANDINFO **>(0x1));
  EXPECT_EQ(VLS_rasterband_alloc(3, nullptr), -65);
  ASSERT_EQ(VLS_rasterband_alloc(3, &list), 0);
  EXPECT_EQ(list[3], nullptr);
  EXPECT_EQ(reinterpret_cast<void *>(list[0]), reinterpret_cast<void *>(list + 4));
  EXPECT_EQ(list[2], list[0] + 2);
  EXPECT_EQ(std::memcmp(list[2]->tag, "BnD", 4), 0);
  VL_rasterband_free_info_list(3, list);
}

void band(VL_RASBANDINFO &b, double origin_x)
{
  b.rastercolumn_id = 5;
  b.band_width = 100;
  b.band_height = 50;
  b.tile_width = 32;
  b.tile_height = 32;
  b.band_types = VLS_PIXEL_WORD(16, 1);
  b.band_flags = (2 << 16) | 0x4000 | 2;
  b.extent = VL_ENVELOPE{10, 0, 109, 49};
  b.block_origin_x = origin_x;
  b.block_origin_y = 49;
}

TEST(ExportRasters, DescriptionFromTheBandsMovesABlockOriginOffTheCornerToTheTileOrigin)
{
  Attr attr(7, 2, 0, 0);
  ASSERT_EQ(VLS_rasterband_alloc(2, &attr.record.band_list), 0);
  // Grid aligned 3 pixels left of the image: the tile origin is x = 7.
  band(*attr.record.band_list[0], 7);
  band(*attr.record.band_list[1], 7 - 32 * 4);
  ASSERT_EQ(VLS_rasterattr_set_info_from_rasterbands(&attr.record, 1), 0);
  EXPECT_EQ(attr.record.block_origin_x, 7);
  EXPECT_EQ(attr.record.band_list[1]->block_origin_x, 7 - 32 * 4);
  ASSERT_EQ(VLS_rasterattr_set_info_from_rasterbands(&attr.record, 0), 0);
  EXPECT_EQ(attr.record.band_list[1]->block_origin_x, 7);
  EXPECT_EQ(attr.record.tile_origin_x, 7);
  EXPECT_EQ(attr.record.band_width, 100);
  EXPECT_EQ(attr.record.tile_height, 32);
  EXPECT_EQ(attr.record.pixel_type, 16);
  EXPECT_EQ(attr.record.compression, 1u);
  EXPECT_EQ(attr.record.max_level, 2);
  EXPECT_EQ(attr.record.interpolation, 2);
  EXPECT_EQ(attr.record.flags & VL_RASTERATTR_SKIP_LEVEL_ONE, 1u);

  attr.record.band_list[1]->band_types = VLS_PIXEL_WORD(8, 1);
  EXPECT_EQ(VLS_rasterattr_set_info_from_rasterbands(&attr.record, 0), -296);
}

// The raster block of a file written item by item, as the writer lays it
// out: 2 bands of 100 x 50 pixels in 32 x 32 tiles, 3 x 2 tiles at level 0
// and 2 x 1 at level 1, a colour map on the first band.
constexpr int32_t kType8 = 0x40;
constexpr int32_t kTileRoom = 32 * 32 + 32 * 32 / 8;

struct BlockWriter {
  XDRBUF *stream = nullptr;
  explicit BlockWriter(VL_VLMXINFO *handle)
  {
    EXPECT_EQ(VLXVOLINFO_get_xdrbufinfo(handle->volinfo, &stream), 0);
  }
  void longs(std::initializer_list<int32_t> values)
  {
    for (int32_t v : values)
      EXPECT_TRUE(XDRBUF_long(stream, &v));
  }
  void doubles(std::initializer_list<double> values)
  {
    for (double v : values)
      EXPECT_TRUE(XDRBUF_double(stream, &v));
  }
  void text(const char *value)
  {
    char *cursor = const_cast<char *>(value);
    EXPECT_TRUE(XDRBUF_string(stream, &cursor, 64));
  }
  void bytes(std::vector<char> data)
  {
    longs({static_cast<int32_t>(data.size())});
    if (!data.empty())
      EXPECT_TRUE(XDRBUF_opaque(stream, data.data(), static_cast<uint32_t>(data.size())));
  }
  void band(int32_t id, int32_t flags)
  {
    longs({id, id, 0, 0, flags, VLS_PIXEL_WORD(kType8, 1), 100, 50, 32, 32});
    doubles({0, 49});
    longs({7, 5});
    doubles({0, 0, 99, 49});
    text("band");
  }
};

// An 8.1.2 file has no level word, level 0 alone and no colour maps.
void write_block(VL_VLMXINFO *handle, int32_t last_tile_length, bool older = false)
{
  BlockWriter w(handle);
  if (!older)
    w.longs({1});
  w.longs({7});
  w.text("a raster");
  w.longs({3, 2});
  if (!older)
    w.longs({2, 1});
  w.longs({0x2000, VLS_PIXEL_WORD(kType8, 1), 2});
  w.band(21, 0x2000 | (1 << 16) | 1);
  if (!older) {
    w.longs({2, 0, 256, 1024});
    std::vector<char> colours(1024, 9);
    EXPECT_TRUE(XDRBUF_opaque(w.stream, colours.data(), 1024));
  }
  w.band(22, (1 << 16) | 1);
  const int tiles = older ? 12 : 16;
  for (int i = 0; i < tiles - 1; ++i)
    w.bytes(std::vector<char>(static_cast<size_t>(i % 4 == 0 ? 0 : 10 + i), 'x'));
  w.bytes(std::vector<char>(static_cast<size_t>(last_tile_length), 'y'));
}

struct FileCase {
  VlmTempFolder folder{"vlm-raster-block"};
  std::string name = folder.path() + "/raster.vlx";
  VL_VLMXINFO *handle = nullptr;
  VL_RASTERATTR attr{};

  explicit FileCase(int32_t last_tile_length, int32_t version = 900)
  {
    const VL_COLUMN_DEF id = {"ID", 2, 4, 0, 1, 3};
    VL_VLMXINFO *out = nullptr;
    EXPECT_EQ(VL_vlmxinfo_create(&out), 0);
    EXPECT_EQ(VL_vlmxinfo_set_column_def(out, 1, &id), 0);
    EXPECT_EQ(VL_vlmxfile_create_handle(out, name.c_str(), version, 0), 0);
    EXPECT_EQ(VL_vlmxfile_write_header(out), 0);
    write_block(out, last_tile_length, version < 900);
    EXPECT_EQ(VL_vlmxfile_close_handle(out), 0);
    EXPECT_EQ(VL_vlmxinfo_create(&handle), 0);
    EXPECT_EQ(VL_vlmxfile_open_handle(handle, name.c_str(), nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(VL_vlmxfile_read_header(handle), 0);
    EXPECT_EQ(VLS_initialize_rasterattr(&attr, 0), 0);
  }
  ~FileCase()
  {
    VL_vlmxfile_close_handle(handle);
    std::free(attr.raster_info);
    VL_rasterband_free_info_list(attr.num_bands, attr.band_list);
  }
};

TEST(ExportRasters, ARasterBlockIsReadWithItsBandsColourMapAndTileStatistics)
{
  FileCase file(20);
  ASSERT_EQ(VLS_vlmxfile_XDR_read_rasterattr(file.handle, &file.attr), 0);
  EXPECT_EQ(file.attr.raster_id, 7);
  EXPECT_STREQ(file.attr.raster_info->description, "a raster");
  EXPECT_EQ(file.attr.raster_info->rastercolumn_id, 5);
  EXPECT_EQ(file.attr.num_bands, 2);
  EXPECT_EQ(file.attr.band_width, 100);
  EXPECT_EQ(file.attr.tile_height, 32);
  EXPECT_EQ(file.attr.pixel_type, kType8);
  EXPECT_EQ(file.attr.max_level, 1);
  const VL_RASCOLORMAP *colours = file.attr.band_list[0]->colormap;
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(colours->colormap_type, 2);
  EXPECT_EQ(colours->count, 256);
  EXPECT_EQ(static_cast<const unsigned char *>(colours->entries)[1023], 9);
  EXPECT_EQ(file.attr.band_list[1]->colormap, nullptr);
  const VLS_RASATTRSTATS &stats = file.handle->raster_state->stats;
  EXPECT_EQ(stats.num_tiles, 16);
  EXPECT_EQ(stats.tile_bytes_min, 0u);
  EXPECT_EQ(stats.tile_bytes_max, 24u);
  EXPECT_EQ(stats.bits_per_pixel, kType8 >> 3);
}

TEST(ExportRasters, AnOlderFileHoldsLevelZeroAloneAndNoColourMap)
{
  FileCase file(20, 812);
  ASSERT_EQ(VLS_vlmxfile_XDR_read_rasterattr(file.handle, &file.attr), 0);
  EXPECT_EQ(file.handle->raster_state->max_level, 0);
  EXPECT_EQ(file.handle->raster_state->stats.num_tiles, 12);
  EXPECT_EQ(file.attr.band_list[0]->colormap, nullptr);
  EXPECT_EQ(file.attr.band_list[1]->band_id, 22);
}

TEST(ExportRasters, ATileLongerThanItsBufferIsRefused)
{
  FileCase file(kTileRoom + 1);
  EXPECT_EQ(VLS_vlmxfile_XDR_read_rasterattr(file.handle, &file.attr), -156);
}

TEST(ExportRasters, TheDataCallbackHandsOutEachLevelARowAtATime)
{
  ListedConnection listed;
  FileCase file(20);
  ASSERT_EQ(VLS_vlmxfile_set_tile_callback_mode(file.handle, 1), 0);
  ASSERT_EQ(VLS_vlmxfile_XDR_read_rasterattr(file.handle, &file.attr), 0);
  std::vector<int32_t> counts;
  std::vector<std::vector<int32_t>> positions;
  for (int round = 0; round < 10; ++round) {
    void *tiles = nullptr;
    int32_t count = -1;
    ASSERT_EQ(VLS_RasterDataCallBack_func(file.handle, &tiles, &count, nullptr, nullptr), 0);
    counts.push_back(count);
    if (count == 0)
      break;
    const auto *records = static_cast<const VL_RASTILEINFO *>(tiles);
    for (int32_t i = 0; i < count; ++i)
      positions.push_back(
          {records[i].level, records[i].rasterband_id, records[i].row, records[i].column});
  }
  EXPECT_EQ(counts, (std::vector<int32_t>{3, 3, 3, 3, 3, 1, 0}));
  ASSERT_EQ(positions.size(), 16u);
  EXPECT_EQ(positions[4], (std::vector<int32_t>{0, 0, 1, 1}));
  EXPECT_EQ(positions[6], (std::vector<int32_t>{0, 1, 0, 0}));
  EXPECT_EQ(positions[13], (std::vector<int32_t>{1, 0, 0, 1}));
  EXPECT_EQ(positions[15], (std::vector<int32_t>{1, 1, 0, 1}));
  EXPECT_EQ(file.handle->raster_state->stats.num_tiles, 16);
  EXPECT_EQ(VLS_RasterDataCallBack_func(file.handle, nullptr, nullptr, nullptr, nullptr), -65);
}

// Captures the export message stream for a scope.
struct Messages {
  char *text = nullptr;
  size_t size = 0;
  FILE *stream = open_memstream(&text, &size);
  Messages()
  {
    VL_vlmxfile_set_message_stream(stream);
  }
  ~Messages()
  {
    VL_vlmxfile_set_message_stream(stderr);
    VLS_list_set_file_ptr(nullptr);
    std::fclose(stream);
    std::free(text);
  }
  std::string all()
  {
    std::fflush(stream);
    return std::string(text, size);
  }
};

// A file of an id and a raster column named `raster_column` in its
// raster column record: a record with a raster, then one without.
void write_raster_file(const std::string &name, const char *raster_column)
{
  const VL_COLUMN_DEF columns[2] = {{"ID", 2, 4, 0, 0, 3}, {"IMG", 9, 0, 0, 1, 3}};
  VL_RASCOLINFO column{};
  ASSERT_EQ(VLS_initialize_rascolinfo(&column), 0);
  column.rastercolumn_id = 5;
  std::strcpy(column.raster_column, raster_column);
  std::strcpy(column.table_name, "PICTURES");
  VL_VLMXINFO *out = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&out), 0);
  ASSERT_EQ(VL_vlmxinfo_set_column_def(out, 2, columns), 0);
  ASSERT_EQ(VL_vlmxinfo_set_rascolinfo(out, &column), 0);
  ASSERT_EQ(VL_vlmxfile_create_handle(out, name.c_str(), 900, 0), 0);
  ASSERT_EQ(VL_vlmxfile_write_header(out), 0);
  BlockWriter w(out);
  for (const char present : {2, 1}) {
    char indicators[2] = {2, present};
    EXPECT_TRUE(XDRBUF_opaque(w.stream, indicators, 2));
    w.longs({present == 2 ? 1 : 2});
    if (present == 2)
      write_block(out, 20);
  }
  ASSERT_EQ(VL_vlmxfile_close_handle(out), 0);
}

TEST(ExportRasters, TheStatisticsOfAFileCountItsRastersAndTheirTiles)
{
  VlmTempFolder folder{"vlm-raster-stats"};
  const std::string name = folder.path() + "/rasters.vlx";
  write_raster_file(name, "IMG");
  VL_VLMXINFO *in = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&in), 0);
  ASSERT_EQ(VL_vlmxfile_open_handle(in, name.c_str(), nullptr, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(VL_vlmxfile_read_header(in), 0);
  Messages messages;
  VL_VLMXSTATS stats{};
  EXPECT_EQ(VL_vlmxfile_get_statistics(in, 0x2, &stats), 0);
  const std::string text = messages.all();
  for (const char *line :
       {"RasterAttr Record:    1 \nRaster ID:            7\n", "Raster Bands Info:\n",
        " RasterAttr Stats:\n  Total # tiles:        16\n", "RasterAttr Record:    2   IS_NULL \n",
        "Num of NULL_VALUE Images:     1\n", "Total Images:                 1\n",
        "Total Number of Tiles:        16\n", "Average Tiles per Band:       8.0\n",
        "Average Band Dimension:       100 x 50 (W x H)\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  VL_vlmxfile_close_handle(in);
}

// A raster column record that names a column of another type: no value
// of that column is read as a raster.
TEST(ExportRasters, ARasterColumnNamingAColumnOfAnotherTypeIsMissing)
{
  VlmTempFolder folder{"vlm-raster-stats"};
  const std::string name = folder.path() + "/rasters.vlx";
  write_raster_file(name, "ID");
  VL_VLMXINFO *in = nullptr;
  ASSERT_EQ(VL_vlmxinfo_create(&in), 0);
  ASSERT_EQ(VL_vlmxfile_open_handle(in, name.c_str(), nullptr, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(VL_vlmxfile_read_header(in), 0);
  Messages messages;
  VL_VLMXSTATS stats{};
  EXPECT_EQ(VL_vlmxfile_get_statistics(in, 0x2, &stats), -38);
  EXPECT_STREQ(in->error_text, "Raster Column \"ID\" not found.");
  VL_vlmxfile_close_handle(in);
}

} // namespace

} // namespace export_rasters_test
