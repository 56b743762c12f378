// Validity bitmaps: bit order, range fills and copies across byte
// boundaries, and the golden serialized and encoded forms.
#include "vlm_files.h"
#include "vlm_raster_bitmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace raster_bitmap_test
{

namespace
{

struct BitmapDeleter {
  void operator()(Raster_Bitmap *bitmap) const
  {
    VLS_raster_bitmap_destroy(bitmap, 1);
  }
};
using Bitmap = std::unique_ptr<Raster_Bitmap, BitmapDeleter>;

Bitmap make(int32_t width, int32_t height, int32_t value)
{
  return Bitmap(VLS_raster_bitmap_create(width, height, nullptr, 1, value));
}

// Reference model: the set bits as a plain vector.
std::vector<bool> bits_of(const Raster_Bitmap *bitmap)
{
  std::vector<bool> out;
  for (int32_t y = 0; y < bitmap->height; ++y)
    for (int32_t x = 0; x < bitmap->width; ++x)
      out.push_back(VLS_raster_bitmap_test(bitmap, x, y) != 0);
  return out;
}

struct Owned {
  unsigned char *block = nullptr;
  int32_t size = 0;
  ~Owned()
  {
    if (block != nullptr)
      VLS_buffer_free(block, size);
  }
};

TEST(RasterBitmap, BitOrderAndTheLastPartialByte)
{
  Bitmap bitmap = make(3, 3, 0);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->bit_count, 9);
  EXPECT_EQ(bitmap->byte_length, 2);
  EXPECT_EQ(VLS_raster_bitmap_set(bitmap.get(), 2, 2, 1), 0);
  EXPECT_EQ(bitmap->bits[1], 0x80);
  EXPECT_EQ(bitmap->bits[0], 0x00);
  EXPECT_NE(VLS_raster_bitmap_test(bitmap.get(), 2, 2), 0);

  VLS_raster_bitmap_reset(bitmap.get(), 1);
  bitmap->bits[1] = 0x80; // only bit 8 counts in the last byte
  EXPECT_EQ(VLS_raster_bitmap_is_full(bitmap.get()), 1);
  bitmap->bits[1] = 0x7F;
  EXPECT_EQ(VLS_raster_bitmap_is_full(bitmap.get()), 0);
  VLS_raster_bitmap_reset(bitmap.get(), 0);
  bitmap->bits[1] = 0x7F;
  EXPECT_EQ(VLS_raster_bitmap_is_empty(bitmap.get()), 1);
}

TEST(RasterBitmap, OutsideCoordinates)
{
  Bitmap bitmap = make(4, 2, 1);
  const int32_t outside[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 2}};
  for (const auto &p : outside)
    EXPECT_EQ(VLS_raster_bitmap_test(bitmap.get(), p[0], p[1]), 0);
  EXPECT_EQ(VLS_raster_bitmap_set(bitmap.get(), 0, 2, 0), -1);
  EXPECT_EQ(VLS_raster_bitmap_set(bitmap.get(), -1, 0, 0), -1);
  EXPECT_EQ(VLS_raster_bitmap_test(nullptr, 0, 0), 0);
}

TEST(RasterBitmap, RangesMatchBitByBitFilling)
{
  const int64_t rectangles[][4] = {
      {0, 0, 20, 4}, {3, 1, 17, 3}, {8, 0, 15, 4}, {5, 2, 5, 2}, {0, 0, 0, 4}, {-5, -2, 40, 9},
  };
  for (const auto &r : rectangles) {
    Bitmap bitmap = make(21, 5, 0);
    ASSERT_EQ(VLS_raster_bitmap_set_range(bitmap.get(), r, 1), 0);
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < 21; ++x) {
        const bool inside = x >= r[0] && x <= r[2] && y >= r[1] && y <= r[3];
        EXPECT_EQ(VLS_raster_bitmap_test(bitmap.get(), x, y) != 0, inside)
            << x << "," << y << " in " << r[0] << "," << r[1] << "," << r[2] << "," << r[3];
      }
  }
}

TEST(RasterBitmap, CopyPlacesAndClipsTheSource)
{
  struct Case {
    int32_t source_width, source_height, x, y;
  };
  const Case cases[] = {{16, 3, 0, 0}, {16, 3, 8, 1}, {13, 4, 3, 2}, {30, 8, 5, 0}, {8, 2, 24, 5}};
  for (const Case &c : cases) {
    Bitmap source = make(c.source_width, c.source_height, 0);
    for (int32_t y = 0; y < c.source_height; ++y)
      for (int32_t x = 0; x < c.source_width; ++x)
        VLS_raster_bitmap_set(source.get(), x, y, (x * 7 + y * 3) % 5 < 2);
    Bitmap destination = make(32, 6, 1);
    ASSERT_EQ(VLS_raster_bitmap_copy(destination.get(), source.get(), c.x, c.y), 0);
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 32; ++x) {
        const int32_t sx = x - c.x, sy = y - c.y;
        const bool from_source = sx >= 0 && sy >= 0 && sx < c.source_width && sy < c.source_height;
        const bool expected =
            from_source ? VLS_raster_bitmap_test(source.get(), sx, sy) != 0 : true;
        EXPECT_EQ(VLS_raster_bitmap_test(destination.get(), x, y) != 0, expected)
            << x << "," << y << " case at " << c.x << "," << c.y;
      }
  }
}

TEST(RasterBitmap, SerializedTenByTenIsGolden)
{
  Bitmap bitmap = make(10, 10, 1);
  Owned out;
  ASSERT_EQ(VLS_raster_bitmap_serialize(bitmap.get(), &out.block, &out.size), 0);
  std::vector<unsigned char> expected = {0x64, 0, 0,    0, 0x0D, 0, 0, 0, 0x0A, 0,
                                         0,    0, 0x0A, 0, 0,    0, 0, 0, 0,    0};
  expected.insert(expected.end(), 13, 0xFF);
  EXPECT_EQ(std::vector<unsigned char>(out.block, out.block + out.size), expected);

  Owned encoded;
  int32_t used = 0;
  ASSERT_EQ(VLS_raster_bitmap_encode(bitmap.get(), &encoded.block, &encoded.size, &used), 0);
  EXPECT_EQ(std::vector<unsigned char>(encoded.block, encoded.block + used), expected);
}

TEST(RasterBitmap, DeserializeChecksTheHeader)
{
  Bitmap bitmap = make(10, 10, 0);
  VLS_raster_bitmap_set(bitmap.get(), 9, 9, 1);
  Owned out;
  ASSERT_EQ(VLS_raster_bitmap_serialize(bitmap.get(), &out.block, &out.size), 0);
  Bitmap back(VLS_raster_bitmap_deserialize(out.block, out.size, 10, 10));
  ASSERT_TRUE(back);
  EXPECT_EQ(bits_of(back.get()), bits_of(bitmap.get()));
  EXPECT_FALSE(Bitmap(VLS_raster_bitmap_deserialize(out.block, out.size, 11, 10)));
  EXPECT_FALSE(Bitmap(VLS_raster_bitmap_deserialize(out.block, out.size - 1, 10, 10)));
  out.block[4] = 0x7F; // byte length that runs past the block
  EXPECT_FALSE(Bitmap(VLS_raster_bitmap_deserialize(out.block, out.size, 10, 10)));
}

TEST(RasterBitmap, LargeBitmapsAreStoredDeflated)
{
  EXPECT_EQ(VLS_raster_bitmap_get_serialized_length(200, 200), 5020);
  EXPECT_EQ(VLS_raster_bitmap_get_encoded_length(200, 200), 5041);
  EXPECT_EQ(VLS_raster_bitmap_get_encoded_length(0, 200), 0);

  Bitmap bitmap = make(200, 200, 0);
  const int64_t block[4] = {13, 40, 150, 170};
  VLS_raster_bitmap_set_range(bitmap.get(), block, 1);
  Owned encoded;
  int32_t used = 0;
  ASSERT_EQ(VLS_raster_bitmap_encode(bitmap.get(), &encoded.block, &encoded.size, &used), 0);
  ASSERT_GT(used, 4);
  const int32_t deflated =
      encoded.block[0] | encoded.block[1] << 8 | encoded.block[2] << 16 | encoded.block[3] << 24;
  EXPECT_EQ(deflated + 4, used);
  EXPECT_LT(used, 5020);

  Bitmap back(VLS_raster_bitmap_decode(encoded.block, used, 200, 200));
  ASSERT_TRUE(back);
  EXPECT_EQ(bits_of(back.get()), bits_of(bitmap.get()));

  EXPECT_FALSE(Bitmap(VLS_raster_bitmap_decode(encoded.block, used - 1, 200, 200)));
  EXPECT_FALSE(Bitmap(VLS_raster_bitmap_decode(encoded.block, used, 200, 199)));
  encoded.block[used / 2] ^= 0xFF;
  EXPECT_FALSE(Bitmap(VLS_raster_bitmap_decode(encoded.block, used, 200, 200)));
}

TEST(RasterBitmap, SetBufferNeedsTheWholeByteLength)
{
  Bitmap bitmap = make(10, 10, 1);
  unsigned char *own = bitmap->bits;
  unsigned char small[12] = {};
  EXPECT_EQ(VLS_raster_bitmap_set_buffer(bitmap.get(), small, 12), -1);
  EXPECT_EQ(bitmap->bits, own);
  EXPECT_EQ(VLS_raster_bitmap_set_buffer(bitmap.get(), nullptr, 13), -1);

  unsigned char attached[13] = {};
  Raster_Bitmap *view = VLS_raster_bitmap_create(10, 10, attached, 0, 1);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(VLS_raster_bitmap_is_empty(view), 1); // contents kept without initialise
  VLS_raster_bitmap_destroy(view, 0);
  EXPECT_EQ(VLS_raster_bitmap_create(-1, 3, nullptr, 1, 0), nullptr);
}

} // namespace

} // namespace raster_bitmap_test
