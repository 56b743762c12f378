// The extent Oracle computes of an Oracle Spatial layer's column, and the
// names and clause its statements take.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/layer_storage.h"
#include "core/tests/database/db_test_login.h"
#include "gk_coordref.h"
#include "layers/sdo/sdo_layer_coordref.h"
#include "layers/sdo_layers/sdo_extent.h"

namespace vlmdb::test
{
namespace
{

class SdoExtent : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.open_test_user();
    ddl("DROP TABLE sdo_extent_rows");
    ASSERT_EQ(ddl("CREATE TABLE sdo_extent_rows (id INTEGER, shape MDSYS.SDO_GEOMETRY)"), 0);
    ASSERT_EQ(GkCoordRefCreate(&layer.coordref), 0);
    layer.eflags = DB_LAYER_STORAGE_SDO | 0x2;
    std::snprintf(layer.owner, sizeof layer.owner, "%s", test_user());
    std::snprintf(layer.table, sizeof layer.table, "SDO_EXTENT_ROWS");
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
  }
  void TearDown() override
  {
    GkCoordRefFree(layer.coordref);
    ddl("DROP TABLE sdo_extent_rows");
  }
  int32_t ddl(const std::string &sql)
  {
    return db_execute_ddlsql(db.get(), sql.c_str(), 1, DB_EXEC_COMMIT);
  }

  Instance db;
  VL_LAYERINFO layer{};
  double envelope[4] = {-1, -1, -1, -1};
  double zmin = -1, zmax = -1;
};

TEST_F(SdoExtent, TheRectangleOfEveryGeometry)
{
  ASSERT_LE(db->dbms_release, 12) << "the stand-in answers through its extent function";
  ASSERT_EQ(db_sqltype_get_extent(db.get(), &layer, nullptr, envelope, &zmin, &zmax), 0)
      << db->error.err_msg1;
  EXPECT_EQ(envelope[0], -1); // no geometry: nothing changes
  for (const char *point : {"(-5, 2, NULL)", "(7, 9, NULL)", "(1, -3, NULL)"}) {
    ASSERT_EQ(ddl(std::string("INSERT INTO sdo_extent_rows VALUES (1, MDSYS.SDO_GEOMETRY(2001, "
                              "NULL, MDSYS.SDO_POINT_TYPE") +
                  point + ", NULL, NULL))"),
              0)
        << db->error.err_msg1;
  }
  ASSERT_EQ(db_sqltype_get_extent(db.get(), &layer, nullptr, envelope, &zmin, &zmax), 0)
      << db->error.err_msg1;
  EXPECT_EQ(envelope[0], -5);
  EXPECT_EQ(envelope[1], -3);
  EXPECT_EQ(envelope[2], 7);
  EXPECT_EQ(envelope[3], 9);
  EXPECT_EQ(zmin, 0);
  EXPECT_EQ(zmax, 0);
}

TEST_F(SdoExtent, NamesAndTheClauseAreCheckedBeforeAnySql)
{
  VL_ZMEXTENT zm{};
  const struct {
    const char *what;
    const char *column;
    const char *where;
    int32_t status;
  } cases[] = {
      {"a second statement in the clause", "SHAPE", "id = 1); DROP TABLE x; --", -42},
      {"an unbalanced clause", "SHAPE", "id = 1) OR (1 = 1", -42},
      {"a column that is an expression", "SHAPE) FROM dual --", nullptr, -66},
  };
  for (const auto &c : cases) {
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "%s", c.column);
    EXPECT_EQ(db_sqltype_get_aggr_mbr(db.get(), &layer, c.where, envelope, &zm), c.status)
        << c.what;
    EXPECT_EQ(db_sqltype_get_extent(db.get(), &layer, c.where, envelope, &zmin, &zmax),
              c.where ? 0 : -66)
        << c.what; // the extent function reads no clause
  }
}

TEST_F(SdoExtent, BoundsTooWideForTheToleranceTakeTheColumnsRealExtent)
{
  for (const char *point : {"(10, 20, NULL)", "(110, 70, NULL)"}) {
    ASSERT_EQ(ddl(std::string("INSERT INTO sdo_extent_rows VALUES (1, MDSYS.SDO_GEOMETRY(2001, "
                              "NULL, MDSYS.SDO_POINT_TYPE") +
                  point + ", NULL, NULL))"),
              0);
  }
  DB_SDO_METADATA metadata{};
  std::snprintf(metadata.owner, sizeof metadata.owner, "%s", layer.owner);
  std::snprintf(metadata.table_name, sizeof metadata.table_name, "%s", layer.table);
  std::snprintf(metadata.column_name, sizeof metadata.column_name, "SHAPE");
  metadata.dimension_count = 2;
  metadata.dimensions[0] = {"X", -1e12, 1e12, 0.0005};
  metadata.dimensions[1] = {"Y", -1e12, 1e12, 0.0005};
  ASSERT_EQ(db_sqltype_set_layer_coordref(db.get(), &metadata, &layer), 0) << db->error.err_msg1;
  bool fits = false;
  EXPECT_EQ(layer.coordref->xyUnits, db_sqltype_units_of(100, 0.0005, &fits));
  EXPECT_TRUE(fits);
  EXPECT_EQ(layer.coordref->falseX, 10);
  EXPECT_EQ(layer.coordref->falseY, 20);
  EXPECT_EQ(layer.envelope.maxx, 110);
  EXPECT_EQ(layer.envelope.maxy, 70);
}

} // namespace
} // namespace vlmdb::test
