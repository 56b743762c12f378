// The raster column among a write stream's columns, over the registrations
// of VLM.TABLE_REGISTRY.
#include <gtest/gtest.h>

#include <string>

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
  // The raster catalogue is not built yet and answers -83.
  EXPECT_EQ(init("IMAGES"), -83);
  EXPECT_STREQ(stream->raster_column, "");
}

} // namespace
} // namespace vlmdb::test
