// A new layer's feature and grid index tables with their indexes and the
// business table's grants, the keyword's checks, the clean-up of a failed
// creation, an Oracle Spatial layer's metadata row, views and the
// annotation column.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/db_sda.h"
#include "core/layer_storage.h"
#include "dbtune/tests/database/dbtune_fixture.h"
#include "layers/sdo/sdo_metadata.h"
#include "layers/storage/layer_tables.h"
#include "layers/tests/database/layers_connection.h"

namespace vlmdb::test
{
namespace
{

class LayerTablesTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
    ensure_dbtune_table();
  }
  void SetUp() override
  {
    clear_layer_tables();
    add_spatial_reference(1);
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    for (const char *table : {"F8", "S8", "F7", "S7", "ROADS"})
      c.sql(std::string("DROP VIEW ") + table), c.sql(std::string("DROP TABLE ") + table);
    ASSERT_EQ(c.sql("CREATE TABLE roads (id INTEGER, shape INTEGER)"), 0);
    set_keyword("DEFAULTS", {{"F_STORAGE", "PCTFREE 5"}});
    set_keyword("ROADS_KW", {{"S_STORAGE", "PCTFREE 6"}});
  }
  void add(int32_t id, int32_t eflags, const std::string &table = "ROADS")
  {
    LayerRow row;
    row.layer_id = id;
    row.owner = test_user();
    row.table = table;
    row.eflags = eflags;
    add_layer(row);
  }
  // The connected user's tables, indexes or grants named like the pattern.
  std::string names(const std::string &view, const std::string &column, const std::string &like)
  {
    db_transaction_commit(c.get());
    return superuser("SELECT coalesce(string_agg(" + column + ", ',' ORDER BY " + column +
                     "), '-') FROM (SELECT DISTINCT lower(" + column + ") AS " + column + " FROM " +
                     view + " WHERE lower(" + column + ") LIKE '" + like +
                     "' AND lower(owner) = lower('" + test_user() + "')) t");
  }
  // The annotation columns of one of the user's tables.
  std::string anno_columns(const std::string &table)
  {
    db_transaction_commit(c.get());
    return superuser(
        "SELECT coalesce(string_agg(column_name::text, ','), '-') FROM "
        "information_schema.columns WHERE column_name LIKE 'anno%' AND table_name = '" +
        table + "' AND lower(table_schema) = lower('" + test_user() + "')");
  }
  std::string tables()
  {
    return names("oracompat.all_tables", "table_name", "_7");
  }
  std::string indexes()
  {
    return names("oracompat.all_indexes", "index_name", "_7%");
  }

  LayersConnection c;
};

TEST_F(LayerTablesTest, SizedTablesWithTheirIndexes)
{
  add(7, DB_LAYER_STORAGE_BINARY | 0x2);
  ASSERT_EQ(DB_layer_create_tables(c.get(), 7, "roads", 0, 1, 0, ""), 0) << c->error.err_msg1;
  EXPECT_EQ(tables(), "f7,s7");
  EXPECT_EQ(indexes(), "f7_area_ix2,f7_len_ix3,f7_uk1,s7_ix1,s7_ix2");
}

// A layer sized for as few as one feature takes no storage clause from its
// keyword, for either table: a clause that could not be used is not read.
TEST_F(LayerTablesTest, ALayerSizedForOneFeatureReadsNoKeywordStorage)
{
  add(7, DB_LAYER_STORAGE_BINARY | 0x2);
  set_keyword("ROADS_KW", {{"F_STORAGE", "PCTFREE 5; DROP TABLE roads"},
                           {"S_STORAGE", "PCTFREE 5; DROP TABLE roads"}});
  ASSERT_EQ(DB_layer_create_tables(c.get(), 7, "ROADS", 0, 1, 0, "ROADS_KW"), 0)
      << c->error.err_msg1;
  EXPECT_EQ(tables(), "f7,s7");
}

TEST_F(LayerTablesTest, KeywordClausesAndLoadOnlyLayers)
{
  add(7, DB_LAYER_STORAGE_BLOB | DB_LAYER_LOAD_ONLY | 0x2);
  ASSERT_EQ(DB_layer_create_tables(c.get(), 7, "ROADS", 0, 0, 0, "ROADS_KW"), 0)
      << c->error.err_msg1;
  EXPECT_EQ(tables(), "f7,s7");
  EXPECT_EQ(indexes(), "-");
}

TEST_F(LayerTablesTest, KeywordsThatCannotBeUsed)
{
  add(7, DB_LAYER_STORAGE_BINARY | 0x2);
  // Rows only through DEFAULTS.
  EXPECT_EQ(DB_layer_create_tables(c.get(), 7, "ROADS", 0, 0, 0, "NO_SUCH_KW"),
            DB_INVALID_LAYER_KEYWORD);
  // A clause that would end the statement.
  set_keyword("ROADS_KW", {{"F_INDEX_FID", "PCTFREE 5; DROP TABLE roads"}});
  EXPECT_EQ(DB_layer_create_tables(c.get(), 7, "ROADS", 0, 0, 0, "ROADS_KW"),
            DB_INVALID_LAYER_KEYWORD);
  EXPECT_EQ(tables(), "-");
  EXPECT_EQ(names("oracompat.all_tables", "table_name", "roads"), "roads");
}

TEST_F(LayerTablesTest, FailedGridTableLeavesNoFeatureTable)
{
  add(7, DB_LAYER_STORAGE_BINARY | 0x2);
  ASSERT_EQ(c.sql("CREATE TABLE s7 (x INTEGER)"), 0);
  EXPECT_EQ(DB_layer_create_tables(c.get(), 7, "ROADS", 0, 0, 0, ""), -51);
  EXPECT_EQ(c->error.ext_error, 955) << c->error.err_msg1;
  EXPECT_EQ(tables(), "s7");
}

TEST_F(LayerTablesTest, GrantsOfTheBusinessTableAreCopied)
{
  add(7, DB_LAYER_STORAGE_BINARY | 0x2);
  ASSERT_EQ(c.sql("GRANT SELECT, UPDATE ON roads TO PUBLIC"), 0) << c->error.err_msg1;
  ASSERT_EQ(DB_layer_create_tables(c.get(), 7, "ROADS", 0, 0, 0, ""), 0) << c->error.err_msg1;
  db_transaction_commit(c.get());
  // Both the feature table and the grid index table.
  for (const char *table : {"f7", "s7"}) {
    EXPECT_EQ(superuser("SELECT string_agg(lower(privilege), ',' ORDER BY privilege) FROM "
                        "oracompat.all_tab_privs WHERE lower(table_name) = '" +
                        std::string(table) + "' AND grantee = 'PUBLIC'"),
              "delete,insert,select,update")
        << table;
  }
}

TEST_F(LayerTablesTest, AutoRegisteredAndKindlessLayers)
{
  add(7, 0x2);
  EXPECT_EQ(DB_layer_create_tables(c.get(), 7, "ROADS", 0x20, 0, 0, ""), 0);
  EXPECT_EQ(DB_layer_create_tables(c.get(), 7, "ROADS", 0, 0, 0, ""), DB_LAYER_STORAGE_INVALID);
  EXPECT_EQ(tables(), "-");
}

TEST_F(LayerTablesTest, SdoLayerGetsItsMetadataRowOnly)
{
  c.sql("DROP TABLE parcels");
  ASSERT_EQ(c.sql("CREATE TABLE parcels (id INTEGER, shape MDSYS.SDO_GEOMETRY)"), 0);
  db_sqltype_delete_sdo_geom_metadata(c.get(), "", "PARCELS", "SHAPE", 0);
  add(7, DB_LAYER_STORAGE_SDO | 0x2, "PARCELS");
  ASSERT_EQ(DB_layer_create_tables(c.get(), 7, "PARCELS", 0, 0, 0, ""), 0) << c->error.err_msg1;
  EXPECT_EQ(tables(), "-");
  DB_SDO_METADATA metadata{};
  ASSERT_EQ(
      db_sqltype_select_sdo_geom_metadata(c.get(), test_user(), "PARCELS", "SHAPE", 0, &metadata),
      0);
  EXPECT_EQ(metadata.dimension_count, 2);
  // A second creation finds the row.
  EXPECT_EQ(DB_layer_create_tables(c.get(), 7, "PARCELS", 0, 0, 0, ""), 0);
}

TEST_F(LayerTablesTest, ViewsOverTheBaseLayersTables)
{
  add(7, DB_LAYER_STORAGE_BINARY | 0x2);
  ASSERT_EQ(DB_layer_create_tables(c.get(), 7, "ROADS", 0, 0, 0, ""), 0) << c->error.err_msg1;
  add(8, DB_LAYER_STORAGE_BINARY | DB_LAYER_VIEW | 0x2, "ROADS_VIEW");
  ASSERT_EQ(DB_layer_create_views(c.get(), 8, "ROADS", DB_LAYER_STORAGE_BINARY, 7), 0)
      << c->error.err_msg1;
  EXPECT_EQ(names("oracompat.all_views", "view_name", "_8"), "f8,s8");
  EXPECT_EQ(DB_layer_create_views(c.get(), 9, "ROADS", DB_LAYER_STORAGE_SDO, 7), 0);
}

TEST_F(LayerTablesTest, AnnotationColumn)
{
  add(7, DB_LAYER_STORAGE_BINARY | 0x2);
  ASSERT_EQ(DB_layer_create_tables(c.get(), 7, "ROADS", 0, 0, 0, ""), 0) << c->error.err_msg1;

  EXPECT_EQ(DB_layer_add_anno_column(c.get(), 7), 0) << c->error.err_msg1;
  EXPECT_EQ(DB_layer_add_anno_column(c.get(), 7), 0) << c->error.err_msg1;
  EXPECT_EQ(DB_layer_add_anno_column(c.get(), 99), -37);
  EXPECT_EQ(anno_columns("f7"), "anno_text");

  // Dropped, twice, and added again.
  EXPECT_EQ(DB_layer_delete_anno_column(c.get(), 7), 0) << c->error.err_msg1;
  EXPECT_EQ(anno_columns("f7"), "-");
  EXPECT_EQ(DB_layer_delete_anno_column(c.get(), 7), 0) << c->error.err_msg1;
  EXPECT_EQ(DB_layer_delete_anno_column(c.get(), 99), -37);
  EXPECT_EQ(DB_layer_add_anno_column(c.get(), 7), 0) << c->error.err_msg1;
  EXPECT_EQ(anno_columns("f7"), "anno_text");
}

} // namespace
} // namespace vlmdb::test
