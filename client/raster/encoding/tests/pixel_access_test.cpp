// Pixel readers and writers: rounding half away from zero, clamping to each
// type's range, and the neighbouring pixels of packed bytes left alone.
#include "vlm_pixel_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace pixel_access_test
{

namespace
{

using Writer = void (*)(void *, int32_t, double);
using Reader = void (*)(const void *, int32_t, double *);

struct Case {
  const char *kind;
  Writer write;
  Reader read;
  double given;
  double stored;
};

TEST(PixelAccess, WritersRoundAndClampThenReadBack)
{
  const Case cases[] = {
      {"uchar", VLS_pixel_write_uchar, VLS_pixel_read_uchar, 254.5, 255},
      {"uchar", VLS_pixel_write_uchar, VLS_pixel_read_uchar, 254.49, 254},
      {"uchar", VLS_pixel_write_uchar, VLS_pixel_read_uchar, -3.0, 0},
      {"uchar", VLS_pixel_write_uchar, VLS_pixel_read_uchar, 300.0, 255},
      {"uchar", VLS_pixel_write_uchar, VLS_pixel_read_uchar, NAN, 0},
      {"char", VLS_pixel_write_char, VLS_pixel_read_char, -1.5, -2},
      {"char", VLS_pixel_write_char, VLS_pixel_read_char, -200.0, -128},
      {"char", VLS_pixel_write_char, VLS_pixel_read_char, 126.5, 127},
      {"short", VLS_pixel_write_short, VLS_pixel_read_short, -32768.4, -32768},
      {"short", VLS_pixel_write_short, VLS_pixel_read_short, 1.49, 1},
      {"ushort", VLS_pixel_write_ushort, VLS_pixel_read_ushort, 70000, 65535},
      {"long", VLS_pixel_write_long, VLS_pixel_read_long, -3e10, -2147483648.0},
      {"long", VLS_pixel_write_long, VLS_pixel_read_long, 2147483646.5, 2147483647},
      {"ulong", VLS_pixel_write_ulong, VLS_pixel_read_ulong, 4294967295.0, 4294967295.0},
      {"ulong", VLS_pixel_write_ulong, VLS_pixel_read_ulong, -0.4, 0},
      {"float", VLS_pixel_write_float, VLS_pixel_read_float, 0.1, static_cast<double>(0.1f)},
      {"float", VLS_pixel_write_float, VLS_pixel_read_float, 1e300, INFINITY},
      {"double", VLS_pixel_write_double, VLS_pixel_read_double, 0.1, 0.1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.given);
    unsigned char pixels[32];
    std::memset(pixels, 0x5A, sizeof pixels);
    c.write(pixels + 1, 2, c.given); // unaligned, third pixel
    double back = 0;
    c.read(pixels + 1, 2, &back);
    EXPECT_EQ(back, c.stored);
    EXPECT_EQ(pixels[0], 0x5A);
    EXPECT_EQ(pixels[31], 0x5A);
  }
}

TEST(PixelAccess, PackedPixelsKeepTheirNeighbours)
{
  unsigned char nibbles[1] = {0x37};
  VLS_pixel_write_4bit(nibbles, 0, 20.0);
  EXPECT_EQ(nibbles[0], 0xF7);
  VLS_pixel_write_4bit(nibbles, 1, 2.5);
  EXPECT_EQ(nibbles[0], 0xF3);
  double value = 0;
  VLS_pixel_read_4bit(nibbles, 1, &value);
  EXPECT_EQ(value, 3);

  unsigned char bits[2] = {0x00, 0xFF};
  VLS_pixel_write_1bit(bits, 0, 1.0);
  EXPECT_EQ(bits[0], 0x80);
  VLS_pixel_write_1bit(bits, 9, 0.4);
  EXPECT_EQ(bits[1], 0xBF);
  VLS_pixel_write_1bit(bits, 15, -1.0);
  EXPECT_EQ(bits[1], 0xBE);
  VLS_pixel_read_1bit(bits, 0, &value);
  EXPECT_EQ(value, 1);
  VLS_pixel_read_1bit(bits, 1, &value);
  EXPECT_EQ(value, 0);
}

TEST(PixelAccess, OnlyTheTenPixelTypesAreValid)
{
  for (int32_t type : {8, 32, 64, 65, 128, 129, 256, 257, 258, 512})
    EXPECT_EQ(VLS_pixel_type_is_valid(type), 1) << type;
  for (int32_t type : {0, 16, 66, 130, 514, -64})
    EXPECT_EQ(VLS_pixel_type_is_valid(type), 0) << type;
}

} // namespace

} // namespace pixel_access_test
