// The image origin a raster load may carry: it needs a coordinate
// reference and must sit at or beyond the extent's upper-left corner,
// whole cells away from its far sides.
#include <gtest/gtest.h>

#include <climits>

#include "streams/raster_load/raster_wire.h"
#include "vlm_raster_attr_api.h"

namespace raster_origin_test
{
namespace
{

// An 11 x 11 image over (0, 0)-(100, 100): cells of 10 on both axes.
VL_RASTERATTR image(double x, double y)
{
  VL_RASTERATTR a{};
  a.flags = VL_RASTERATTR_ORIGIN_SET;
  a.band_width = a.band_height = 11;
  a.extent = VL_ENVELOPE{0, 0, 100, 100};
  a.block_origin_x = x;
  a.block_origin_y = y;
  return a;
}

TEST(RasterOrigin, AnOriginLiesWholeCellsFromTheFarSides)
{
  struct Case {
    const char *name;
    VL_RASTERATTR attribute;
    bool has_coordref;
    VL_ERROR_CODE expected;
  };
  VL_RASTERATTR unset = image(-15, 100);
  unset.flags = 0;
  VL_RASTERATTR imported = image(-15, 100);
  imported.import_mode = 1;
  VL_RASTERATTR extreme = image(0, 100);
  extreme.band_width = INT_MIN;
  const Case cases[] = {
      {"the extent's corner", image(0, 100), true, 0},
      {"two cells out on both axes", image(-20, 120), true, 0},
      {"half a cell off", image(-15, 100), true, -402},
      {"inside the extent", image(5, 100), true, -402},
      {"below the top", image(0, 95), true, -402},
      {"no coordinate reference", image(0, 100), false, -401},
      {"no origin given", unset, false, 0},
      {"import mode", imported, true, 0},
      {"a band width no image has", extreme, true, -402},
  };
  for (const Case &c : cases)
    EXPECT_EQ(raster_wire::check_origin(c.attribute, c.has_coordref), c.expected) << c.name;
}

} // namespace
} // namespace raster_origin_test
