// Raster columns made, altered, listed, emptied and removed by the worker
// on the live cluster: their tables, trigger, grant and registration flag,
// the clean-up of a failed creation, and alterations carried to the raster
// columns defined on views.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/server_cache/tests/database/stamped_server.h"
#include "schema/rasters.h"
#include "schema/tables.h"
#include "schema/rasters/rastercolumn_internal.h"
#include "schema/tests/database/raster_worker.h"

namespace vlmdb::test
{
namespace rastercolumn_operations_test
{

class RasterColumnOperations : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { set_up_raster_schema(); }
  void SetUp() override
  {
    clear_raster_catalogue();
    w.open();
    // Views of earlier tests go with their tables.
    for (const char *table : {"photos", "maps"})
      superuser(std::string("DROP TABLE IF EXISTS ") + test_user() + "." + table + " CASCADE");
    ASSERT_EQ(w.run("CREATE TABLE photos (id INTEGER, image INTEGER, scan INTEGER)"), 0);
  }
  std::string count(const std::string &from_where)
  {
    return superuser("SELECT count(*) FROM " + from_where);
  }
  std::string raster_tables(int32_t id)
  {
    const std::string n = std::to_string(id);
    return count("pg_tables WHERE upper(tablename) IN ('VLM_RAS_" + n + "', 'VLM_BND_" + n +
                 "', 'VLM_BLK_" + n + "', 'VLM_AUX_" + n + "')");
  }
  std::string admin_may_select()
  {
    return superuser("SELECT has_table_privilege('vlm', '" + std::string(test_user()) +
                     ".photos', 'SELECT')");
  }
  RasterWorker w;
};

TEST_F(RasterColumnOperations, CreationMakesTablesTriggerGrantAndFlag)
{
  VL_RASCOLINFO column = RasterWorker::column("photos", "image");
  ASSERT_EQ(rastercolumn_create(&w.conn, &column), 0) << w.conn.error.err_msg1;
  EXPECT_GT(column.rastercolumn_id, 0);
  EXPECT_STREQ(column.config_keyword, "DEFAULTS");
  EXPECT_STRCASEEQ(column.owner, test_user());
  EXPECT_EQ(raster_tables(column.rastercolumn_id), "4");
  EXPECT_EQ(count("pg_trigger WHERE upper(tgname) = 'RASTER_LAYER_" +
                  std::to_string(column.rastercolumn_id) + "'"),
            "1");
  EXPECT_EQ(admin_may_select(), "t");
  EXPECT_EQ(superuser("SELECT object_flags::int & 64 FROM vlm.table_registry WHERE table_name = "
                      "'PHOTOS'"),
            "64");

  VL_RASCOLINFO second = RasterWorker::column("photos", "scan");
  EXPECT_EQ(rastercolumn_create(&w.conn, &second), -247);
  EXPECT_EQ(count("vlm.raster_columns"), "1");

  VL_RASCOLINFO read{};
  ASSERT_EQ(rastercolumn_get_by_name(&w.conn, "photos", "image", &read), 0);
  EXPECT_EQ(read.rastercolumn_id, column.rastercolumn_id);
  VL_RASCOLINFO *list = nullptr;
  int32_t listed = 0;
  ASSERT_EQ(rastercolumn_get_list(&w.conn, &list, &listed), 0) << w.conn.error.err_msg1;
  ASSERT_EQ(listed, 1);
  EXPECT_EQ(list[0].rastercolumn_id, column.rastercolumn_id);
  rastercolumn_free_list(listed, list);
}

TEST_F(RasterColumnOperations, AFailedBusinessColumnStepLeavesNothingBehind)
{
  ASSERT_EQ(w.run("INSERT INTO photos (id, image) VALUES (1, 5)"), 0);
  VL_RASCOLINFO column = RasterWorker::column("photos", "image");
  const VL_ERROR_CODE status = rastercolumn_create(&w.conn, &column);
  EXPECT_EQ(status, -193);
  EXPECT_EQ(w.conn.error.vlm_error, -193) << w.conn.error.err_msg1;
  EXPECT_EQ(raster_tables(column.rastercolumn_id), "0");
  EXPECT_EQ(count("vlm.raster_columns"), "0");
  EXPECT_EQ(admin_may_select(), "f");
}

TEST_F(RasterColumnOperations, EmptyingKeepsTheDefinitionAndRemovalEndsIt)
{
  VL_RASCOLINFO column = RasterWorker::column("photos", "image");
  ASSERT_EQ(rastercolumn_create(&w.conn, &column), 0) << w.conn.error.err_msg1;
  const int32_t id = column.rastercolumn_id;
  ASSERT_EQ(rastercolumn_remove(&w.conn, "photos", "image", 0), 0) << w.conn.error.err_msg1;
  EXPECT_EQ(count("vlm.raster_columns"), "1");
  EXPECT_EQ(raster_tables(id), "4");

  // Tables dropped by hand are a warning: the definition still goes.
  w.run("DROP TABLE vlm_blk_" + std::to_string(id));
  ASSERT_EQ(rastercolumn_remove(&w.conn, "photos", "image", 1), 0) << w.conn.error.err_msg1;
  EXPECT_EQ(count("vlm.raster_columns"), "0");
  EXPECT_EQ(raster_tables(id), "0");
  EXPECT_EQ(superuser("SELECT object_flags::int & 64 FROM vlm.table_registry WHERE table_name = "
                      "'PHOTOS'"),
            "0");
}

TEST_F(RasterColumnOperations, AlterationReachesEveryRasterColumnOnViews)
{
  VL_RASCOLINFO base = RasterWorker::column("photos", "image");
  ASSERT_EQ(rastercolumn_create(&w.conn, &base), 0) << w.conn.error.err_msg1;
  const std::string owner = "'" + std::string(test_user()) + "'";
  const std::string r = std::to_string(base.rastercolumn_id);
  // V1 and V2 on R, V3 on V1.
  superuser("INSERT INTO vlm.raster_columns (rastercolumn_id, owner, table_name, raster_column, "
            "cdate, config_keyword, minimum_id, base_rastercolumn_id, rastercolumn_mask) VALUES "
            "(901, " + owner + ", 'V1', 'IMAGE', 0, 'DEFAULTS', 1, " + r + ", 536870912), "
            "(902, " + owner + ", 'V2', 'IMAGE', 0, 'DEFAULTS', 1, " + r + ", 536870912), "
            "(903, " + owner + ", 'V3', 'IMAGE', 0, 'DEFAULTS', 1, 901, 536870912)");
  base.minimum_id = 50;
  base.rastercolumn_mask = 0x4;
  ASSERT_EQ(rastercolumn_alter(&w.conn, &base), 0) << w.conn.error.err_msg1;
  EXPECT_EQ(superuser("SELECT string_agg(rastercolumn_id || ':' || minimum_id || ':' || "
                      "rastercolumn_mask, ',' ORDER BY rastercolumn_id) FROM vlm.raster_columns"),
            r + ":50:4,901:50:536870916,902:50:536870916,903:50:536870916");

  // A view's raster column keeps the minimum id of its base.
  VL_RASCOLINFO view{};
  ASSERT_EQ(rastercolumn_get_by_id(&w.conn, 903, &view), 0) << w.conn.error.err_msg1;
  view.minimum_id = 7;
  EXPECT_EQ(rastercolumn_alter(&w.conn, &view), -251);
}

TEST_F(RasterColumnOperations, ARasterColumnOnAViewReadsItsBaseThroughViews)
{
  VL_RASCOLINFO base = RasterWorker::column("photos", "image");
  ASSERT_EQ(rastercolumn_create(&w.conn, &base), 0) << w.conn.error.err_msg1;
  w.run("DROP VIEW photo_view");
  ASSERT_EQ(w.run("CREATE VIEW photo_view AS SELECT id, image FROM photos"), 0);
  ASSERT_EQ(rastercolumn_view_create(&w.conn, "photo_view", "image", base.rastercolumn_id), 0)
      << w.conn.error.err_msg1;
  VL_RASCOLINFO view{};
  ASSERT_EQ(rastercolumn_get_by_name(&w.conn, "photo_view", "image", &view), 0)
      << w.conn.error.err_msg1;
  EXPECT_EQ(view.base_rastercolumn_id, base.rastercolumn_id);
  EXPECT_EQ(view.rastercolumn_mask & 0x20000000u, 0x20000000u);
  const std::string n = std::to_string(view.rastercolumn_id);
  EXPECT_EQ(count("pg_views WHERE upper(viewname) IN ('VLM_RAS_" + n + "', 'VLM_BND_" + n +
                  "', 'VLM_BLK_" + n + "', 'VLM_AUX_" + n + "')"),
            "4");
  // Through its views the new raster column sees the base's rasters.
  VL_RASTERINFO raster{};
  std::memcpy(raster.tag, "RaT", 4);
  raster.rastercolumn_id = base.rastercolumn_id;
  ASSERT_EQ(raster_create(&w.conn, &raster, nullptr), 0) << w.conn.error.err_msg1;
  VL_RASTERINFO seen{};
  EXPECT_EQ(raster_get_by_id(&w.conn, view.rastercolumn_id, raster.raster_id, &seen), 0)
      << w.conn.error.err_msg1;
}

TEST_F(RasterColumnOperations, ARenamedTableCarriesItsRasterColumnOrKeepsEveryOldName)
{
  for (const char *table : {"plans", "sheets"})
    superuser(std::string("DROP TABLE IF EXISTS ") + test_user() + "." + table + " CASCADE");
  ASSERT_EQ(w.run("CREATE TABLE plans (id INTEGER, image INTEGER)"), 0);
  VL_RASCOLINFO column = RasterWorker::column("plans", "image");
  ASSERT_EQ(rastercolumn_create(&w.conn, &column), 0) << w.conn.error.err_msg1;
  const std::string trigger = "pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid WHERE "
                              "upper(t.tgname) = 'RASTER_LAYER_" +
                              std::to_string(column.rastercolumn_id) + "' AND c.relname = ";
  ASSERT_EQ(table_rename(&w.conn, "PLANS", "SHEETS"), 0) << w.conn.error.err_msg1;
  EXPECT_EQ(count("vlm.raster_columns WHERE table_name = 'SHEETS'"), "1");
  EXPECT_EQ(count("vlm.table_registry WHERE table_name = 'SHEETS'"), "1");
  EXPECT_EQ(count(trigger + "'sheets'"), "1");

  // The raster column's definition cannot be renamed: every name changed
  // before it goes back.
  VL_RASCOLINFO cached{};
  ASSERT_EQ(rastercolumn_get_by_name(&w.conn, "SHEETS", "IMAGE", &cached), 0);
  superuser("UPDATE vlm.raster_columns SET owner = 'SOMEONE_ELSE'");
  EXPECT_EQ(table_rename(&w.conn, "SHEETS", "PLANS"), -25);
  EXPECT_EQ(count("pg_tables WHERE tablename = 'plans'"), "0");
  EXPECT_EQ(count("pg_tables WHERE tablename = 'sheets'"), "1");
  EXPECT_EQ(count("vlm.table_registry WHERE table_name = 'SHEETS'"), "1");
  EXPECT_EQ(count(trigger + "'sheets'"), "1");
}

// The registrations change (another connection) at every read of their
// time of last change, so each look-up checks the registration again: a
// dropped table still loses its raster column without a failure, an
// emptied one keeps it.
TEST_F(RasterColumnOperations, ATableDeletedWhileTheRegistrationsChangeLosesItsRasterColumn)
{
  struct Case {
    int32_t drop;
    const char *definitions, *tables, *registrations;
  };
  for (const Case &c : {Case{1, "0", "0", "0"}, Case{0, "1", "4", "1"}}) {
    SCOPED_TRACE(c.drop);
    clear_raster_catalogue();
    w.run("DROP TABLE IF EXISTS photos");
    ASSERT_EQ(w.run("CREATE TABLE photos (id INTEGER, image INTEGER, scan INTEGER)"), 0);
    VL_RASCOLINFO column = RasterWorker::column("photos", "image");
    ASSERT_EQ(rastercolumn_create(&w.conn, &column), 0) << w.conn.error.err_msg1;
    w.conn.sm_server->refresh_interval = 0;
    ASSERT_EQ(superuser(stamp_ahead_sql("TABLE_REGISTRY")), "TABLE_REGISTRY");
    EXPECT_EQ(table_delete(&w.conn, "photos", c.drop), 0) << w.conn.error.err_msg1;
    EXPECT_EQ(count("vlm.raster_columns"), c.definitions);
    EXPECT_EQ(raster_tables(column.rastercolumn_id), c.tables);
    EXPECT_EQ(count("vlm.table_registry WHERE table_name = 'PHOTOS'"), c.registrations);
    w.conn.sm_server->refresh_interval = -1;
    ASSERT_EQ(superuser(stamp_past_sql("TABLE_REGISTRY")), "TABLE_REGISTRY");
  }
}

} // namespace rastercolumn_operations_test
} // namespace vlmdb::test
