// An 8-bit image the raster load takes one scanline at a time through
// its data callback, as the raster tests of the listener's workers hand
// it over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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

} // namespace hub_test
