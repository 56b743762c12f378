// Oracle Spatial columns that are not layers yet: which are offered, the
// layer records they give, and their registration.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/layer_storage.h"
#include "layers/autoreg/spatial_table_candidates.h"
#include "layers/autoreg/spatial_table_registration.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/tests/database/layers_connection.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kSlots = 12;

class SpatialTableRegistration : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
  }
  void SetUp() override
  {
    clear_layer_tables();
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    for (const char *table : kTables)
      drop(table);
  }
  void TearDown() override
  {
    for (const char *table : kTables)
      drop(table);
  }
  void drop(const std::string &table)
  {
    c.sql("DROP TABLE " + table);
    db_sqltype_delete_sdo_geom_metadata(c.get(), "", table.c_str(), "SHAPE", 0);
    db_transaction_commit(c.get());
  }
  // A table with a SHAPE column, its rows' geometries and a metadata row
  // of the dimension names given (bounds 0..1000, tolerance 0.0005).
  void spatial_table(const std::string &table, std::vector<std::string> rows,
                     std::vector<const char *> dimensions = {"X", "Y"},
                     const std::string &more_columns = "")
  {
    ASSERT_EQ(c.sql("CREATE TABLE " + table + " (" + more_columns + "id INTEGER, shape " +
                    "MDSYS.SDO_GEOMETRY)"),
              0)
        << c->error.err_msg1;
    int32_t id = 0;
    for (const std::string &geometry : rows) {
      const std::string values = more_columns.empty() ? "" : "1,1,1,1,1,1,1,1,1,1,1,1,1,NULL,";
      ASSERT_EQ(c.sql("INSERT INTO " + table + " VALUES (" + values + std::to_string(++id) +
                      ", " + geometry + ")"),
                0)
          << c->error.err_msg1;
    }
    DB_SDO_METADATA metadata{};
    std::snprintf(metadata.table_name, sizeof metadata.table_name, "%s", table.c_str());
    std::snprintf(metadata.column_name, sizeof metadata.column_name, "SHAPE");
    metadata.dimension_count = static_cast<int32_t>(dimensions.size());
    for (int32_t i = 0; i < metadata.dimension_count; ++i) {
      std::snprintf(metadata.dimensions[i].name, DB_SDO_DIMENSION_NAME_SIZE, "%s", dimensions[i]);
      metadata.dimensions[i].upper_bound = 1000;
      metadata.dimensions[i].tolerance = 0.0005;
    }
    ASSERT_EQ(db_sqltype_insert_sdo_geom_metadata(c.get(), &metadata, 0), 0) << c->error.err_msg1;
    ASSERT_EQ(db_transaction_commit(c.get()), 0);
  }
  // Discovery of up to `wanted` records, by table name.
  std::map<std::string, VL_LAYERINFO> discover(int32_t wanted, int32_t *filled)
  {
    *filled = wanted;
    EXPECT_EQ(DB_layer_discover_spatial_tables(c.get(), layers, coordrefs, texts, filled), 0);
    std::map<std::string, VL_LAYERINFO> out;
    for (int32_t i = 0; i < *filled; ++i)
      out[layers[i].table] = layers[i];
    return out;
  }

  static constexpr const char *kTables[] = {"AR_LINES", "AR_EMPTY", "AR_MEASURED", "AR_ZM",
                                            "AR_ELEVATED", "AR_AREAS", "F12", "F13"};
  static constexpr const char *kLine =
      "MDSYS.SDO_GEOMETRY(2002, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 2, 1), "
      "MDSYS.SDO_ORDINATE_ARRAY(1, 1, 5, 5))";
  LayersConnection c;
  VL_LAYERINFO layers[kSlots + 1] = {};
  VL_COORDREF coordrefs[kSlots + 1] = {};
  char texts[(kSlots + 1) * DB_AUTOREG_TEXT_SIZE] = {};
};

TEST_F(SpatialTableRegistration, FlagsOfTheFirstGtype)
{
  constexpr int32_t kBase = DB_LAYER_STORAGE_SDO | DB_LAYER_CAD | 0x20;
  struct Case {
    int32_t gtype;
    bool measured;
    int32_t flags;
  };
  for (const Case &k : {Case{2001, false, kBase | 0x2}, Case{2002, false, kBase | 0x4 | 0x40000},
                        Case{2003, false, kBase | 0x10 | 0x40000},
                        Case{2005, false, kBase | 0x2 | 0x40000},
                        Case{3002, false, kBase | 0x4 | 0x40000 | DB_LAYER_3D},
                        Case{3302, true, kBase | 0x4 | 0x40000 | DB_LAYER_MEASURED},
                        Case{4407, false, kBase | 0x10 | 0x40000 | DB_LAYER_3D | DB_LAYER_MEASURED},
                        Case{2004, false, kBase | 0x40000}}) {
    EXPECT_EQ(db_autoreg_flags_of_gtype(k.gtype, k.measured), k.flags) << k.gtype;
  }
}

TEST_F(SpatialTableRegistration, DiscoveryOffersUsableColumnsOnly)
{
  spatial_table("AR_LINES", {kLine});
  spatial_table("AR_EMPTY", {});
  spatial_table("AR_MEASURED",
                {"MDSYS.SDO_GEOMETRY(3302, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 2, 1), "
                 "MDSYS.SDO_ORDINATE_ARRAY(1, 1, 0, 5, 5, 9))"},
                {"X", "Y", "Z"});
  spatial_table("AR_ZM",
                {"MDSYS.SDO_GEOMETRY(3002, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 2, 1), "
                 "MDSYS.SDO_ORDINATE_ARRAY(1, 1, 0, 5, 5, 9))"},
                {"X", "Y", "M"});
  spatial_table("AR_ELEVATED",
                {"MDSYS.SDO_GEOMETRY(3002, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 2, 1), "
                 "MDSYS.SDO_ORDINATE_ARRAY(1, 1, 0, 5, 5, 9))"},
                {"X", "Y", "m"});
  spatial_table("AR_AREAS",
                {"MDSYS.SDO_GEOMETRY(2003, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1, 1003, 3), "
                 "MDSYS.SDO_ORDINATE_ARRAY(1, 1, 5, 5))",
                 "MDSYS.SDO_GEOMETRY(2001, NULL, MDSYS.SDO_POINT_TYPE(1, 1, NULL), NULL, NULL)"});
  spatial_table("F12", {kLine}, {"X", "Y"},
                "fid INTEGER, numofpts INTEGER, entity INTEGER, eminx FLOAT, eminy FLOAT, "
                "emaxx FLOAT, emaxy FLOAT, eminz FLOAT, emaxz FLOAT, min_measure FLOAT, "
                "max_measure FLOAT, area FLOAT, len FLOAT, points BLOB, ");
  spatial_table("F13", {kLine});

  int32_t filled = 0;
  std::map<std::string, VL_LAYERINFO> found = discover(kSlots, &filled);
  EXPECT_EQ(filled, 6);
  EXPECT_EQ(found.count("AR_EMPTY"), 0u);
  EXPECT_EQ(found.count("F12"), 0u);
  EXPECT_EQ(found.count("F13"), 1u);
  EXPECT_NE(c.log.text().find("(AUTOREG) Attempt to auto-register"), std::string::npos);

  const VL_LAYERINFO &lines = found["AR_LINES"];
  EXPECT_STREQ(lines.description, "Oracle Spatial 2D AR_LINES");
  EXPECT_STREQ(lines.layer_config, "DEFAULTS");
  EXPECT_STREQ(lines.coordref->text, "UNKNOWN");
  EXPECT_EQ(lines.envelope.maxx, 1000);
  EXPECT_EQ(lines.coordref->xyUnits, 357910);
  EXPECT_EQ(lines.zm_extent.minz, VL_EMPTY_EXTENT);
  EXPECT_EQ(found["AR_MEASURED"].eflags & (DB_LAYER_3D | DB_LAYER_MEASURED), DB_LAYER_MEASURED);
  EXPECT_STREQ(found["AR_MEASURED"].description, "Oracle Spatial 2D with Measures");
  EXPECT_EQ(found["AR_ZM"].eflags & (DB_LAYER_3D | DB_LAYER_MEASURED), DB_LAYER_MEASURED);
  EXPECT_EQ(found["AR_ELEVATED"].eflags & (DB_LAYER_3D | DB_LAYER_MEASURED), DB_LAYER_3D);
  EXPECT_STREQ(found["AR_ELEVATED"].description, "Oracle Spatial 2D with Elevation");
  EXPECT_EQ(found["AR_AREAS"].eflags & (0x2 | 0x10 | 0x40000), 0x10 | 0x40000);
  // Each record is wired to its own reference and text, the next one too.
  EXPECT_EQ(layers[filled].coordref, &coordrefs[filled]);
  EXPECT_EQ(coordrefs[filled].text, texts + filled * DB_AUTOREG_TEXT_SIZE);

  discover(2, &filled);
  EXPECT_LE(filled, 2);
}

TEST_F(SpatialTableRegistration, RegisteredColumnIsALayerWithItsTable)
{
  spatial_table("AR_LINES", {kLine});
  int32_t filled = 0;
  std::map<std::string, VL_LAYERINFO> found = discover(kSlots, &filled);
  ASSERT_EQ(found.count("AR_LINES"), 1u);
  VL_LAYERINFO layer = found["AR_LINES"];
  layer.layer_id = 31;
  std::snprintf(layer.table, sizeof layer.table, " AR_LINES ");
  VL_REGINFO registration{};
  registration.reg_id = 41;
  ASSERT_EQ(DB_layer_register_spatial_table(c.get(), &layer, registration), 0)
      << c->error.err_msg1 << c->error.err_msg2;
  ASSERT_EQ(db_transaction_commit(c.get()), 0);
  EXPECT_EQ(superuser("SELECT table_name || '|' || eflags || '|' || (srid > 0) FROM vlm.layers "
                      "WHERE layer_id = 31"),
            "AR_LINES|" + std::to_string(layer.eflags) + "|true");
  EXPECT_EQ(superuser("SELECT f_table_name || '|' || geometry_type FROM vlm.geometry_columns"),
            "AR_LINES|9");
  EXPECT_EQ(superuser("SELECT table_name || '|' || object_flags || '|' || registration_id FROM "
                      "vlm.table_registry"),
            "AR_LINES|4|41");

  int32_t again = 0;
  EXPECT_EQ(discover(kSlots, &again).count("AR_LINES"), 0u);
}

// The check of an Oracle srid against the coordinate system catalogue
// needs the layer's coordinate reference: without one the layer stays
// unmarked and the call succeeds.
TEST_F(SpatialTableRegistration, GeodeticMarkNeedsTheSridCheck)
{
  spatial_table("AR_LINES", {kLine});
  ASSERT_EQ(c.sql("UPDATE user_sdo_geom_metadata SET srid = 4326 WHERE table_name = 'AR_LINES'"),
            0)
      << c->error.err_msg1;
  VL_LAYERINFO layer{};
  std::snprintf(layer.owner, sizeof layer.owner, "%s", test_user());
  std::snprintf(layer.table, sizeof layer.table, "AR_LINES");
  std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
  EXPECT_EQ(db_flag_autoreg_geodetic(c.get(), &layer), 0);
  EXPECT_EQ(layer.layer_mask, 0);
  EXPECT_NE(c.log.text().find("db_flag_autoreg_geodetic::Error validating SQL type Spatial "
                              "Reference (-65)"),
            std::string::npos);
}

TEST_F(SpatialTableRegistration, BlankTableNameIsRefused)
{
  VL_LAYERINFO layer{};
  std::snprintf(layer.table, sizeof layer.table, "   ");
  EXPECT_EQ(DB_layer_register_spatial_table(c.get(), &layer, VL_REGINFO{}), -86);
}

} // namespace
} // namespace vlmdb::test
