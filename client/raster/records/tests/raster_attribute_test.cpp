// The raster attribute record: the setters of a raster to be written with
// their limits, the values a read record derives from its bands, the level
// geometry, and the record's native and XDR forms byte by byte.
#include "listed_connection.h"
#include "vlm_connection.h"
#include "vlm_export_rasters.h"
#include "vlm_pixel_codec.h"
#include "vlm_raster_attr.h"
#include "vlm_raster_band_attachments.h"

#include <gtest/gtest.h>
#include <rpc/xdr.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace raster_attribute_test
{

namespace
{

using Bytes = std::vector<unsigned char>;
constexpr double kTwoTo63 = 9223372036854775808.0;

struct Attribute {
  VL_RASTERATTR *record = nullptr;
  explicit Attribute(int32_t input_mode)
  {
    EXPECT_EQ(VL_rasterattr_create(&record, input_mode), 0);
  }
  ~Attribute()
  {
    VL_rasterattr_free(record);
  }
};

// A read record over `count` bands that `shape` fills, on a connection
// record that no request ever reaches.
struct ReadRecord : Attribute {
  VL_CONNECTION connection{};
  template <typename Shape> ReadRecord(int32_t count, Shape shape) : Attribute(0)
  {
    connection.release.release = 90000;
    record->connection = &connection;
    record->refreshed = 1;
    EXPECT_EQ(VLS_rasterband_alloc(count, &record->band_list), 0);
    record->num_bands = count;
    for (int32_t i = 0; i < count; ++i)
      shape(*record->band_list[i], i);
  }
};

// A 1000 x 1000 band of unit cells whose first pixel lies 3 columns right
// of and 5 rows below the point (0, 1000) its 128-pixel grid is aligned on.
void offset_band(VL_RASBANDINFO &b, int32_t)
{
  b.band_id = 11;
  b.rastercolumn_id = 4;
  b.band_width = 1000;
  b.band_height = 1000;
  b.tile_width = 128;
  b.tile_height = 128;
  b.band_types = VLS_PIXEL_WORD(8, VL_COMPRESSION_JPEG);
  b.band_flags = (3 << 16) | 0x800 | 1;
  b.block_origin_x = 0;
  b.block_origin_y = 1000;
  b.extent = VL_ENVELOPE{3, -4, 1002, 995};
}

TEST(RasterAttribute, ANewReadRecordRefusesTheSettersAndAnInputRecordTheGetters)
{
  ListedConnection listed;
  Attribute read(0);
  EXPECT_EQ(read.record->compression, 0xFFFFFFFFu);
  EXPECT_EQ(read.record->max_level, -1);
  EXPECT_EQ(read.record->extent.minx, kTwoTo63);
  const int32_t quality = 10;
  EXPECT_EQ(VL_rasterattr_set_image_size(read.record, 10, 10, 1), -296);
  EXPECT_EQ(VL_rasterattr_set_tile_size(read.record, 64, 64), -296);
  EXPECT_EQ(VL_rasterattr_set_pixel_type(read.record, 8), -296);
  EXPECT_EQ(VL_rasterattr_set_compression_type(read.record, 1), -296);
  EXPECT_EQ(VL_rasterattr_set_compression_property(read.record, "quality", &quality), -296);
  EXPECT_EQ(VL_rasterattr_set_pyramid_info(read.record, 2, 0, 1), -296);
  EXPECT_EQ(VL_rasterattr_set_image_origin(read.record, 1, 2), -296);
  EXPECT_EQ(VLS_rasterattr_is_origin_set(read.record), 0);
  const unsigned char entries[3] = {1, 2, 3};
  EXPECT_EQ(VL_rasterattr_set_colormap(read.record, 1, 0, 1, entries), 0);
  EXPECT_GT(read.record->colormap_length, 0);
  int32_t width = 0, height = 0, bands = 0;
  // No connection of its own.
  EXPECT_EQ(VL_rasterattr_get_image_size(read.record, &width, &height, &bands), -296);

  Attribute input(1);
  EXPECT_EQ(VL_rasterattr_get_image_size(input.record, &width, &height, &bands), -296);
  VL_RASTERATTR *other = input.record;
  EXPECT_EQ(VL_rasterattr_duplicate(read.record, other), -1);
}

TEST(RasterAttribute, PyramidSettingsThatDoNotFitTogetherAreRefused)
{
  ListedConnection listed;
  Attribute input(1);
  struct Case {
    int32_t level, skip, interpolation;
    VL_ERROR_CODE expected;
  };
  for (const Case &c :
       {Case{0, 0, 0, 0}, Case{0, 0, 2, -66}, Case{3, 0, 0, -66}, Case{1, 1, 1, -66},
        Case{-1, 0, 1, 0}, Case{-2, 0, 1, -66}, Case{4, 1, 3, 0}})
    EXPECT_EQ(VL_rasterattr_set_pyramid_info(input.record, c.level, c.skip, c.interpolation),
              c.expected)
        << c.level << " " << c.skip << " " << c.interpolation;
  EXPECT_EQ(input.record->max_level, 4);
  EXPECT_EQ(input.record->flags & VL_RASTERATTR_SKIP_LEVEL_ONE, 1u);
  EXPECT_EQ(input.record->is_max_level_set, 1);

  const int32_t automatic = 1;
  EXPECT_EQ(VL_rasterattr_set_pyramid_property(input.record, "autoLevel", &automatic), 0);
  EXPECT_EQ(input.record->max_level, -1);
  EXPECT_EQ(VL_rasterattr_set_pyramid_property(input.record, "depth", &automatic), -66);
  EXPECT_EQ(VL_rasterattr_set_pyramid_property(input.record, nullptr, &automatic), -66);
}

TEST(RasterAttribute, CompressionPropertyTakesTheUpperHalfOfTheWord)
{
  ListedConnection listed;
  Attribute input(1);
  ASSERT_EQ(VL_rasterattr_set_compression_type(input.record, VL_COMPRESSION_JP2), 0);
  const auto property = [&] { return static_cast<int16_t>(input.record->compression >> 16); };
  struct Case {
    const char *name;
    double rate;
    uint32_t quality;
    VL_ERROR_CODE expected;
    int16_t stored;
  };
  for (const Case &c : {Case{"quality", 0, 255, 0, 255}, Case{"quality", 0, 256, -66, 255},
                        Case{"bitrate", 16.0, 0, 0, -16000}, Case{"bitrate", 16.5, 0, -66, -16000},
                        Case{"bitrate", -0.5, 0, -66, -16000}, Case{"bitrate", 0.75, 0, 0, -750},
                        Case{"bitrate", 0.0, 0, 0, 0}, Case{"bitrate", std::nan(""), 0, -66, 0},
                        Case{"ratio", 1.0, 0, -66, 0}}) {
    const void *value = std::strcmp(c.name, "quality") == 0 ? static_cast<const void *>(&c.quality)
                                                            : static_cast<const void *>(&c.rate);
    EXPECT_EQ(VL_rasterattr_set_compression_property(input.record, c.name, value), c.expected)
        << c.name << " " << c.rate << " " << c.quality;
    EXPECT_EQ(property(), c.stored) << c.name << " " << c.rate << " " << c.quality;
    EXPECT_EQ(input.record->compression & 0xFFFFu, uint32_t{VL_COMPRESSION_JP2});
  }
  const double rate = 2.0;
  ASSERT_EQ(VL_rasterattr_set_compression_property(input.record, "bitrate", &rate), 0);
  ASSERT_EQ(VL_rasterattr_set_compression_type(input.record, VL_COMPRESSION_JPEG), 0);
  EXPECT_EQ(input.record->compression, uint32_t{VL_COMPRESSION_JPEG});
  // A code beyond six bits would land in the bands' pixel type.
  EXPECT_EQ(VL_rasterattr_set_compression_type(input.record, 64), -66);
  EXPECT_EQ(input.record->compression, uint32_t{VL_COMPRESSION_JPEG});
}

TEST(RasterAttribute, ReadValuesComeFromTheBandsWhenTheyAgree)
{
  ListedConnection listed;
  ReadRecord read(2, offset_band);
  int32_t pixel_type = 0, compression = -1, max_level = 0, skip = 0, interpolation = 0;
  ASSERT_EQ(VL_rasterattr_get_pixel_type(read.record, &pixel_type), 0);
  EXPECT_EQ(pixel_type, 8);
  ASSERT_EQ(VL_rasterattr_get_compression_type(read.record, &compression), 0);
  EXPECT_EQ(compression, VL_COMPRESSION_JPEG);
  ASSERT_EQ(VL_rasterattr_get_max_level(read.record, &max_level, &skip), 0);
  EXPECT_EQ(max_level, 3);
  ASSERT_EQ(VL_rasterattr_get_pyramid_info(read.record, &max_level, &skip, &interpolation), 0);
  EXPECT_EQ(interpolation, 1);
  VL_RASBANDINFO *band = nullptr;
  EXPECT_EQ(VL_rasterattr_get_rasterband_info(read.record, &band, 0), -66);
  EXPECT_EQ(VL_rasterattr_get_rasterband_info(read.record, &band, 3), -66);
  ASSERT_EQ(VL_rasterattr_get_rasterband_info(read.record, &band, 2), 0);
  EXPECT_EQ(band, read.record->band_list[1]);

  // Sizes keep their order: width first, then height.
  ReadRecord oblong(2, [](VL_RASBANDINFO &b, int32_t i) {
    offset_band(b, i);
    b.band_height = 600;
    b.tile_height = 64;
  });
  int32_t across = 0, down = 0;
  ASSERT_EQ(VL_rasterattr_get_tile_size(oblong.record, &across, &down), 0);
  EXPECT_EQ(across, 128);
  EXPECT_EQ(down, 64);
  int32_t bands = 0;
  ASSERT_EQ(VL_rasterattr_get_image_size(oblong.record, &across, &down, &bands), 0);
  EXPECT_EQ(across, 1000);
  EXPECT_EQ(down, 600);
  EXPECT_EQ(bands, 2);

  ReadRecord mixed(2, [](VL_RASBANDINFO &b, int32_t i) {
    offset_band(b, i);
    b.tile_width = i == 0 ? 128 : 256;
    b.band_types = VLS_PIXEL_WORD(8, i == 0 ? 4 : 1);
  });
  int32_t width = 0, height = 0;
  EXPECT_EQ(VL_rasterattr_get_tile_size(mixed.record, &width, &height), -296);
  EXPECT_EQ(mixed.record->tile_width, 0);
  EXPECT_EQ(VL_rasterattr_get_compression_type(mixed.record, &compression), -296);

  ReadRecord unknown_code(1, [](VL_RASBANDINFO &b, int32_t i) {
    offset_band(b, i);
    b.band_types = VLS_PIXEL_WORD(8, 4);
  });
  EXPECT_EQ(VL_rasterattr_get_compression_type(unknown_code.record, &compression), -316);
}

// Under the leak checker: the bands' attachments go with the band list.
TEST(RasterAttribute, ClearingForTheNextRowReleasesTheBandsAndWhatTheyHold)
{
  ListedConnection listed;
  ReadRecord read(2, offset_band);
  const unsigned char entries[3] = {1, 2, 3};
  ASSERT_EQ(VLS_rasbandinfo_set_colormap(read.record->band_list[1], 1, 0, 1, entries), 0);
  int32_t type = 0;
  ASSERT_EQ(VL_rasterattr_get_pixel_type(read.record, &type), 0);
  VLS_rasterattr_clear(read.record);
  EXPECT_EQ(read.record->num_bands, 0);
  EXPECT_EQ(read.record->band_list, nullptr);
  EXPECT_EQ(read.record->pixel_type, 0);
  EXPECT_EQ(read.record->compression, 0xFFFFFFFFu);
  EXPECT_EQ(read.record->extent.minx, kTwoTo63);
  EXPECT_EQ(read.record->input_mode, 0);
}

TEST(RasterAttribute, CompressionPropertyOfAnOlderWorkerIsRefusedWithoutARequest)
{
  ListedConnection listed;
  ReadRecord read(1, offset_band);
  read.connection.release.release = 89999; // no channel: a request would fail loudly
  int32_t quality = 0;
  double rate = 0;
  EXPECT_EQ(VL_rasterattr_get_compression_property(read.record, "quality", &quality), -1);
  read.connection.release.release = 90000;
  // JPEG has a quality but no bit rate.
  EXPECT_EQ(VL_rasterattr_get_compression_property(read.record, "bitrate", &rate), -1);
  EXPECT_EQ(VL_rasterattr_get_compression_property(read.record, nullptr, &rate), -65);
}

TEST(RasterAttribute, LevelsHalveTheImageFromItsPlaceInTheTileGrid)
{
  ListedConnection listed;
  ReadRecord read(1, offset_band);
  int32_t width = 0, height = 0, x = 0, y = 0, bands = 0;
  ASSERT_EQ(VL_rasterattr_get_image_size_by_level(read.record, &width, &height, &x, &y, &bands, 0),
            0);
  EXPECT_EQ(width, 1000);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 5);
  ASSERT_EQ(VL_rasterattr_get_image_size_by_level(read.record, &width, &height, &x, &y, &bands, 1),
            0);
  EXPECT_EQ(width, 501);
  EXPECT_EQ(height, 501);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(bands, 1);
  EXPECT_EQ(VL_rasterattr_get_image_size_by_level(read.record, &width, &height, &x, &y, &bands, -1),
            -66);
  ASSERT_EQ(
      VL_rasterattr_get_image_size_by_level(read.record, &width, &height, &x, &y, &bands, 1 << 30),
      0);
  EXPECT_EQ(width, 1);

  VL_ENVELOPE extent{};
  double offset_x = 0, offset_y = 0;
  ASSERT_EQ(VL_rasterattr_get_extent_by_level(read.record, &extent, &offset_x, &offset_y, 1), 0);
  // Cells of 2 on a grid moved half a cell: (0.5, 999.5).
  EXPECT_EQ(extent.minx, 2.5);
  EXPECT_EQ(extent.maxy, 995.5);
  EXPECT_EQ(extent.maxx, 0.5 + 2 * 501);
  EXPECT_EQ(extent.miny, 999.5 - 2 * 502);
  EXPECT_EQ(offset_x, 2);
  EXPECT_EQ(offset_y, -4);

  ReadRecord no_extent(1, [](VL_RASBANDINFO &b, int32_t i) {
    offset_band(b, i);
    b.extent = VL_ENVELOPE{kTwoTo63, kTwoTo63, 0, 0};
  });
  EXPECT_EQ(VL_rasterattr_get_extent(no_extent.record, &extent), -278);
  EXPECT_EQ(extent.minx, kTwoTo63);
  EXPECT_EQ(VL_rasterattr_get_extent_by_level(no_extent.record, &extent, &offset_x, &offset_y, 0),
            -278);
  for (const auto &[level, size] : {std::pair{1, 500}, {2, 250}, {3, 125}, {4, 63}}) {
    ASSERT_EQ(VL_rasterattr_get_image_size_by_level(no_extent.record, &width, &height, &x, &y,
                                                    &bands, level),
              0);
    EXPECT_EQ(width, size) << level;
    EXPECT_EQ(x, 0);
  }
}

TEST(RasterAttribute, LevelsOfAnImageOnePixelAcrossOrWithoutTileSizeAreRefused)
{
  ListedConnection listed;
  int32_t width = 0, height = 0, x = 0, y = 0, bands = 0;
  ReadRecord narrow(1, [](VL_RASBANDINFO &b, int32_t i) {
    offset_band(b, i);
    b.band_width = 1;
    b.extent.maxx = b.extent.minx;
  });
  EXPECT_EQ(
      VL_rasterattr_get_image_size_by_level(narrow.record, &width, &height, &x, &y, &bands, 1),
      -66);
  ReadRecord untiled(1, [](VL_RASBANDINFO &b, int32_t i) {
    offset_band(b, i);
    b.tile_width = 0;
    b.tile_height = 0;
  });
  EXPECT_EQ(
      VL_rasterattr_get_image_size_by_level(untiled.record, &width, &height, &x, &y, &bands, 1),
      -66);
}

TEST(RasterAttribute, TilesAcrossAndDownAtALevel)
{
  ListedConnection listed;
  ReadRecord read(1, [](VL_RASBANDINFO &b, int32_t i) {
    offset_band(b, i);
    b.band_height = 600;
    b.band_flags = 0x800;
    b.extent = VL_ENVELOPE{0, 990 - 599, 999, 990}; // 10 rows below the grid line
  });
  int32_t across = 0, down = 0;
  ASSERT_EQ(VLS_rasterattr_get_image_size_in_tile_by_level(read.record, &across, &down, 0), 0);
  EXPECT_EQ(across, 8);
  EXPECT_EQ(down, 5);
  EXPECT_EQ(VLS_rasterattr_get_image_size_in_tile_by_level(read.record, &across, nullptr, 0), -65);
  EXPECT_EQ(VLS_rasterattr_get_image_size_in_tile_by_level(read.record, &across, &down, -1), -66);
}

// The record as the test above the wire sees it.
VL_RASTERATTR sample()
{
  VL_RASTERATTR a{};
  std::memcpy(a.tag, "AtR", 4);
  a.input_mode = 1;
  a.mosaic_mode = 2;
  a.raster_id = 3;
  a.rascol_id = 4;
  a.mask_mode = 1;
  a.import_mode = 1;
  a.tile_width = 128;
  a.tile_height = 64;
  a.band_width = 1000;
  a.band_height = 800;
  a.num_bands = 3;
  a.pixel_type = 8;
  a.compression = 0xFD120003u; // bit rate 0.75 on JPEG 2000
  a.max_level = -1;
  a.flags = 0x3;
  a.set_null_data = 1;
  a.is_max_level_set = 1;
  a.colormap_length = 12;
  a.interpolation = 2;
  a.refreshed = 1;
  a.extent = VL_ENVELOPE{0.5, 1.5, 999.5, 799.5};
  a.tile_origin_x = -1;
  a.tile_origin_y = 2;
  a.block_origin_x = -10;
  a.block_origin_y = 20;
  return a;
}

void put_int(Bytes &b, size_t at, uint32_t v)
{
  std::memcpy(&b[at], &v, 4);
}
void put_double(Bytes &b, size_t at, double v)
{
  std::memcpy(&b[at], &v, 8);
}

TEST(RasterAttribute, NativeFormsAreTheRecordImageByteForByte)
{
  Bytes expected(VLS_RASTERATTR_IMAGE_SIZE, 0);
  std::memcpy(&expected[0], "AtR", 4);
  const std::pair<size_t, uint32_t> words[] = {
      {4, 1},  {8, 2},    {12, 3},           {16, 4},           {28, 1},
      {32, 1}, {36, 128}, {40, 64},          {44, 1000},        {48, 800},
      {52, 3}, {56, 8},   {60, 0xFD120003u}, {64, 0xFFFFFFFFu}, {68, 3},
      {72, 1}, {76, 1},   {80, 12},          {88, 2},           {96, 1}};
  for (const auto &[at, value] : words)
    put_int(expected, at, value);
  const std::pair<size_t, double> doubles[] = {{108, 0.5}, {116, 1.5}, {124, 999.5}, {132, 799.5},
                                               {140, -1},  {148, 2},   {156, -10},   {164, 20}};
  for (const auto &[at, value] : doubles)
    put_double(expected, at, value);

  VL_RASTERATTR a = sample();
  int user = 0;
  a.callback_data = &user; // references travel as zero words
  a.colormap = &user;
  Bytes image(VLS_RASTERATTR_IMAGE_SIZE, 0xEE);
  VLS_put_rasterattr_image(&a, image.data());
  EXPECT_EQ(image, expected);
  // The older form is the first 156 bytes: no block origin.
  Bytes older(VLS_RASTERATTR_IMAGE_SIZE, 0);
  std::memcpy(older.data(), image.data(), VLS_RASTERATTR_82_IMAGE_SIZE);
  VL_RASTERATTR back{};
  back.block_origin_x = 7;
  VLS_get_rasterattr_image(older.data(), VLS_RASTERATTR_82_IMAGE_SIZE, &back);
  EXPECT_EQ(back.block_origin_x, 7);
  EXPECT_EQ(back.tile_origin_y, 2);
  EXPECT_EQ(back.compression, 0xFD120003u);
}

Bytes encoded(bool_t (*filter)(XDR *, VL_RASTERATTR *), VL_RASTERATTR *a)
{
  Bytes buffer(512);
  XDR xdrs;
  xdrmem_create(&xdrs, reinterpret_cast<char *>(buffer.data()), 512, XDR_ENCODE);
  EXPECT_TRUE(filter(&xdrs, a));
  buffer.resize(xdr_getpos(&xdrs));
  xdr_destroy(&xdrs);
  return buffer;
}

void big_endian(Bytes &b, uint64_t v, int bytes)
{
  for (int i = bytes - 1; i >= 0; --i)
    b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

TEST(RasterAttribute, XdrFormsSendTheFieldsInTheirOrder)
{
  Bytes expected;
  for (uint32_t v : {1u, 2u, 3u, 128u, 64u, 1000u, 800u, 3u, 8u, 0xFD120003u, 0xFFFFFFFFu, 12u})
    big_endian(expected, v, 4);
  for (double d : {0.5, 1.5, 999.5, 799.5}) {
    uint64_t bits = 0;
    std::memcpy(&bits, &d, 8);
    big_endian(expected, bits, 8);
  }
  for (uint32_t v : {3u, 1u, 1u, 2u})
    big_endian(expected, v, 4);
  const Bytes older = expected;
  big_endian(expected, 1, 4);
  for (double d : {-10.0, 20.0}) {
    uint64_t bits = 0;
    std::memcpy(&bits, &d, 8);
    big_endian(expected, bits, 8);
  }
  VL_RASTERATTR a = sample();
  EXPECT_EQ(encoded(xdr_RASTERATTR, &a), expected);
  EXPECT_EQ(encoded(xdr_RASTERATTR_82, &a), older);
}

} // namespace

} // namespace raster_attribute_test
