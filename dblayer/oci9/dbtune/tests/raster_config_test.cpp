// The raster storage record made of fetched keyword rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dbtune/readers/raster_config.h"
#include "dbtune/tests/keyword_rows_fixture.h"

namespace
{

using vlmdb::test::Rows;

TEST(RasterConfig, OwnRowsWinAndDefaultsFillTheRest)
{
  const Rows rows({{"DEFAULTS", "RAS_STORAGE", "PCTFREE 1"},
                   {"RASTERS", "ras_storage", "PCTFREE 9"},
                   {"DEFAULTS", "BLK_STORAGE", "PCTFREE 2"},
                   {"DEFAULTS", "RAS_INDEX_1", "older"},
                   {"DEF", "BND_STORAGE", "not a defaults row"}});
  auto config = std::make_unique<DB_RASTER_CONFIG>();
  ASSERT_EQ(db_raster_config_take_rows(config.get(), rows.get(), "rasters"), 0);
  EXPECT_STREQ(config->RAS_STORAGE, "PCTFREE 9");
  EXPECT_STREQ(config->BLK_STORAGE, "PCTFREE 2");
  EXPECT_STREQ(config->RAS_INDEX_1, "");
  EXPECT_STREQ(config->BND_STORAGE, "");
}

TEST(RasterConfig, AKeywordOwnsOnlyRowsOfItsWholeName)
{
  // "DEF" is a leading part of DEFAULTS: DEFAULTS' rows are not its own.
  const Rows rows({{"DEFAULTS", "RAS_STORAGE", "PCTFREE 1"}});
  auto config = std::make_unique<DB_RASTER_CONFIG>();
  EXPECT_EQ(db_raster_config_take_rows(config.get(), rows.get(), "DEF"), -313);
  EXPECT_STREQ(config->RAS_STORAGE, "");
  EXPECT_EQ(db_raster_config_take_rows(config.get(), rows.get(), ""), 0);
  EXPECT_STREQ(config->RAS_STORAGE, "PCTFREE 1");
}

} // namespace
