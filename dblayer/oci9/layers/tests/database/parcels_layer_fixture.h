// A binary layer 12 on the connected user's table PARCELS with spatial
// column SHAPE, its feature table F12 and grid index table S12 made by
// hand with the columns the extent and statistics statements read.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/layer_storage.h"
#include "layers/tests/database/layers_connection.h"
#include "vlm_dblayers.h"

namespace vlmdb::test
{

class ParcelsLayer : public ::testing::Test
{
protected:
  // The catalog tables and the layer's tables (which other suites may use
  // too), made for each suite.
  static void SetUpTestSuite()
  {
    make_tables();
    add_spatial_reference(1, 1000);
  }
  static void make_tables()
  {
    recreate_catalog_tables();
    LayersConnection c;
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    for (const char *table : {"F12", "S12", "PARCELS"})
      c.sql(std::string("DROP TABLE ") + table);
    ASSERT_EQ(c.sql("CREATE TABLE parcels (parcel_id INTEGER, pop INTEGER, name VARCHAR2(20), "
                    "born DATE, note LONG, shape INTEGER)"),
              0);
    ASSERT_EQ(c.sql("CREATE TABLE f12 (fid INTEGER NOT NULL, numofpts INTEGER NOT NULL, entity "
                    "SMALLINT NOT NULL, eminx FLOAT(64) NOT NULL, eminy FLOAT(64) NOT NULL, "
                    "emaxx FLOAT(64) NOT NULL, emaxy FLOAT(64) NOT NULL, eminz FLOAT(64) NULL, "
                    "emaxz FLOAT(64) NULL, area FLOAT(64) NOT NULL, len FLOAT(64) NOT NULL)"),
              0);
    ASSERT_EQ(c.sql("CREATE TABLE s12 (sp_fid INTEGER NOT NULL, gx INTEGER NOT NULL, gy INTEGER "
                    "NOT NULL)"),
              0);
  }
  // Layer 12 as first made, its tables empty.
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    superuser_ok("DELETE FROM vlm.layers");
    LayerRow row;
    row.layer_id = 12;
    row.owner = test_user();
    row.table = "PARCELS";
    row.eflags = DB_LAYER_STORAGE_BINARY | 0x10;
    add_layer(row);
    for (const char *table : {"F12", "S12", "PARCELS"})
      ASSERT_EQ(c.sql(std::string("DELETE FROM ") + table), 0);
  }
  // A feature and its parcel.
  void add_parcel(int32_t id, int32_t fid, double minx, double miny, double maxx, double maxy,
                  const std::string &z = "NULL, NULL", int32_t entity = 8, int32_t points = 5,
                  double area = 1, double len = 4)
  {
    ASSERT_EQ(c.sql("INSERT INTO f12 VALUES (" + std::to_string(fid) + ", " +
                    std::to_string(points) + ", " + std::to_string(entity) + ", " +
                    std::to_string(minx) + ", " + std::to_string(miny) + ", " +
                    std::to_string(maxx) + ", " + std::to_string(maxy) + ", " + z + ", " +
                    std::to_string(area) + ", " + std::to_string(len) + ")"),
              0);
    ASSERT_EQ(c.sql("INSERT INTO parcels (parcel_id, pop, shape) VALUES (" + std::to_string(id) +
                    ", " + std::to_string(id * 10) + ", " + std::to_string(fid) + ")"),
              0);
  }
  // The layer record as the cache holds it.
  VL_LAYERINFO *layer()
  {
    VL_LAYERINFO *info = nullptr;
    EXPECT_EQ(DB_layer_get_info(c.get(), nullptr, 12, &info), 0) << c->error.err_msg1;
    return info;
  }
  // Changes the LAYERS row and lets the cache read it again.
  void alter_layer(const std::string &assignments)
  {
    superuser_ok("UPDATE vlm.layers SET " + assignments + " WHERE layer_id = 12");
    ++c.change_times[12];
  }

  LayersConnection c;
};

} // namespace vlmdb::test
