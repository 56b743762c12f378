// A new layer's business table, spatial column and storage keyword, its
// spatial index parameters and its Oracle Spatial metadata; shapes no row
// refers to any more.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "dbtune/tests/database/dbtune_fixture.h"
#include "gk_coordref.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/tests/database/parcels_layer_fixture.h"
#include "layers/verify/layer_verify.h"
#include "layers/verify/orphan_shapes.h"
#include "vlm_dbtrans.h"

namespace vlmdb::test::layer_verify_test
{
namespace
{

constexpr int32_t kSdo = DB_LAYER_STORAGE_SDO;
constexpr int32_t kSqlType = DB_LAYER_STORAGE_SQL_TYPE;
constexpr int32_t kBinary = DB_LAYER_STORAGE_BINARY;

class LayerVerifyTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
    ensure_dbtune_table();
    set_keyword("DEFAULTS", {{"GEOMETRY_STORAGE", "VLMBINARY"}});
    set_keyword("LOB_KW", {{"GEOMETRY_STORAGE", "VLMLOB"}});
    set_keyword("SDO_KW", {{"GEOMETRY_STORAGE", "SDO_GEOMETRY"},
                           {"SDO_LB_1", "0"},
                           {"SDO_UB_1", "100"},
                           {"SDO_LB_2", "0"},
                           {"SDO_UB_2", "50"}});
    LayersConnection c;
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    c.sql("DROP VIEW verify_v");
    c.sql("DROP TABLE verify_t");
    ASSERT_EQ(c.sql("CREATE TABLE verify_t (c_int INTEGER, c_notnull INTEGER NOT NULL, c_text "
                    "VARCHAR2(20), c_geom MDSYS.SDO_GEOMETRY, c_geom_nn MDSYS.SDO_GEOMETRY NOT "
                    "NULL)"),
              0);
    ASSERT_EQ(c.sql("CREATE VIEW verify_v AS SELECT c_int, c_geom FROM verify_t"), 0);
  }
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    ASSERT_EQ(GkCoordRefCreate(&coordref), 0);
    coordref->xyUnits = 1000;
  }
  void TearDown() override
  {
    GkCoordRefFree(coordref);
  }
  VL_LAYERINFO record(const char *table, const char *column, int32_t eflags,
                      const char *keyword = "")
  {
    VL_LAYERINFO layer{};
    std::snprintf(layer.owner, sizeof layer.owner, "%s", test_user());
    std::snprintf(layer.table, sizeof layer.table, "%s", table);
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "%s", column);
    std::snprintf(layer.layer_config, sizeof layer.layer_config, "%s", keyword);
    layer.eflags = eflags;
    layer.coordref = coordref;
    return layer;
  }

  LayersConnection c;
  VL_COORDREF *coordref = nullptr;
};

TEST_F(LayerVerifyTest, TheTableColumnAndKeywordDecideTheStorageKind)
{
  const std::string own_table = std::string(test_user()) + ".verify_t";
  struct Case {
    const char *table;
    const char *column;
    int32_t eflags;
    const char *keyword;
    int32_t status;
    int32_t eflags_after;
  } cases[] = {
      {"OTHER_USER.VERIFY_T", "C_INT", kBinary, "", DB_LAYER_NOT_TABLE_OWNER, kBinary},
      {"VERIFY_T", "C_INT", 0, "NO_SUCH_KW", -87, 0},
      {"VERIFY_T", "C_INT", 0, "LOB_KW", 0, DB_LAYER_STORAGE_BLOB},
      {"VERIFY_T", "C_INT", kBinary, "LOB_KW", 0, kBinary},
      {"VERIFY_T", "C_GEOM", kSqlType, "", 0, kSdo},
      // The keyword's storage kind does not add itself to a requested one.
      {"VERIFY_T", "C_GEOM", kSqlType, "DEFAULTS", 0, kSdo},
      {"VERIFY_T", "VERIFY_T", kBinary, "", DB_LAYER_INVALID_SPATIAL_COLUMN, kBinary},
      {"VERIFY_T", "#C", kBinary, "", DB_LAYER_INVALID_SPATIAL_COLUMN, kBinary},
      {"VERIFY_T", "A-B", kBinary, "", DB_LAYER_INVALID_SPATIAL_COLUMN, kBinary},
      {"VERIFY_T", "C_INT; DROP TABLE X", kBinary, "", -66, kBinary},
      {"VERIFY_T", "C_NOTNULL", kBinary, "", DB_LAYER_COLUMN_NOT_NULL, kBinary},
      {"VERIFY_T", "C_GEOM", kBinary, "", DB_LAYER_WRONG_COLUMN_TYPE, kBinary},
      {"VERIFY_T", "C_TEXT", kSdo, "", DB_LAYER_WRONG_COLUMN_TYPE, kSdo},
      {"VERIFY_T", "C_NOTNULL", kSdo, "", 0, kSdo},
      {"VERIFY_T", "C_NOTNULL", kSqlType, "", 0, kSdo},
      {"VERIFY_T", "C_NOTNULL", kSqlType | kSdo, "", DB_LAYER_WRONG_COLUMN_TYPE, kSqlType | kSdo},
      {"VERIFY_T", "C_GEOM_NN", kSdo, "", 0, kSdo},
      {"VERIFY_T", "NEW_SHAPE", kBinary, "", 0, kBinary},
      {"VERIFY_V", "NEW_SHAPE", kSdo, "", -38, kSdo | DB_LAYER_VIEW},
      {"VERIFY_T", "C_GEOM", 0, "SDO_KW", 0, kSdo | DB_LAYER_SDO_KEYWORD_BOUNDS},
      {own_table.c_str(), "c_int", 0, "DEFAULTS", 0, kBinary},
  };
  for (const Case &k : cases) {
    VL_LAYERINFO layer = record(k.table, k.column, k.eflags, k.keyword);
    EXPECT_EQ(DB_layer_verify_table(c.get(), &layer), k.status) << k.table << " " << k.column;
    EXPECT_EQ(layer.eflags, k.eflags_after) << k.table << " " << k.column;
    if (k.status == 0)
      EXPECT_STREQ(layer.table, "VERIFY_T");
  }
  EXPECT_NE(c.log.text().find("Invalid Layer Configuration keyword 'NO_SUCH_KW'"),
            std::string::npos);
}

TEST_F(LayerVerifyTest, TheIndexParametersFollowTheStorageKind)
{
  struct Case {
    const char *what;
    int32_t eflags;
    double grid[3];
    int32_t status;
    double grid_after;
    int32_t eflags_after;
  } cases[] = {
      {"a grid on a binary layer", kBinary, {100, 0, 0}, 0, 100, kBinary},
      {"no kind is binary", 0, {100, 0, 0}, 0, 100, kBinary},
      {"an R-tree on a binary layer",
       kBinary,
       {-2, 0, 0},
       -1012,
       -1,
       kBinary | DB_LAYER_NO_SPATIAL_INDEX},
      {"no index", kBinary, {-1, 0, 0}, 0, -1, kBinary | DB_LAYER_NO_SPATIAL_INDEX},
      {"load-only",
       kBinary | DB_LAYER_LOAD_ONLY,
       {100, 0, 0},
       0,
       100,
       kBinary | DB_LAYER_LOAD_ONLY | DB_LAYER_NO_SPATIAL_INDEX},
      {"a grid too fine", kBinary, {0.0001, 0, 0}, -33, 0.0001, kBinary},
      {"a grid on an Oracle Spatial layer", kSdo, {100, 0, 0}, 0, -2, kSdo},
      {"a fixed index on an Oracle Spatial layer", kSdo, {-3, 8, 0}, 0, -3, kSdo},
  };
  for (const Case &k : cases) {
    VL_LAYERINFO layer = record("VERIFY_T", "C_GEOM", k.eflags);
    std::memcpy(layer.grid_sizes, k.grid, sizeof layer.grid_sizes);
    EXPECT_EQ(DB_layer_verify(c.get(), &layer), k.status) << k.what;
    EXPECT_EQ(layer.grid_sizes[0], k.grid_after) << k.what;
    EXPECT_EQ(layer.eflags, k.eflags_after) << k.what;
  }
  // The check alone: the R-tree's warning, an unknown kind refused.
  VL_LAYERINFO layer = record("VERIFY_T", "C_INT", kBinary);
  layer.grid_sizes[0] = -2;
  EXPECT_EQ(DB_layer_verify_spatial_index_parameters(&layer), -1012);
  EXPECT_EQ(layer.grid_sizes[0], -2);
  layer.eflags = kSdo;
  layer.grid_sizes[0] = -9;
  EXPECT_EQ(DB_layer_verify_spatial_index_parameters(&layer), DB_LAYER_INVALID_INDEX_TYPE);
}

TEST_F(LayerVerifyTest, AnOracleSpatialLayerTakesItsEnvelopeFromTheMetadataRow)
{
  DB_SDO_METADATA metadata{};
  std::snprintf(metadata.table_name, sizeof metadata.table_name, "VERIFY_T");
  std::snprintf(metadata.column_name, sizeof metadata.column_name, "C_GEOM");
  for (int i = 0; i < 2; ++i) {
    std::snprintf(metadata.dimensions[i].name, DB_SDO_DIMENSION_NAME_SIZE, "%s", i ? "Y" : "X");
    metadata.dimensions[i].lower_bound = 10.0 * (i + 1);
    metadata.dimensions[i].upper_bound = 100.0 * (i + 1);
    metadata.dimensions[i].tolerance = 0.005;
  }
  metadata.dimension_count = 2;
  db_sqltype_delete_sdo_geom_metadata(c.get(), "", "VERIFY_T", "C_GEOM", 0);
  ASSERT_EQ(db_sqltype_insert_sdo_geom_metadata(c.get(), &metadata, 0), 0) << c->error.err_msg1;

  VL_LAYERINFO layer = record("verify_t", "c_geom", kSdo);
  ASSERT_EQ(DB_layer_verify(c.get(), &layer), 0) << c->error.err_msg1;
  EXPECT_EQ(layer.envelope.minx, 10);
  EXPECT_EQ(layer.envelope.miny, 20);
  EXPECT_EQ(layer.envelope.maxx, 100);
  EXPECT_EQ(layer.envelope.maxy, 200);

  // Without units the coordinate reference comes from the row instead.
  coordref->xyUnits = 1;
  layer = record("VERIFY_T", "C_GEOM", kSdo);
  ASSERT_EQ(DB_layer_verify(c.get(), &layer), 0) << c->error.err_msg1;
  EXPECT_EQ(coordref->falseX, 10);
  EXPECT_GT(coordref->xyUnits, 1);
  db_sqltype_delete_sdo_geom_metadata(c.get(), "", "VERIFY_T", "C_GEOM", 0);
  db_transaction_commit(c.get());
}

class OrphanShapesTest : public ParcelsLayer
{
protected:
  std::string remaining(const char *table, const char *column)
  {
    db_transaction_commit(c.get());
    return superuser(std::string("SELECT coalesce(string_agg(") + column + "::text, ',' ORDER BY " +
                     column + "), '-') FROM " + test_user() + "." + table);
  }
};

TEST_F(OrphanShapesTest, ExactlyTheUnreferencedFeatureAndIndexRowsGo)
{
  add_parcel(1, 5, 0, 0, 1, 1);
  add_parcel(2, 6, 0, 0, 1, 1);
  add_parcel(3, 7, 0, 0, 1, 1);
  for (int fid : {5, 6, 7})
    ASSERT_EQ(c.sql("INSERT INTO s12 VALUES (" + std::to_string(fid) + ", 1, 1)"), 0);
  ASSERT_EQ(c.sql("UPDATE parcels SET shape = NULL WHERE parcel_id = 2"), 0);
  ASSERT_EQ(c.sql("DELETE FROM parcels WHERE parcel_id = 3"), 0);

  VL_REGINFO registration{};
  registration.reg_id = 4;
  std::snprintf(registration.owner, sizeof registration.owner, "%s", test_user());
  std::snprintf(registration.table_name, sizeof registration.table_name, "PARCELS");
  ASSERT_EQ(db_layer_delete_orphan_shapes(c.get(), layer(), &registration, nullptr), 0)
      << c->error.err_msg1;
  EXPECT_EQ(remaining("f12", "fid"), "5");
  EXPECT_EQ(remaining("s12", "sp_fid"), "5");
}

} // namespace
} // namespace vlmdb::test::layer_verify_test
