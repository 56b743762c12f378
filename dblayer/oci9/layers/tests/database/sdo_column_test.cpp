// An Oracle Spatial layer's business table set up: its SDO_GEOMETRY
// column, row-id column, metadata row and spatial index; the index made
// twice, rebuilt, dropped and made again; tables that cannot take the
// column.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/instance.h"
#include "dbtune/tests/database/dbtune_fixture.h"
#include "layers/ddl/business_table.h"
#include "layers/sdo/sdo_index.h"
#include "layers/tests/database/layers_connection.h"
#include "vlm_spatial_index.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kLotsLayer = 31;
constexpr int32_t kLotsShapes = 0x10;

class SdoColumn : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
    ensure_dbtune_table();
  }
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    c.sql("DELETE FROM USER_SDO_GEOM_METADATA WHERE TABLE_NAME = 'SDO_LOTS'");
    c.sql("DROP TABLE sdo_lots");
    coordref.falseX = -1000;
    coordref.falseY = -1000;
    coordref.xyUnits = 1000;
    coordref.zUnits = 1;
    coordref.mUnits = 1;
    layer.layer_id = kLotsLayer;
    std::snprintf(layer.owner, sizeof layer.owner, "%s", test_user());
    std::snprintf(layer.table, sizeof layer.table, "SDO_LOTS");
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
    std::snprintf(layer.layer_config, sizeof layer.layer_config, "DEFAULTS");
    layer.eflags = DB_LAYER_STORAGE_SDO | kLotsShapes;
    layer.envelope = {0, 0, 100, 100};
    layer.coordref = &coordref;
    ASSERT_EQ(VLS_spatial_index_params_to_array(SPIDX_RTREE, 0, 0, 0, &layer.grid_sizes[0],
                                                &layer.grid_sizes[1], &layer.grid_sizes[2]),
              0);
    registration.reg_id = 5;
    std::snprintf(registration.table_name, sizeof registration.table_name, "SDO_LOTS");
  }
  std::string columns()
  {
    db_transaction_commit(c.get());
    return superuser("SELECT string_agg(lower(attname) || ' ' || format_type(atttypid, NULL), ',' "
                     "ORDER BY attnum) FROM pg_attribute WHERE attrelid = '" +
                     std::string(test_user()) +
                     ".sdo_lots'::regclass AND attnum > 0 AND NOT attisdropped AND attname <> "
                     "'rowid'");
  }
  std::string spatial_indexes()
  {
    db_transaction_commit(c.get());
    return superuser("SELECT count(*) FROM mdsys.spatial_index WHERE table_oid = '" +
                     std::string(test_user()) + ".sdo_lots'::regclass");
  }
  VL_COORDREF coordref{};
  VL_LAYERINFO layer{};
  VL_REGINFO registration{};
  LayersConnection c;
};

TEST_F(SdoColumn, MissingColumnIsAddedWithRowIdMetadataAndIndex)
{
  ASSERT_EQ(c.sql("CREATE TABLE sdo_lots (id INTEGER)"), 0);
  ASSERT_EQ(S_alter_spatial_column(c.get(), &layer, &registration), 0) << c->error.err_msg1;
  EXPECT_EQ(columns(), "id numeric,shape mdsys.sdo_geometry,objectid numeric");
  EXPECT_STRCASEEQ(registration.rowid_column, "OBJECTID");
  EXPECT_EQ(superuser("SELECT count(*) FROM oracompat.all_sdo_geom_metadata WHERE table_name = "
                      "'SDO_LOTS' AND column_name = 'SHAPE'"),
            "1");
  EXPECT_EQ(spatial_indexes(), "1");

  // A second creation meets the index there (ORA-29879) and succeeds; a
  // rebuild keeps it; a drop removes it and a creation makes it again.
  EXPECT_EQ(DB_sqltype_create_index(c.get(), &layer), 0) << c->error.err_msg1;
  EXPECT_EQ(db_sqltype_alter_index_rebuild(c.get(), &layer), 0) << c->error.err_msg1;
  EXPECT_EQ(spatial_indexes(), "1");
  EXPECT_EQ(db_sqltype_drop_index(c.get(), &layer), 0) << c->error.err_msg1;
  EXPECT_EQ(spatial_indexes(), "0");
  EXPECT_EQ(DB_sqltype_create_index(c.get(), &layer), 0) << c->error.err_msg1;
  EXPECT_EQ(spatial_indexes(), "1");

  // A layer without an index has it dropped when creation is asked for.
  layer.grid_sizes[0] = -1.0;
  EXPECT_EQ(DB_sqltype_create_index(c.get(), &layer), 0);
  EXPECT_EQ(spatial_indexes(), "0");
}

TEST_F(SdoColumn, LoadOnlyLayerGetsItsColumnWithoutIndex)
{
  ASSERT_EQ(c.sql("CREATE TABLE sdo_lots (id INTEGER PRIMARY KEY)"), 0);
  layer.eflags |= DB_LAYER_LOAD_ONLY;
  ASSERT_EQ(S_alter_spatial_column(c.get(), &layer, &registration), 0) << c->error.err_msg1;
  EXPECT_EQ(spatial_indexes(), "0");
}

TEST_F(SdoColumn, OneNumericColumnTableIsMadeAgainOnlyWhenEmpty)
{
  ASSERT_EQ(c.sql("CREATE TABLE sdo_lots (shape NUMBER)"), 0);
  ASSERT_EQ(c.sql("INSERT INTO sdo_lots VALUES (7)"), 0);
  EXPECT_EQ(S_alter_spatial_column(c.get(), &layer, &registration), DB_SPATIAL_COLUMN_NOT_NULL);
  EXPECT_EQ(superuser("SELECT count(*) FROM " + std::string(test_user()) + ".sdo_lots"), "1");

  ASSERT_EQ(c.sql("DELETE FROM sdo_lots"), 0);
  ASSERT_EQ(S_alter_spatial_column(c.get(), &layer, &registration), 0) << c->error.err_msg1;
  EXPECT_EQ(columns(), "shape mdsys.sdo_geometry,objectid numeric");
  EXPECT_EQ(spatial_indexes(), "1");
}

TEST_F(SdoColumn, TablesThatCannotTakeTheColumnAreRefused)
{
  struct Case {
    const char *create;
    bool registered;
    int32_t status;
  };
  for (const Case &t : {Case{"CREATE TABLE sdo_lots (shape VARCHAR2(10))", true, -114},
                        Case{"CREATE TABLE sdo_lots (shape NUMBER)", false, -220},
                        Case{"CREATE TABLE sdo_lots (id INTEGER, shape INTEGER)", true, -114}}) {
    SCOPED_TRACE(t.create);
    c.sql("DROP TABLE sdo_lots");
    ASSERT_EQ(c.sql(t.create), 0);
    VL_REGINFO none{};
    EXPECT_EQ(S_alter_spatial_column(c.get(), &layer, t.registered ? &registration : &none),
              t.status);
    EXPECT_EQ(spatial_indexes(), "0");
  }
}

} // namespace
} // namespace vlmdb::test
