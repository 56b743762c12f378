// Which stream column names name a raster column.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "rows/raster_tiles/raster_tiles.h"

namespace
{

TEST(RasterColumnInList, MatchesByTheQualificationGiven)
{
  auto stream = std::make_unique<DB_STREAM>();
  VL_RASCOLINFO raster{};
  std::strcpy(raster.owner, "GIS");
  std::strcpy(raster.table_name, "PARCELS");
  std::strcpy(raster.raster_column, "IMAGE");
  const struct {
    const char *name;
    bool matches;
  } cases[] = {
      {"image", true},
      {"IMAGE", true},
      {"parcels.image", true},
      {"gis.parcels.image", true},
      {"*", true},
      {"OTHER.image", false},
      {"other.parcels.image", false},
      {"gis.other.image", false},
      {"imagery", false},
      {"gis.parcels.photo", false},
  };
  for (const auto &c : cases) {
    const char *names[] = {"AREA", c.name};
    EXPECT_EQ(db_raster_column_in_list(stream.get(), &raster, 2, names), c.matches) << c.name;
  }
  EXPECT_FALSE(db_raster_column_in_list(stream.get(), &raster, 0, nullptr));
}

} // namespace
