// The GEOMETRY_COLUMNS description derived from a layer's flags.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/layer_storage.h"
#include "layers/definitions/geometry_columns.h"

namespace
{

constexpr int32_t kNil = 0x1, kPoints = 0x2, kLines = 0x4, kSimpleLines = 0x8, kAreas = 0x10,
                  kMultipart = 0x40000;

TEST(GeometryColumns, OpenGisGeometryType)
{
  struct Case {
    int32_t eflags, type;
  };
  for (const Case &c :
       {Case{kNil, 0}, Case{kPoints, 1}, Case{kPoints | kMultipart, 7}, Case{kSimpleLines, 3},
        Case{kLines | kMultipart, 9}, Case{kAreas, 5}, Case{kAreas | kMultipart, 11},
        Case{kPoints | kAreas | DB_LAYER_STORAGE_BINARY, 5},
        Case{kPoints | kAreas | DB_LAYER_STORAGE_SDO, 6},
        Case{kLines | kSimpleLines | DB_LAYER_STORAGE_SDO, 3}}) {
    EXPECT_EQ(db_opengis_geometry_type(c.eflags), c.type) << std::hex << c.eflags;
  }
}

TEST(GeometryColumns, WhereTheShapesLie)
{
  VL_LAYERINFO layer{};
  layer.layer_id = 12;
  std::snprintf(layer.owner, sizeof layer.owner, "SCOTT");
  std::snprintf(layer.table, sizeof layer.table, "PARCELS");
  struct Case {
    int32_t eflags, storage_type;
    const char *feature_table, *geometry_table;
    int32_t dimension;
  };
  for (const Case &c :
       {Case{DB_LAYER_STORAGE_BINARY, 2, "F12", "F12", 2},
        Case{DB_LAYER_STORAGE_BLOB | DB_LAYER_3D, 2, "F12", "F12", 3},
        Case{DB_LAYER_STORAGE_WKB, 1, "F12", "F12", 2},
        Case{DB_LAYER_STORAGE_SDO, 0, "PARCELS", "PARCELS", 2}, Case{0, 2, "F12", "F12", 2}}) {
    layer.eflags = c.eflags;
    const DB_GEOMETRY_COLUMN column = db_geometry_column_of(&layer, layer.table);
    EXPECT_EQ(column.storage_type, c.storage_type) << std::hex << c.eflags;
    EXPECT_EQ(column.feature_table, c.feature_table) << std::hex << c.eflags;
    EXPECT_EQ(column.geometry_table, c.geometry_table) << std::hex << c.eflags;
    EXPECT_EQ(column.coord_dimension, c.dimension);
  }
}

} // namespace
