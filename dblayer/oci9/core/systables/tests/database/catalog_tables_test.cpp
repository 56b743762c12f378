// The catalog tables: creation, and the tests of older layouts.
#include <gtest/gtest.h>

#include <string>

#include "core/systables/existence_probes.h"
#include "core/systables/systab_config.h"
#include "core/systables/tests/database/admin_fixture.h"
#include "vlm_dbsystem_tables.h"

namespace vlmdb::test
{
namespace
{

class CatalogTables : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NE(admin.get(), nullptr);
    admin.clear_schema();
  }
  Admin admin;
  DB_SYSTAB_CONFIG config{};
};

TEST_F(CatalogTables, CreatedTablesPassTheirTests)
{
  config.hit_count = 100; // configured, every clause built in
  using Create = VL_ERROR_CODE (*)(DB_INSTANCE *, const DB_SYSTAB_CONFIG *);
  using Test = VL_ERROR_CODE (*)(DB_INSTANCE *);
  struct Table {
    const char *name;
    Create create;
    Test test;
    int32_t missing;
  } tables[] = {
      {"spatial_references", DB_instance_spatial_ref_table_create,
       DB_instance_spatial_ref_table_exists, -37},
      {"geometry_columns", DB_instance_geocol_table_create, DB_instance_geocol_table_exists, -37},
      {"layers", DB_instance_layers_table_create, DB_instance_layers_table_exists, -78},
      {"metadata", DB_instance_metadata_table_create, DB_instance_metadata_table_exists, -37},
      {"raster_columns", DB_instance_rascol_table_create, DB_instance_rascol_table_exists, -37},
      {"table_registry", DB_instance_registry_table_create, DB_instance_registry_table_exists, -37},
  };
  for (const Table &table : tables) {
    EXPECT_EQ(table.test(admin.get()), table.missing) << table.name;
    ASSERT_EQ(table.create(admin.get(), &config), 0) << table.name << admin.log();
    EXPECT_EQ(table.test(admin.get()), 0) << table.name << admin.log();
    EXPECT_EQ(table.create(admin.get(), &config), -51) << table.name;
  }
  // Names of 160 characters fit the metadata rows.
  const std::string name(160, 'n');
  EXPECT_EQ(admin.run("INSERT INTO metadata (record_id, object_name, object_owner, object_type, "
                      "creation_date) VALUES (1, '" +
                      name + "', 'VLM', 1, SYSDATE)"),
            0);
  EXPECT_EQ(admin.column("SELECT grantee FROM user_tab_privs WHERE table_name = 'LAYERS'"),
            "PUBLIC");
}

TEST_F(CatalogTables, OlderLayersTables)
{
  ASSERT_EQ(admin.run("CREATE TABLE layers (layer_id INTEGER, owner VARCHAR2(32))"), 0);
  EXPECT_EQ(DB_instance_layers_table_exists(admin.get()), -38);
  ASSERT_EQ(admin.run("ALTER TABLE layers ADD (layer_mask INTEGER)"), 0);
  ASSERT_EQ(admin.run("INSERT INTO layers (layer_id, owner, layer_mask) VALUES (3, 'A', 0)"), 0);
  // base_layer_id comes with its default; minz is still missing.
  EXPECT_EQ(DB_instance_layers_table_exists(admin.get()), -341);
  EXPECT_EQ(admin.scalar("SELECT base_layer_id FROM VLM.LAYERS"), "0");
  ASSERT_EQ(admin.run("ALTER TABLE layers ADD (minz FLOAT(64))"), 0);
  EXPECT_EQ(DB_instance_layers_table_exists(admin.get()), 0);
}

TEST_F(CatalogTables, GeometryColumnsOfAnotherLayout)
{
  ASSERT_EQ(admin.run("CREATE TABLE geometry_columns (f_table_catalog VARCHAR2(64), srid "
                      "INTEGER)"),
            0);
  EXPECT_EQ(DB_instance_geocol_table_exists(admin.get()), -53);
}

TEST_F(CatalogTables, MissingColumnsAreAdded)
{
  ASSERT_EQ(DB_instance_spatial_ref_table_create(admin.get(), &config), 0);
  ASSERT_EQ(admin.run("ALTER TABLE spatial_references DROP (description, object_flags)"), 0);
  EXPECT_EQ(DB_instance_spatial_ref_table_exists(admin.get()), -38);
  EXPECT_EQ(S_instance_column_exists(admin.get(), "description", "VLM.spatial_references"), 0);
  EXPECT_EQ(DB_instance_spatial_ref_table_upgrade(admin.get()), 0);
  EXPECT_EQ(DB_instance_spatial_ref_table_exists(admin.get()), 0);

  ASSERT_EQ(admin.run("CREATE TABLE raster_columns (rastercolumn_id INTEGER)"), 0);
  EXPECT_EQ(DB_instance_rascol_table_exists(admin.get()), 0) << admin.log();
  EXPECT_EQ(S_instance_column_exists(admin.get(), "srid", "VLM.raster_columns"), 0);
  ASSERT_EQ(admin.run("CREATE TABLE table_registry (registration_id INTEGER)"), 0);
  EXPECT_EQ(DB_instance_registry_table_exists(admin.get()), 0);
  EXPECT_EQ(S_instance_column_exists(admin.get(), "imv_view_name", "VLM.table_registry"), 0);
}

TEST_F(CatalogTables, OlderMetadataIsMovedOver)
{
  ASSERT_EQ(admin.run("CREATE TABLE vlmmetadata (record_id INTEGER NOT NULL, object_name "
                      "VARCHAR2(32) NOT NULL, object_owner VARCHAR2(32) NOT NULL, object_type "
                      "INTEGER NOT NULL, class_name VARCHAR2(32), property VARCHAR2(32), value "
                      "VARCHAR2(255), description VARCHAR2(65), creation_date DATE NOT NULL)"),
            0);
  ASSERT_EQ(admin.run("INSERT INTO vlmmetadata VALUES (7, 'roads', 'BOB', 1, 'c', 'p', 'v', "
                      "'d', SYSDATE)"),
            0);
  EXPECT_EQ(DB_instance_metadata_table_exists(admin.get()), 0) << admin.log();
  EXPECT_EQ(admin.scalar("SELECT object_name FROM VLM.metadata WHERE record_id = 7"), "roads");
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM user_tables WHERE table_name = 'VLMMETADATA'"), "0");
  EXPECT_EQ(DB_instance_metadata_table_exists(admin.get()), 0);
}

} // namespace
} // namespace vlmdb::test
