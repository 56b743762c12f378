// The connection's raster column cache without a database.
#include "tables/raster_columns/raster_column_cache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "core/instance.h"

namespace
{

int32_t change_time = 5;
int32_t last_change(void *)
{
  return change_time;
}

class RasterColumnCache : public ::testing::Test
{
protected:
  void SetUp() override
  {
    change_time = 5;
    std::strcpy(instance.user_name, "ME");
    instance.init.rastercolumn_get_time_of_last_DDL = last_change;
  }
  void TearDown() override
  {
    db_rastercolumn_cache_free(&instance);
  }
  // Caches a raster column of ME, with a spatial reference when srid > 0.
  void add(int32_t id, const char *table, const char *column, int32_t srid = 0)
  {
    VL_RASCOLINFO record{};
    record.rastercolumn_id = id;
    std::strcpy(record.owner, "ME");
    std::snprintf(record.table_name, sizeof record.table_name, "%s", table);
    std::snprintf(record.raster_column, sizeof record.raster_column, "%s", column);
    VL_COORDREF coordref{};
    char text[] = "PROJCS[\"x\"]";
    coordref.text = text;
    coordref.srid = srid;
    coordref.xyUnits = 1000;
    if (srid > 0)
      record.coordref = &coordref;
    ASSERT_EQ(db_rastercolumn_cache_add(&instance, &record, 5), 0);
  }
  int32_t check_id(int32_t id, VL_RASCOLINFO *record)
  {
    uint32_t now = 0;
    const int32_t status =
        db_rastercolumn_cache_check(&instance, id, "", "", "", nullptr, record, &now);
    EXPECT_EQ(now, static_cast<uint32_t>(change_time));
    return status;
  }
  DB_INSTANCE instance{};
};

TEST_F(RasterColumnCache, AFreshEntryIsCopiedWithItsSpatialReference)
{
  add(3, "PHOTOS", "IMAGE", 9);
  char text[1024] = "";
  VL_COORDREF caller{};
  caller.text = text;
  VL_RASCOLINFO got{};
  std::memcpy(got.tag, "RaS", 4);
  got.coordref = &caller;
  ASSERT_EQ(check_id(3, &got), 0);
  EXPECT_EQ(got.coordref, &caller);
  EXPECT_EQ(caller.text, text);
  EXPECT_STREQ(text, "PROJCS[\"x\"]");
  EXPECT_EQ(caller.srid, 9);
  EXPECT_DOUBLE_EQ(caller.xyUnits, 1000);
  EXPECT_EQ(std::memcmp(got.tag, "RaS", 4), 0);

  VL_RASCOLINFO bare{};
  ASSERT_EQ(check_id(3, &bare), 0);
  EXPECT_EQ(bare.coordref, nullptr); // never a pointer into the cache
  EXPECT_EQ(check_id(4, &bare), -1);
}

TEST_F(RasterColumnCache, AStaleEntryIsDroppedAndReused)
{
  add(3, "PHOTOS", "IMAGE");
  RasterColumnCacheEntry *entry = instance.raster_column_cache;
  change_time = 6;
  VL_RASCOLINFO got{};
  EXPECT_EQ(check_id(3, &got), -1);
  EXPECT_EQ(instance.raster_column_cache, nullptr);
  EXPECT_EQ(instance.raster_column_free, entry);
  add(4, "ROADS", "IMAGE");
  EXPECT_EQ(instance.raster_column_cache, entry);
  EXPECT_EQ(instance.raster_column_free, nullptr);
}

TEST_F(RasterColumnCache, NamesSelectByTableAndColumn)
{
  add(1, "PHOTOS", "IMAGE");
  add(2, "PHOTOS", "THUMB");
  uint32_t now = 0;
  VL_RASCOLINFO got{};
  ASSERT_EQ(db_rastercolumn_cache_check(&instance, 0, "", "ME", "PHOTOS", nullptr, &got, &now), 0);
  EXPECT_EQ(got.rastercolumn_id, 2); // the newest entry of the table
  ASSERT_EQ(db_rastercolumn_cache_check(&instance, 0, "", "ME", "PHOTOS", "image", &got, &now), 0);
  EXPECT_EQ(got.rastercolumn_id, 1);
  EXPECT_EQ(db_rastercolumn_cache_check(&instance, 0, "", "YOU", "PHOTOS", nullptr, &got, &now),
            -1);

  VL_RASCOLINFO doomed{};
  std::strcpy(doomed.table_name, "photos"); // the current user's
  std::strcpy(doomed.raster_column, "THUMB");
  db_rastercolumn_cache_delete(&instance, &doomed, 0);
  EXPECT_EQ(check_id(2, &got), -1);
  db_rastercolumn_cache_delete(&instance, nullptr, 1);
  EXPECT_EQ(instance.raster_column_cache, nullptr);
}

} // namespace
