// Rows of an older-format layers table copied into LAYERS: flags in the
// current layout, minimum id 1, envelopes from stored shapes, spatial
// references found or added, and the old table's name checked.
#include <gtest/gtest.h>

#include <string>

#include "layers/tests/database/layers_connection.h"
#include "versions/upgrade/layers_table_migration.h"
#include "vlm_dblayers.h"

namespace vlmdb::test
{
namespace
{

TEST(LayerFlagMigration, OldBitsTakeTheirNewPlaces)
{
  struct Case {
    uint32_t old_flags;
    uint32_t expected;
  };
  const Case cases[] = {
      {0x800000 | 0x2, 0x80000000 | 0x2},          // normalized, not binary
      {0x4 | 0x40000, 0x01000000 | 0x4 | 0x40000}, // binary added
      {0x02000000 | 0x10, 0x08000000 | 0x10},      // SDO_GEOMETRY, not binary as well
      {0x800000 | 0x02000000, 0x80000000 | 0x08000000},
      {0x100000, 0x01100000}, // other bits carried over
  };
  for (const Case &c : cases)
    EXPECT_EQ(db_migrate_layer_flags(c.old_flags), c.expected) << std::hex << c.old_flags;
}

class LayersTableMigration : public ::testing::Test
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
    for (const char *table : {"LAYERS_OLD", "F8"})
      c.sql(std::string("DROP TABLE ") + table);
    ASSERT_EQ(c.sql("CREATE TABLE layers_old (layer_id INTEGER, description VARCHAR2(64), "
                    "gsize FLOAT(64), gsize2 FLOAT(64), gsize3 FLOAT(64), minx FLOAT(64), "
                    "miny FLOAT(64), maxx FLOAT(64), maxy FLOAT(64), minz FLOAT(64), "
                    "minm FLOAT(64), maxz FLOAT(64), maxm FLOAT(64), eflags INTEGER, "
                    "table_name VARCHAR2(160), owner VARCHAR2(32), spatial_column VARCHAR2(32), "
                    "cdate INTEGER, layer_config VARCHAR2(32), optimal_array_size INTEGER, "
                    "stats_date INTEGER, minimum_id INTEGER, falsex FLOAT(64), falsey FLOAT(64), "
                    "xyunits FLOAT(64), falsez FLOAT(64), zunits FLOAT(64), falsem FLOAT(64), "
                    "munits FLOAT(64), coord_ref_system VARCHAR2(1024))"),
              0);
  }
  // An old row with envelope 0,0,100,100 and the given flags, minimum id
  // and coordinate system text.
  void add_old(int32_t id, int32_t eflags, const std::string &text, double xyunits = 1000,
               const std::string &description = "NULL")
  {
    const std::string i = std::to_string(id);
    ASSERT_EQ(c.sql("INSERT INTO layers_old VALUES (" + i + ", " + description +
                    ", 50, 0, 0, 0, 0, 100, 100, NULL, NULL, NULL, NULL, " +
                    std::to_string(eflags) + ", 'T" + i +
                    "', 'VLM', 'SHAPE', 1000, NULL, NULL, "
                    "NULL, 7, 0, 0, " +
                    std::to_string(xyunits) + ", 0, 1, 0, 1, '" + text + "')"),
              0);
  }
  std::string layers()
  {
    return superuser("SELECT string_agg(layer_id || ':' || eflags || ':' || minimum_id || ':' || "
                     "minx || ',' || miny || ',' || maxx || ',' || maxy || ':' || srid || ':' || "
                     "coalesce(description, '-'), ' ' ORDER BY layer_id) FROM vlm.layers");
  }

  LayersConnection c{"VLM", &admin_password()};
};

TEST_F(LayersTableMigration, EveryRowWrittenInTheCurrentLayout)
{
  add_old(7, 0x800000 | 0x2, "LOCAL", 1000, "'roads'");
  add_old(8, 0x4, "LOCAL");
  add_old(9, 0x02000000 | 0x10, "LOCAL", 500);
  // Layer 8 has stored shapes: its envelope comes from them.
  ASSERT_EQ(c.sql("CREATE TABLE f8 (fid INTEGER, numofpts INTEGER, entity SMALLINT, eminx "
                  "FLOAT(64), eminy FLOAT(64), emaxx FLOAT(64), emaxy FLOAT(64), eminz FLOAT(64), "
                  "emaxz FLOAT(64), min_measure FLOAT(64), max_measure FLOAT(64), area FLOAT(64), "
                  "len FLOAT(64), points LONG RAW)"),
            0);
  ASSERT_EQ(c.sql("INSERT INTO f8 (fid, numofpts, entity, eminx, eminy, emaxx, emaxy, area, len) "
                  "VALUES (1, 2, 4, 10, 20, 30, 40, 0, 1)"),
            0);
  ASSERT_EQ(DB_layers_table_migrate(c.get(), "LAYERS_OLD"), 0) << c->error.err_msg1;
  // Equal origins, units and text share a reference; other units get their own.
  EXPECT_EQ(layers(), "7:-2147483646:1:0,0,100,100:1:roads "
                      "8:16777220:1:10,20,30,40:1:- "
                      "9:134217744:1:0,0,100,100:2:-");
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.layers_old"), "3");
  EXPECT_EQ(superuser("SELECT string_agg(f_table_name, ',' ORDER BY f_table_name) FROM "
                      "vlm.geometry_columns"),
            "T7,T8,T9");
}

TEST_F(LayersTableMigration, EmptyTableAndRowsBeforeAFailure)
{
  ASSERT_EQ(DB_layers_table_migrate(c.get(), "VLM.LAYERS_OLD"), 0) << c->error.err_msg1;
  EXPECT_EQ(layers(), "");
  add_old(7, 0x4, "LOCAL");
  add_old(7, 0x8, "LOCAL"); // the same layer again: its insert fails
  EXPECT_EQ(DB_layers_table_migrate(c.get(), "LAYERS_OLD"), -51);
  EXPECT_EQ(layers(), "7:16777220:1:0,0,100,100:1:-");
}

TEST_F(LayersTableMigration, OldTableNameIsAnIdentifier)
{
  for (const char *name :
       {"LAYERS_OLD WHERE 1=0", "LAYERS_OLD;DROP TABLE X", "A.B.C", "VLM.", "\"LAYERS_OLD\"", ""}) {
    EXPECT_EQ(DB_layers_table_migrate(c.get(), name), -322) << name;
  }
  EXPECT_EQ(layers(), "");
}

} // namespace
} // namespace vlmdb::test
