// An older layers table (without z and measure extents) in the
// administrator's schema of a test database of its own, with its layers'
// shape tables and SDO metadata rows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/systables/tests/database/admin_fixture.h"

namespace vlmdb::test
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

} // namespace vlmdb::test
