// The z and measure extents of an older layers table.
#include <gtest/gtest.h>

#include <string>

#include "core/systables/tests/database/admin_fixture.h"
#include "layers/sdo/sdo_metadata.h"
#include "vlm_dbsystem_tables.h"

namespace vlmdb::test
{
namespace
{

class LayersZmUpgrade : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NE(admin.get(), nullptr);
    admin.clear_schema();
    admin.run("DELETE FROM USER_SDO_GEOM_METADATA");
    ASSERT_EQ(admin.run("CREATE TABLE layers (layer_id INTEGER, owner VARCHAR2(32), table_name "
                        "VARCHAR2(160), spatial_column VARCHAR2(32), eflags INTEGER)"),
              0);
  }
  void add_layer(int32_t id, const char *table, int32_t eflags)
  {
    ASSERT_EQ(admin.run("INSERT INTO layers VALUES (" + std::to_string(id) + ", 'VLM', '" + table +
                        "', 'SHAPE', " + std::to_string(eflags) + ")"),
              0);
  }
  void add_metadata(const char *table, const char *dimensions)
  {
    ASSERT_EQ(admin.run(std::string("INSERT INTO USER_SDO_GEOM_METADATA (table_name, column_name, "
                                    "srid, diminfo) VALUES ('") +
                        table +
                        "', 'SHAPE', NULL, MDSYS.SDO_DIM_ARRAY(MDSYS.SDO_DIM_ELEMENT('X', 0, 10, "
                        "0.5), MDSYS.SDO_DIM_ELEMENT('Y', 0, 10, 0.5)" +
                        dimensions + "))"),
              0);
  }
  std::string extents(int32_t id)
  {
    return admin.scalar("SELECT NVL(TO_CHAR(minz), 'null') || ' ' || NVL(TO_CHAR(maxz), 'null') "
                        "|| ' ' || NVL(TO_CHAR(minm), 'null') || ' ' || NVL(TO_CHAR(maxm), "
                        "'null') FROM VLM.LAYERS WHERE layer_id = " +
                        std::to_string(id));
  }
  Admin admin;
};

TEST_F(LayersZmUpgrade, ExtentsFromShapesAndMetadata)
{
  add_layer(1, "ROADS", 0x1000000 | 0x10000);
  ASSERT_EQ(admin.run("CREATE TABLE f1 (eminz FLOAT(64), emaxz FLOAT(64), min_measure FLOAT(64), "
                      "max_measure FLOAT(64))"),
            0);
  ASSERT_EQ(admin.run("INSERT INTO f1 VALUES (1, 4, 10, 20)"), 0);
  ASSERT_EQ(admin.run("INSERT INTO f1 VALUES (-2, 3, 11, 30)"), 0);
  add_layer(2, "NO_FEATURES", 0x1000000 | 0x10000);
  // Measures only, the third dimension named Z: z from it, no measures.
  add_layer(3, "PARCELS", 0x8000000 | 0x80000);
  add_metadata("PARCELS", ", MDSYS.SDO_DIM_ELEMENT('Z', 1, 2, 0.5)");
  add_layer(4, "ROUTES", 0x8000000 | 0x80000 | 0x10000);
  add_metadata("ROUTES",
               ", MDSYS.SDO_DIM_ELEMENT('M', 5, 6, 0.5), MDSYS.SDO_DIM_ELEMENT('Z', 7, 8, 0.5)");
  add_layer(5, "FLAT", 0x8000000);
  add_metadata("FLAT", "");

  EXPECT_EQ(DB_instance_layers_upgrade_zmextent(admin.get()), 0) << admin.log();
  EXPECT_EQ(extents(1), "-2 4 10 30");
  EXPECT_EQ(extents(2), "null null null null");
  EXPECT_NE(
      admin.log().find("Warning: Fail to upgrade the ZM extent for layer VLM.NO_FEATURES for"),
      std::string::npos)
      << admin.log();
  EXPECT_EQ(extents(3), "1 2 null null");
  EXPECT_EQ(extents(4), "7 8 5 6");
  EXPECT_EQ(extents(5), "null null null null");

  // The columns exist now: nothing is touched.
  ASSERT_EQ(admin.run("UPDATE layers SET minz = 99 WHERE layer_id = 1"), 0);
  EXPECT_EQ(DB_instance_layers_upgrade_zmextent(admin.get()), 0);
  EXPECT_EQ(extents(1), "99 4 10 30");
}

TEST_F(LayersZmUpgrade, MissingTableOrMetadata)
{
  add_layer(6, "NO_METADATA", 0x8000000 | 0x10000);
  EXPECT_EQ(DB_instance_layers_upgrade_zmextent(admin.get()), -300);
  EXPECT_EQ(extents(6), "null null null null");
  ASSERT_EQ(admin.run("DROP TABLE layers"), 0);
  EXPECT_EQ(DB_instance_layers_upgrade_zmextent(admin.get()), -78);
}

TEST_F(LayersZmUpgrade, MetadataOfAnotherOwner)
{
  add_metadata("PARCELS", ", MDSYS.SDO_DIM_ELEMENT('Z', 1, 2, 0.5)");
  DB_SDO_METADATA metadata{};
  ASSERT_EQ(
      db_sqltype_select_sdo_geom_metadata(admin.get(), "vlm", "PARCELS", "SHAPE", 0, &metadata), 0)
      << admin.log();
  EXPECT_EQ(metadata.dimension_count, 3);
  EXPECT_STREQ(metadata.dimensions[2].name, "Z");
  EXPECT_EQ(metadata.dimensions[0].upper_bound, 10);
  EXPECT_EQ(metadata.dimensions[1].tolerance, 0.5);
  EXPECT_EQ(metadata.srid, 0);
  EXPECT_EQ(
      db_sqltype_select_sdo_geom_metadata(admin.get(), "SOMEONE", "PARCELS", "SHAPE", 0, &metadata),
      -300);
}

} // namespace
} // namespace vlmdb::test
