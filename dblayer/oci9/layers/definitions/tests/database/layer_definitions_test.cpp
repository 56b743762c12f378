// Layer definition rows written through the server package: the insert's
// NULLs, trimmed name and derived column description, the status of a
// package error, the spatial reference rewritten or repointed by an
// update, extents, deletes and renames with the Oracle Spatial metadata.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/db_sda.h"
#include "core/layer_storage.h"
#include "dbtune/tests/database/dbtune_fixture.h"
#include "layers/definitions/layer_definitions.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/tests/database/layers_connection.h"

namespace vlmdb::test
{
namespace
{

class LayerDefinitions : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
    ensure_dbtune_table();
  }
  void SetUp() override
  {
    clear_layer_tables();
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    std::snprintf(text, sizeof text, "UNKNOWN");
    coordref.text = text;
    coordref.xyUnits = 1000;
    coordref.zUnits = coordref.mUnits = 1;
    layer.layer_id = 7;
    layer.eflags = DB_LAYER_STORAGE_BINARY | 0x2 | 0x10;
    std::snprintf(layer.owner, sizeof layer.owner, "%s", test_user());
    std::snprintf(layer.table, sizeof layer.table, "  ROADS ");
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
    layer.envelope = {1, 2, 3, 4};
    layer.grid_sizes[0] = 100;
    layer.minimum_id = 1;
    layer.zm_extent = {1, 0, 0, 0}; // z: minimum above maximum; m: 0..0
    layer.coordref = &coordref;
  }
  std::string committed(const std::string &sql)
  {
    EXPECT_EQ(db_transaction_commit(c.get()), 0);
    return superuser(sql);
  }

  LayersConnection c;
  char text[32] = {};
  VL_COORDREF coordref{};
  VL_LAYERINFO layer{};
};

TEST_F(LayerDefinitions, InsertWritesBothRows)
{
  ASSERT_EQ(DB_sp_layers_def_insert(c.get(), &layer), 0) << c->error.err_msg1 << c->error.err_msg2;
  EXPECT_EQ(committed("SELECT table_name || '|' || coalesce(description, 'null') || '|' || "
                      "coalesce(database_name, 'null') || '|' || coalesce(stats_date::text, "
                      "'null') || '|' || coalesce(optimal_array_size::text, 'null') || '|' || "
                      "coalesce(minz::text, 'null') || coalesce(maxz::text, 'null') || '|' || "
                      "minm || maxm || '|' || (cdate > 0) FROM vlm.layers"),
            "ROADS|null|null|null|null|nullnull|00|true");
  EXPECT_EQ(superuser("SELECT f_table_name || '|' || g_table_name || '|' || storage_type || '|' "
                      "|| geometry_type || '|' || coord_dimension || '|' || "
                      "coalesce(max_ppr::text, 'null') || '|' || (srid = (SELECT srid FROM "
                      "vlm.layers)) FROM vlm.geometry_columns"),
            "ROADS|F7|2|5|2|null|true");
}

TEST_F(LayerDefinitions, BlankTableNameIsRefusedBeforeTheCall)
{
  std::snprintf(layer.table, sizeof layer.table, "   ");
  EXPECT_EQ(DB_sp_layers_def_insert(c.get(), &layer), DB_INVALID_LAYER_NAME);
  EXPECT_EQ(committed("SELECT count(*) FROM vlm.layers"), "0");
}

// The package refuses another owner's layer with -20025.
TEST_F(LayerDefinitions, PackageErrorBecomesItsStatus)
{
  std::snprintf(layer.owner, sizeof layer.owner, "SOMEONE_ELSE");
  EXPECT_EQ(DB_sp_layers_def_insert(c.get(), &layer), -25);
  EXPECT_EQ(c->error.ext_error, 0);
  EXPECT_STREQ(c->error.err_msg1, "Error executing stored procedure vlm.layers_util.insert_layer");
  db_transaction_rollback(c.get());
}

TEST_F(LayerDefinitions, UpdateRewritesOrRepointsTheSpatialReference)
{
  ASSERT_EQ(DB_sp_layers_def_insert(c.get(), &layer), 0) << c->error.err_msg2;
  std::snprintf(text, sizeof text, "CHANGED");
  std::snprintf(layer.description, sizeof layer.description, "roads");
  ASSERT_EQ(DB_sp_layers_def_update(c.get(), &layer), 0) << c->error.err_msg1;
  EXPECT_EQ(committed("SELECT l.description || '|' || s.srtext FROM vlm.layers l, "
                      "vlm.spatial_references s WHERE s.srid = l.srid"),
            "roads|CHANGED");

  VL_LAYERINFO other = layer;
  other.layer_id = 8;
  std::snprintf(other.table, sizeof other.table, "RIVERS");
  ASSERT_EQ(DB_sp_layers_def_insert(c.get(), &other), 0) << c->error.err_msg2;
  std::snprintf(text, sizeof text, "OWN");
  ASSERT_EQ(DB_sp_layers_def_update(c.get(), &layer), 0) << c->error.err_msg1;
  EXPECT_EQ(committed("SELECT string_agg(l.layer_id || s.srtext, ',' ORDER BY l.layer_id) FROM "
                      "vlm.layers l, vlm.spatial_references s WHERE s.srid = l.srid"),
            "7OWN,8CHANGED");
}

TEST_F(LayerDefinitions, ExtentOfABinaryLayerAndDelete)
{
  ASSERT_EQ(DB_sp_layers_def_insert(c.get(), &layer), 0);
  const VL_ENVELOPE extent = {-5, -6, 50, 60};
  const VL_ZMEXTENT zm = {0, 1, 10, 0};
  ASSERT_EQ(DB_sp_layers_def_update_extent(c.get(), 7, &extent, &zm), 0) << c->error.err_msg1;
  EXPECT_EQ(committed("SELECT minx || ',' || maxy || ',' || minz || ',' || maxz || ',' || "
                      "coalesce(minm::text, 'null') FROM vlm.layers"),
            "-5,60,0,10,null");
  ASSERT_EQ(DB_sp_layers_def_delete(c.get(), 7), 0);
  EXPECT_EQ(committed("SELECT count(*) FROM vlm.layers"), "0");
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.geometry_columns"), "0");
}

class SdoLayerDefinitions : public LayerDefinitions
{
protected:
  void SetUp() override
  {
    LayerDefinitions::SetUp();
    c.sql("DROP TABLE parcels");
    ASSERT_EQ(c.sql("CREATE TABLE parcels (id INTEGER, shape MDSYS.SDO_GEOMETRY)"), 0);
    for (const char *table : {"PARCELS", "LOTS"})
      db_sqltype_delete_sdo_geom_metadata(c.get(), "", table, "SHAPE", 0);
    db_transaction_commit(c.get());
    layer.eflags = DB_LAYER_STORAGE_SDO | 0x2 | 0x10;
    std::snprintf(layer.table, sizeof layer.table, "PARCELS");
  }
  int32_t metadata_of(const char *table, DB_SDO_METADATA *metadata)
  {
    return db_sqltype_select_sdo_geom_metadata(c.get(), test_user(), table, "SHAPE", 0, metadata);
  }
};

TEST_F(SdoLayerDefinitions, InsertDescribesTheBusinessTable)
{
  ASSERT_EQ(DB_sp_layers_def_insert(c.get(), &layer), 0) << c->error.err_msg2;
  EXPECT_EQ(committed("SELECT g_table_name || '|' || storage_type || '|' || geometry_type FROM "
                      "vlm.geometry_columns"),
            "PARCELS|0|6");
  EXPECT_GT(coordref.srid, 0);
}

TEST_F(SdoLayerDefinitions, GeodeticExtentAndTheMetadataRowFollow)
{
  layer.layer_mask = DB_LAYER_MASK_GEODETIC;
  ASSERT_EQ(DB_sp_layers_def_insert(c.get(), &layer), 0) << c->error.err_msg2;
  const VL_ENVELOPE extent = {1, 2, 3, 4};
  const VL_ZMEXTENT zm = {1, 1, 0, 0};
  ASSERT_EQ(DB_sp_layers_def_update_extent(c.get(), 7, &extent, &zm), 0) << c->error.err_msg1;
  EXPECT_EQ(committed("SELECT minx || ',' || miny || ',' || maxx || ',' || maxy FROM vlm.layers"),
            "-180,-90,180,90");
  DB_SDO_METADATA metadata{};
  ASSERT_EQ(metadata_of("PARCELS", &metadata), 0);
  EXPECT_EQ(metadata.dimensions[0].lower_bound, -180);
  EXPECT_EQ(metadata.dimensions[1].upper_bound, 90);
}

// A layer that is not in the layers cache keeps its metadata row through
// a rename.
TEST_F(SdoLayerDefinitions, RenameMovesTheMetadataRow)
{
  ASSERT_EQ(DB_sp_layers_def_insert(c.get(), &layer), 0) << c->error.err_msg2;
  DB_SDO_METADATA metadata{};
  std::snprintf(metadata.table_name, sizeof metadata.table_name, "PARCELS");
  std::snprintf(metadata.column_name, sizeof metadata.column_name, "SHAPE");
  metadata.dimension_count = 2;
  metadata.dimensions[0] = {"X", 0, 10, 0.5};
  metadata.dimensions[1] = {"Y", 0, 20, 0.5};
  ASSERT_EQ(db_sqltype_insert_sdo_geom_metadata(c.get(), &metadata, 0), 0);
  ASSERT_EQ(db_transaction_commit(c.get()), 0);

  ASSERT_EQ(DB_sp_layers_def_change_table_name(c.get(), 7, "LOTS"), 0) << c->error.err_msg1;
  EXPECT_EQ(committed("SELECT table_name FROM vlm.layers"), "LOTS");
  EXPECT_EQ(metadata_of("PARCELS", &metadata), DB_SDO_METADATA_NOT_FOUND);
  ASSERT_EQ(metadata_of("LOTS", &metadata), 0);
  EXPECT_EQ(metadata.dimensions[1].upper_bound, 20);
}

} // namespace
} // namespace vlmdb::test
