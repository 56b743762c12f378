// Views over the construct's tables, with the raster column among their
// sources found.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/admin_login.h"
#include "core/tests/database/db_test_login.h"
#include "core/tests/database/raster_catalogue.h"
#include "dbtune/tests/database/dbtune_fixture.h"
#include "layers/cache/layers_cache.h"
#include "layers/sdo/sdo_metadata.h"
#include "testing/layers_fixture.h"
#include "vlm_dbtable_ddl.h"

namespace vlmdb::test
{
namespace
{

int32_t change_time = 1;
int32_t last_change(void *)
{
  return change_time;
}

class ViewCreate : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_layer_tables();
  }

  void SetUp() override
  {
    superuser("DELETE FROM vlm.raster_columns; " +
              raster_column_row_sql(7, test_user(), "PHOTOS", "IMAGE") + "; " +
              raster_column_row_sql(8, test_user(), "PHOTOS", "IMAGE2"));
    ++change_time;
    db.init.rastercolumn_get_time_of_last_DDL = last_change;
    db.init.layer_get_time_of_last_DDL = [](void *, int32_t) { return change_time; };
    db.log = log.get();
    db.open_test_user();
    ASSERT_EQ(db_layers_cache_create(db.get(), 10), 0);
    run("DROP VIEW photo_view");
    run("DROP TABLE photos");
    ASSERT_EQ(run("CREATE TABLE photos (id INTEGER, image INTEGER, image2 INTEGER)"), 0);
  }

  int32_t run(const std::string &sql)
  {
    return db_execute_ddlsql(db.get(), sql.c_str(), 0, DB_EXEC_RESET);
  }

  // Creates photo_view; the found columns in the members.
  int32_t create(std::vector<const char *> sources, std::vector<const char *> names = {},
                 std::vector<const char *> tables = {"photos"}, const char *where = nullptr)
  {
    VL_SQL_CONSTRUCT construct{};
    construct.num_tables = static_cast<int32_t>(tables.size());
    construct.tables = const_cast<char **>(tables.data());
    construct.where = const_cast<char *>(where);
    layer_id = 0, raster_id = 0;
    spatial[0] = raster[0] = '\0';
    return DB_table_create_view(db.get(), "photo_view", static_cast<int16_t>(names.size()),
                                static_cast<int16_t>(sources.size()),
                                names.empty() ? nullptr : names.data(), sources.data(), &construct,
                                &layer_id, spatial, &raster_id, raster);
  }

  CapturedLog log;
  Instance db;
  int32_t layer_id = 0, raster_id = 0;
  char spatial[32] = {}, raster[32] = {};
};

TEST_F(ViewCreate, FindsTheRasterColumnUnderTheViewsName)
{
  ASSERT_EQ(run("INSERT INTO photos VALUES (1, NULL, NULL)"), 0);
  ASSERT_EQ(run("INSERT INTO photos VALUES (-1, NULL, NULL)"), 0);
  ASSERT_EQ(create({"p.id", "p.image"}, {"pid", "pic"}, {"photos p"}, "  where p.id > 0"), 0)
      << log.text();
  EXPECT_EQ(raster_id, 7);
  EXPECT_STREQ(raster, "PIC");
  EXPECT_EQ(layer_id, 0);
  EXPECT_EQ(scalar(db.get(), "SELECT COUNT(pid) FROM photo_view"), "1");
  EXPECT_EQ(create({"id"}), -238);
  EXPECT_EQ(DB_view_drop(db.get(), "photo_view"), 0);

  // A star: the table's columns in turn.
  ASSERT_EQ(create({"*"}), 0) << log.text();
  EXPECT_EQ(raster_id, 7);
  EXPECT_STREQ(raster, "IMAGE");
}

TEST_F(ViewCreate, RefusedSources)
{
  EXPECT_EQ(create({"image", "image2"}), -247);
  EXPECT_EQ(create({"id", "nope"}), -38);
  EXPECT_EQ(create({"id"}, {}, {"no_such_table"}), -37);
  for (const char *source : {"id FROM photos --", "a.b.c.d", "max(id)", "'x'"})
    EXPECT_EQ(create({source}), -66) << source;
  EXPECT_EQ(create({"id"}, {"a b"}), -66);
  EXPECT_EQ(create({"id"}, {}, {"photos p, other"}), -66);
  EXPECT_EQ(scalar(db.get(), "SELECT COUNT(*) FROM all_views WHERE view_name = 'PHOTO_VIEW'"), "0");
}

// A view over an Oracle Spatial layer gets a metadata row of its own: the
// layer's dimensions under the view's name, with the base table's srid.
TEST_F(ViewCreate, ViewOverAnOracleSpatialLayerGetsItsMetadataRow)
{
  ensure_dbtune_table();
  add_spatial_reference(1);
  run("DROP VIEW parcel_view");
  run("DROP TABLE parcels");
  ASSERT_EQ(run("CREATE TABLE parcels (id INTEGER, shape MDSYS.SDO_GEOMETRY)"), 0);
  LayerRow row;
  row.layer_id = 9;
  row.owner = test_user();
  row.table = "PARCELS";
  row.eflags = DB_LAYER_STORAGE_SDO | 0x2;
  add_layer(row);
  db_sqltype_delete_sdo_geom_metadata(db.get(), "", "PARCELS", "SHAPE", 0);
  db_sqltype_delete_sdo_geom_metadata(db.get(), "", "PARCEL_VIEW", "SHAPE", 0);
  DB_SDO_METADATA base{};
  std::snprintf(base.table_name, sizeof base.table_name, "PARCELS");
  std::snprintf(base.column_name, sizeof base.column_name, "SHAPE");
  base.dimension_count = 2;
  base.srid = 4326;
  for (DB_SDO_DIM_ELEMENT &d : base.dimensions)
    std::snprintf(d.name, sizeof d.name, "X"), d.upper_bound = 1, d.tolerance = 0.5;
  ASSERT_EQ(db_sqltype_insert_sdo_geom_metadata(db.get(), &base, 0), 0) << log.text();

  VL_SQL_CONSTRUCT construct{};
  const char *tables[] = {"parcels"};
  const char *sources[] = {"id", "shape"};
  construct.num_tables = 1;
  construct.tables = const_cast<char **>(tables);
  ASSERT_EQ(DB_table_create_view(db.get(), "parcel_view", 0, 2, nullptr, sources, &construct,
                                 &layer_id, spatial, &raster_id, raster),
            0)
      << log.text();
  EXPECT_EQ(layer_id, 9);
  DB_SDO_METADATA view{};
  ASSERT_EQ(
      db_sqltype_select_sdo_geom_metadata(db.get(), test_user(), "PARCEL_VIEW", "SHAPE", 0, &view),
      0);
  EXPECT_EQ(view.dimension_count, 2);
  EXPECT_EQ(view.srid, 4326);
}

} // namespace
} // namespace vlmdb::test
