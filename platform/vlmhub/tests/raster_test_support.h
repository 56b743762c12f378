// What the raster tests of the listener's workers share: an 8-bit image
// the raster load takes one scanline at a time through its data callback,
// and the id of a table's raster column IMG.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vlm_connection_api.h"
#include "vlm_raster_column_api.h"
#include "vlm_raster_requests_api.h"

namespace hub_test
{

// An 8-bit image handed to the load one scanline at a time.
struct Image {
  int32_t width;
  int32_t height;
  std::vector<unsigned char> pixels;
  int32_t next_line = 0;

  Image(int32_t w, int32_t h, int32_t salt = 0)
      : width(w), height(h), pixels(static_cast<size_t>(w) * h)
  {
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = static_cast<unsigned char>((i * 7 + i / w * 3 + salt) % 251);
  }
  unsigned char at(int32_t x, int32_t y) const
  {
    return pixels[static_cast<size_t>(y) * width + x];
  }
};

inline int32_t give_scanline(void *data, void **pixels, int32_t *length, void **, int32_t *)
{
  auto &image = *static_cast<Image *>(data);
  if (image.next_line >= image.height) {
    *length = 0;
    return 0;
  }
  *pixels = image.pixels.data() + static_cast<size_t>(image.next_line) * image.width;
  *length = image.width;
  ++image.next_line;
  return 0;
}

// The id of the raster column IMG of `table`.
inline int32_t raster_column_id(VL_CONNECTION *connection, const char *table)
{
  VL_RASCOLINFO *column = nullptr;
  int32_t id = 0;
  EXPECT_EQ(VL_rascolinfo_create(&column), 0);
  EXPECT_EQ(VL_rastercolumn_get_info_by_name(connection, table, "IMG", column), 0);
  EXPECT_EQ(VL_rascolinfo_get_id(column, &id), 0);
  VL_rascolinfo_free(column);
  return id;
}

} // namespace hub_test
