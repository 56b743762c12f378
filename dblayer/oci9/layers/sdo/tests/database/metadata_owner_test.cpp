// The SDO metadata of a layer read for its owner, as the upgrade of the z and
// measure extents of an older layers table reads it.
#include <gtest/gtest.h>

#include "core/systables/tests/database/layers_zm_fixture.h"
#include "layers/sdo/sdo_metadata.h"

namespace vlmdb::test
{
namespace
{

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
