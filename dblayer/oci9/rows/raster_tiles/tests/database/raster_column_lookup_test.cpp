// The raster column among a write stream's columns, over the registrations
// of VLM.TABLE_REGISTRY.
#include <gtest/gtest.h>

#include <string>

#include "core/tests/database/raster_catalogue.h"
#include "core/tests/database/superuser_link.h"
#include "rows/raster_tiles/tests/database/tile_stream_fixture.h"
#include "runtime/registrations/tests/database/registry_fixture.h"
#include "vlm_dbregistry.h"
#include "vlm_dbtiles.h"

namespace vlmdb::test
{
namespace
{

class RasterColumnLookup : public TileStream
{
protected:
  static void SetUpTestSuite()
  {
    recreate_table_registry();
    register_table(31, test_user(), "PLAIN", VL_REG_ROWID_USER);
    register_table(32, test_user(), "IMAGES", VL_REG_ROWID_USER | VL_REG_RASTER);
    register_table(33, test_user(), "PENDING", VL_REG_ROWID_USER | VL_REG_RASTER);
    ASSERT_EQ(superuser_in("", raster_catalogue_sql() + "; " +
                                   raster_column_row_sql(17, test_user(), "IMAGES", "IMAGE")),
              "");
  }
  void SetUp() override
  {
    instance.init.server_context = &instance;
    instance.init.registration_find_by_name = [](void *self, const char *table, VL_REGINFO *r) {
      return DBS_registration_get_by_name(static_cast<Instance *>(self)->get(), table, r);
    };
    TileStream::SetUp();
    stream->tiles.commit_threshold = 0;
  }
  int32_t init(const char *table, const char *column = "IMAGE")
  {
    const char *columns[] = {"OBJECTID", column};
    const char *tables[] = {table};
    return db_raster_column_init(stream, 2, columns, 1, tables, DB_RASTER_ACCESS_INSERT);
  }
};

TEST_F(RasterColumnLookup, TablesWithoutARegisteredRasterColumnAreSkipped)
{
  for (const char *table : {"PLAIN", "UNREGISTERED"}) {
    EXPECT_EQ(init(table), 0) << table;
    EXPECT_STREQ(stream->raster_column, "") << table;
    EXPECT_EQ(stream->raster_column_id, 0);
    EXPECT_EQ(stream->tiles.commit_threshold, DB_TILE_COMMIT_BYTES);
  }
}

TEST_F(RasterColumnLookup, ARegisteredRasterTableReadsTheRasterCatalogue)
{
  EXPECT_EQ(init("IMAGES"), 0);
  EXPECT_STREQ(stream->raster_column, "IMAGE");
  EXPECT_EQ(stream->raster_column_id, 17);
  // A column of another name is not the raster column.
  EXPECT_EQ(init("IMAGES", "OTHER"), 0);
  EXPECT_STREQ(stream->raster_column, "");
  // A raster table whose raster column the catalogue does not hold yet.
  EXPECT_EQ(init("PENDING"), 0);
  EXPECT_EQ(stream->raster_column_id, 0);
}

} // namespace
} // namespace vlmdb::test
