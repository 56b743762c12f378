// The cut of an image into rows of tiles and the pixel copies under it.
#include "vlm_raster_load.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Blocks handed out one per call, then the end of the data.
struct Feed {
  std::vector<std::vector<unsigned char>> blocks;
  std::vector<std::vector<unsigned char>> masks;
  size_t next = 0;
};

int32_t feed_callback(void *data, void **pixels, int32_t *length, void **mask, int32_t *mask_length)
{
  auto &feed = *static_cast<Feed *>(data);
  if (feed.next >= feed.blocks.size()) {
    *length = 0;
    return 0;
  }
  *pixels = feed.blocks[feed.next].data();
  *length = static_cast<int32_t>(feed.blocks[feed.next].size());
  if (feed.next < feed.masks.size()) {
    *mask = feed.masks[feed.next].data();
    *mask_length = static_cast<int32_t>(feed.masks[feed.next].size());
  }
  ++feed.next;
  return 0;
}

// A load of one band of width x height pixels of `bits` in tiles of
// tile x tile, its image's first pixel at the top left of its tile.
struct Cut {
  VL_RASTERATTR attribute{};
  VL_RASBANDINFO band{};
  Raster_Load_State state{};
  std::vector<unsigned char> row;
  std::vector<VL_RASTILEINFO> tiles;

  Cut(Feed &feed, int32_t width, int32_t height, int32_t tile, int32_t bits = 8)
  {
    std::memcpy(attribute.tag, "AtR", 4);
    attribute.input_mode = 1;
    attribute.callback = feed_callback;
    attribute.callback_data = &feed;
    band.band_id = 9;
    band.band_types = (bits << 3) << 16;
    Raster_Load_State &s = state;
    s.bits_per_pixel = bits;
    s.image_width = width;
    s.image_height = height;
    s.tile_width = tile;
    s.tile_height = tile;
    s.tiles_across = (width + tile - 1) / tile;
    s.tiles_down = (height + tile - 1) / tile;
    s.x_remainder = width % tile;
    s.y_remainder = height % tile;
    s.data_bytes = (tile * tile * bits + 7) / 8;
    s.mask_bytes = (tile * tile + 7) / 8;
    s.tile_bytes = s.data_bytes + s.mask_bytes;
    s.buffer_size = s.tiles_across * s.tile_bytes;
    s.band_count = 1;
    s.bands = &band;
    row.resize(static_cast<size_t>(s.buffer_size));
    s.tile_row = row.data();
    tiles.resize(static_cast<size_t>(s.tiles_across));
    s.bitmap = VLS_raster_bitmap_create(tile, tile, row.data() + s.data_bytes, 0, 0);
  }
  ~Cut()
  {
    VLS_raster_bitmap_destroy(state.bitmap, 0);
  }

  int32_t next(VL_ERROR_CODE expected = 0)
  {
    int32_t count = -1;
    EXPECT_EQ(VLS_raster_load_next_tile_row(&state, &attribute, tiles.data(), &count), expected);
    return count;
  }
};

std::vector<unsigned char> ramp(size_t n)
{
  std::vector<unsigned char> bytes(n);
  for (size_t i = 0; i < n; ++i)
    bytes[i] = static_cast<unsigned char>(i * 7 + 1);
  return bytes;
}

bool bit_at(const unsigned char *bytes, int32_t bit)
{
  return (bytes[bit / 8] & (0x80 >> (bit % 8))) != 0;
}

TEST(CopyPixels, OneBitRunsEqualABitByBitCopy)
{
  const std::vector<unsigned char> source = {0xA5, 0x3C, 0xF0, 0x96, 0x5A};
  for (int32_t from = 0; from <= 15; ++from)
    for (int32_t to = 0; to <= 15; ++to)
      for (int32_t count = 1; count <= 16; ++count) {
        std::vector<unsigned char> got(5, 0x55), want(5, 0x55);
        ASSERT_EQ(VLS_copy_pixels(got.data(), to, source.data(), from, count, 1), 0);
        for (int32_t k = 0; k < count; ++k) {
          const auto mask = static_cast<unsigned char>(0x80 >> ((to + k) % 8));
          if (bit_at(source.data(), from + k))
            want[(to + k) / 8] |= mask;
          else
            want[(to + k) / 8] &= static_cast<unsigned char>(~mask);
        }
        ASSERT_EQ(got, want) << "from " << from << " to " << to << " count " << count;
      }
}

TEST(CopyPixels, WholeBytePixelsAndRefusedDepths)
{
  const std::vector<unsigned char> source = ramp(8);
  std::vector<unsigned char> target(8, 0);
  ASSERT_EQ(VLS_copy_pixels(target.data(), 1, source.data(), 0, 2, 16), 0);
  EXPECT_EQ(std::vector<unsigned char>(target.begin() + 2, target.begin() + 6),
            std::vector<unsigned char>(source.begin(), source.begin() + 4));
  EXPECT_EQ(VLS_copy_pixels(target.data(), 0, source.data(), 0, 2, 12), -1);
  std::vector<unsigned char> nibbles(2, 0);
  ASSERT_EQ(VLS_copy_pixels(nibbles.data(), 1, source.data(), 0, 2, 4), 0); // 0x01, 0x08
  EXPECT_EQ(nibbles, (std::vector<unsigned char>{0x00, 0x10}));
}

TEST(TileCut, OnePixelWiderThanATileGivesAPartialSecondColumnCarryingItsMask)
{
  Feed feed;
  feed.blocks.push_back(ramp(5 * 4)); // four scanlines of 5 pixels in one block
  Cut cut(feed, 5, 4, 4);
  ASSERT_EQ(cut.next(), 2);
  const VL_RASTILEINFO &first = cut.tiles[0];
  const VL_RASTILEINFO &second = cut.tiles[1];
  EXPECT_EQ(first.data_length, 16);
  EXPECT_EQ(second.data_length, 16 + 2);
  EXPECT_EQ(first.rasterband_id, 9);
  EXPECT_EQ(second.column, 1);
  EXPECT_EQ(second.row, 0);
  EXPECT_EQ(second.num_pixels, 16);
  const std::vector<unsigned char> pixels = ramp(20);
  for (int32_t y = 0; y < 4; ++y) {
    EXPECT_EQ(first.pixel_data[y * 4 + 3], pixels[y * 5 + 3]);
    EXPECT_EQ(second.pixel_data[y * 4], pixels[y * 5 + 4]);
    EXPECT_EQ(second.pixel_data[y * 4 + 1], 0);
  }
  // Valid rectangle (0, 0)-(0, 3): the first bit of each tile row.
  EXPECT_EQ(second.pixel_data[16], 0x88);
  EXPECT_EQ(second.pixel_data[17], 0x88);
  EXPECT_EQ(cut.next(), 0); // the data end
}

TEST(TileCut, OneBlockCoversSeveralTileRowsAndIsCutWithoutAskingAgain)
{
  Feed feed;
  feed.blocks.push_back(ramp(4 * 8));
  Cut cut(feed, 4, 8, 4);
  ASSERT_EQ(cut.next(), 1);
  EXPECT_EQ(feed.next, 1u);
  ASSERT_EQ(cut.next(), 1);
  EXPECT_EQ(cut.tiles[0].row, 1);
  EXPECT_EQ(cut.tiles[0].pixel_data[0], ramp(32)[16]);
  EXPECT_EQ(cut.tiles[0].data_length, 16); // full: no mask
  EXPECT_EQ(feed.next, 1u);
  EXPECT_EQ(cut.next(), 0);
}

TEST(TileCut, MaskModeSendsMasksOnlyForPartlyValidTiles)
{
  Feed feed;
  feed.blocks.push_back(ramp(12 * 4));
  // Tile 0 all valid, tile 1 half valid, tile 2 none.
  std::vector<unsigned char> mask(6, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 12; ++x)
      if (x < 4 || (x < 8 && y < 2)) {
        const int bit = y * 12 + x;
        mask[bit / 8] |= static_cast<unsigned char>(0x80 >> (bit % 8));
      }
  feed.masks.push_back(mask);
  Cut cut(feed, 12, 4, 4);
  cut.attribute.mask_mode = 1;
  ASSERT_EQ(cut.next(), 3);
  EXPECT_EQ(cut.tiles[0].data_length, 16);
  EXPECT_EQ(cut.tiles[1].data_length, 18);
  EXPECT_EQ(cut.tiles[2].data_length, 0);
}

TEST(TileCut, MosaicDeleteStartsTheTilesAsAllOnes)
{
  Feed feed;
  feed.blocks.push_back(ramp(3 * 2));
  Cut cut(feed, 3, 2, 4);
  cut.attribute.mosaic_mode = 2;
  ASSERT_EQ(cut.next(), 1);
  EXPECT_EQ(cut.tiles[0].pixel_data[3], 0xFF);
  EXPECT_EQ(cut.tiles[0].pixel_data[15], 0xFF);
  EXPECT_EQ(cut.tiles[0].pixel_data[0], ramp(6)[0]);
}

TEST(TileCut, RefusedBlocksGiveOperationFailedWithTheirText)
{
  setenv("VLMVERBOSE", "1", 1);
  struct Case {
    int32_t bits;
    size_t bytes;
    bool mask_mode;
    std::vector<unsigned char> mask;
    const char *text;
  };
  const std::vector<Case> cases = {
      {8, 10, false, {}, "Expecting pixel data by scanlines.\n"}, // 2.5 scanlines of 4
      {4, 4, false, {}, "Expecting pixel data by scanline.\n"},   // two scanlines of 4 bits
      {8, 8, true, {}, "Expecting image mask.\n"},
      {8, 8, true, {0xFF, 0xFF}, "Invalid mask length.\n"},
  };
  for (const Case &c : cases) {
    Feed feed;
    feed.blocks.push_back(ramp(c.bytes));
    if (!c.mask.empty())
      feed.masks.push_back(c.mask);
    Cut cut(feed, 4, 4, 4, c.bits);
    cut.attribute.mask_mode = c.mask_mode ? 1 : 0;
    testing::internal::CaptureStderr();
    cut.next(-1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text);
  }
  unsetenv("VLMVERBOSE");
}

int32_t refusing_callback(void *, void **, int32_t *, void **, int32_t *)
{
  return 7;
}

TEST(TileCut, ARefusingCallbackGivesOperationFailed)
{
  Feed feed;
  Cut cut(feed, 4, 4, 4);
  cut.attribute.callback = refusing_callback;
  cut.next(-1);
}

// Import mode: the tiles handed out as they are.
struct Tiles {
  std::vector<VL_RASTILEINFO> tiles;
  bool given = false;
};

int32_t tile_callback(void *data, void **tiles, int32_t *count, void **, int32_t *)
{
  auto &feed = *static_cast<Tiles *>(data);
  *count = feed.given ? 0 : static_cast<int32_t>(feed.tiles.size());
  *tiles = feed.tiles.data();
  feed.given = true;
  return 0;
}

TEST(TileImport, TilesArePlacedInTheBandsGridAndForeignBandIndexesRefused)
{
  Tiles feed;
  unsigned char pixels[4] = {1, 2, 3, 4};
  VL_RASTILEINFO tile{};
  tile.pixel_data = pixels;
  tile.data_length = 4;
  tile.row = 1;
  tile.column = 2;
  feed.tiles = {tile, tile};
  feed.tiles[1].level = 1;
  Feed unused;
  Cut cut(unused, 16, 16, 4);
  cut.attribute.import_mode = 1;
  cut.attribute.callback = tile_callback;
  cut.attribute.callback_data = &feed;
  cut.state.first_tile_row = 6;
  cut.state.first_tile_column = 10;
  ASSERT_EQ(cut.next(), 2);
  EXPECT_EQ(cut.tiles[0].rasterband_id, 9);
  EXPECT_EQ(cut.tiles[0].row, 7);
  EXPECT_EQ(cut.tiles[0].column, 12);
  EXPECT_EQ(cut.tiles[1].row, 1); // a reduced level of a band without absolute blocks
  cut.band.band_flags = 0x800;
  feed.given = false;
  ASSERT_EQ(cut.next(), 2);
  EXPECT_EQ(cut.tiles[1].row, 1 + 3);
  EXPECT_EQ(cut.tiles[1].column, 2 + 5);

  feed.given = false;
  feed.tiles[1].rasterband_id = 1; // only band index 0 exists
  cut.next(-1);
  feed.given = false;
  feed.tiles = std::vector<VL_RASTILEINFO>(5, tile); // more than four across
  cut.next(-1);
}

} // namespace
