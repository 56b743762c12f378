// The z and measure extents of an older layers table.
#include <gtest/gtest.h>

#include "core/systables/tests/database/layers_zm_fixture.h"
#include "vlm_dbsystem_tables.h"

namespace vlmdb::test
{
namespace
{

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

} // namespace
} // namespace vlmdb::test
