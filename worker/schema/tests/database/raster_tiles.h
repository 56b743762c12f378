// Tiles of a band as the block table keeps them: the length head (lowest
// byte first) and the encoded pixel block, and the statement that stores
// one, for the caller's superuser to run.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "vlm_pixel_codec.h"

namespace vlmdb::test
{

using PixelWriter = void (*)(void *, int32_t, double);

inline PixelWriter writer_of(int32_t pixel_type)
{
  switch (pixel_type) {
  case VLS_PIXEL_TYPE_1BIT:
    return VLS_pixel_write_1bit;
  case VLS_PIXEL_TYPE_CHAR:
    return VLS_pixel_write_char;
  case VLS_PIXEL_TYPE_UCHAR:
    return VLS_pixel_write_uchar;
  case VLS_PIXEL_TYPE_USHORT:
    return VLS_pixel_write_ushort;
  case VLS_PIXEL_TYPE_SHORT:
    return VLS_pixel_write_short;
  case VLS_PIXEL_TYPE_LONG:
    return VLS_pixel_write_long;
  default:
    return VLS_pixel_write_float;
  }
}

// The stored form of a tile of `values` (one per pixel), zlib-compressed
// when asked, with validity bits when `valid` is given.
inline std::vector<unsigned char> encoded_tile(int32_t pixel_type, bool compressed,
                                               const std::vector<double> &values,
                                               const std::vector<bool> *valid = nullptr)
{
  const int32_t count = static_cast<int32_t>(values.size());
  const int32_t pixel_bytes = (pixel_type / 8 * count + 7) / 8;
  const int32_t mask_bytes = valid ? (count + 7) / 8 : 0;
  std::vector<unsigned char> block(2 * (pixel_bytes + mask_bytes) + 64, 0);
  const PixelWriter write = writer_of(pixel_type);
  for (int32_t i = 0; i < count; ++i)
    write(block.data(), i, values[i]);
  for (int32_t i = 0; valid && i < count; ++i) {
    if ((*valid)[i])
      block[pixel_bytes + i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
  }
  int32_t length = pixel_bytes + mask_bytes;
  VLS_CODEC_STATE *codec = nullptr;
  EXPECT_EQ(VLS_codec_init(&codec), 0);
  std::vector<unsigned char> work(block.size());
  EXPECT_EQ(VLS_pixel_data_encode(codec, block.data(), &length, pixel_bytes,
                                  VLS_PIXEL_WORD(pixel_type, compressed ? 1 : 0), 0, 0, 0,
                                  work.data(), static_cast<int32_t>(work.size())),
            0);
  VLS_codec_end(codec);
  block.resize(static_cast<size_t>(length));
  return block;
}

// The INSERT of a tile of the band into the raster column's block table.
inline std::string tile_insert_sql(const std::string &owner, int32_t column_id, int32_t band_id,
                       int32_t level, int32_t row, int32_t column,
                       const std::vector<unsigned char> &block)
{
  std::string hex;
  const uint32_t length = static_cast<uint32_t>(block.size());
  char byte[3];
  for (int32_t i = 0; i < 4; ++i) {
    std::snprintf(byte, sizeof byte, "%02x", (length >> (8 * i)) & 0xFF);
    hex += byte;
  }
  for (unsigned char c : block) {
    std::snprintf(byte, sizeof byte, "%02x", c);
    hex += byte;
  }
  std::string schema;
  for (char c : owner)
    schema += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "INSERT INTO " + schema + ".vlm_blk_" + std::to_string(column_id) + " VALUES (" +
         std::to_string(band_id) + ", " + std::to_string(level) + ", " + std::to_string(row) +
         ", " + std::to_string(column) + ", decode('" + hex + "', 'hex'))";
}

} // namespace vlmdb::test
