// The automatic maximum pyramid level of an image.
#include "streams/raster_load/pyramid_levels.h"

#include <cmath>
#include <cstdlib>

namespace
{

int32_t side_level(int32_t n)
{
  if (n <= 64)
    return 1;
  const int32_t c = n <= 1024 ? 6 : n <= 10240 ? 7 : n <= 102400 ? 8 : 9;
  return static_cast<int32_t>(std::trunc(std::log2(static_cast<double>(n)) - c + 0.5));
}

} // namespace

extern "C" VL_ERROR_CODE S_pyramid_auto_level(int32_t width, int32_t height, int32_t *level)
{
  if (!level)
    return -65;
  const int32_t across = side_level(width);
  const int32_t down = side_level(height);
  const int32_t low = across < down ? across : down;
  const int32_t high = across < down ? down : across;
  *level = high - low < 5 ? high : low + 4;
  return 0;
}
