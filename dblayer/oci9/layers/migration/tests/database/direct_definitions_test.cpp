// Layer definition rows written by plain statements: read back by the
// layer reader, the NULLs left, duplicates, renames, deletes and updates.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/layer_storage.h"
#include "layers/migration/direct_definitions.h"
#include "layers/tests/database/layers_connection.h"
#include "vlm_dblayers.h"

namespace vlmdb::test
{
namespace
{

class DirectDefinitions : public ::testing::Test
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
    std::snprintf(text, sizeof text, "UNKNOWN");
    coordref.text = text;
    coordref.xyUnits = 1000;
    coordref.zUnits = coordref.mUnits = 1;
    layer = named(7, "  ROADS ");
  }
  VL_LAYERINFO named(int32_t id, const char *table)
  {
    VL_LAYERINFO record{};
    record.layer_id = id;
    record.eflags = DB_LAYER_STORAGE_BINARY | 0x2 | 0x10;
    std::snprintf(record.owner, sizeof record.owner, "%s", test_user());
    std::snprintf(record.table, sizeof record.table, "%s", table);
    std::snprintf(record.spatial_column, sizeof record.spatial_column, "SHAPE");
    std::snprintf(record.description, sizeof record.description, "roads of the county");
    record.envelope = {1, 2, 3, 4};
    record.grid_sizes[0] = 100;
    record.minimum_id = 1;
    record.coordref = &coordref;
    return record;
  }
  std::string committed(const std::string &sql)
  {
    EXPECT_EQ(db_transaction_commit(c.get()), 0);
    return superuser(sql);
  }

  // The direct statements write the system tables as their owner does.
  LayersConnection c{"VLM", &admin_password()};
  LayersConnection reader;
  char text[32] = {};
  VL_COORDREF coordref{};
  VL_LAYERINFO layer{};
};

TEST_F(DirectDefinitions, InsertedRowsReadBackThroughTheLayerReader)
{
  ASSERT_EQ(DB_layers_def_insert(c.get(), &layer), 0) << c->error.err_msg1;
  VL_LAYERINFO *read = nullptr;
  ASSERT_EQ(DB_layer_get_info(reader.get(), nullptr, 7, &read), 0) << reader->error.err_msg1;
  EXPECT_STREQ(read->table, "ROADS");
  EXPECT_STREQ(read->description, "roads of the county");
  EXPECT_EQ(read->eflags, layer.eflags);
  EXPECT_EQ(read->envelope.maxy, 4);
  EXPECT_EQ(read->grid_sizes[0], 100);
  ASSERT_NE(read->coordref, nullptr);
  EXPECT_EQ(read->coordref->xyUnits, 1000);
  EXPECT_EQ(committed("SELECT coalesce(database_name, 'null') || '|' || "
                      "coalesce(stats_date::text, 'null') || '|' || coalesce(minz::text, 'null') "
                      "|| '|' || (cdate > 0) FROM vlm.layers"),
            "null|null|null|true");
  EXPECT_EQ(superuser("SELECT f_table_name || '|' || g_table_name || '|' || "
                      "coalesce(f_table_catalog, 'null') || '|' || coalesce(storage_type::text, "
                      "'null') FROM vlm.geometry_columns"),
            "ROADS|F7|null|null");
}

TEST_F(DirectDefinitions, DuplicatesAndRenames)
{
  ASSERT_EQ(DB_layers_def_insert(c.get(), &layer), 0) << c->error.err_msg1;
  EXPECT_EQ(DB_layers_def_insert(c.get(), &layer), DB_LAYER_EXISTS);
  const VL_LAYERINFO parcels = named(8, "PARCELS");
  ASSERT_EQ(DB_layers_def_insert(c.get(), &parcels), 0) << c->error.err_msg1;
  EXPECT_EQ(DB_layers_def_change_table_name(c.get(), 8, "ROADS"), DB_TABLE_EXISTS);
  ASSERT_EQ(DB_layers_def_change_table_name(c.get(), 8, "LOTS"), 0) << c->error.err_msg1;
  EXPECT_EQ(committed("SELECT string_agg(table_name, ',' ORDER BY layer_id) FROM vlm.layers"),
            "ROADS,LOTS");
  EXPECT_EQ(superuser("SELECT string_agg(f_table_name, ',' ORDER BY f_table_name) FROM "
                      "vlm.geometry_columns"),
            "LOTS,ROADS");
}

TEST_F(DirectDefinitions, DeletesAndUpdates)
{
  ASSERT_EQ(DB_layers_def_insert(c.get(), &layer), 0) << c->error.err_msg1;
  EXPECT_EQ(DB_layers_def_delete(c.get(), 9), -51);
  layer.grid_sizes[0] = 250;
  std::snprintf(text, sizeof text, "LOCAL");
  ASSERT_EQ(DB_layers_def_update(c.get(), &layer), 0) << c->error.err_msg1;
  EXPECT_EQ(committed("SELECT l.gsize1 || '|' || s.srtext FROM vlm.layers l JOIN "
                      "vlm.spatial_references s ON s.srid = l.srid"),
            "250|LOCAL");
  ASSERT_EQ(DB_layers_def_delete(c.get(), 7), 0) << c->error.err_msg1;
  EXPECT_EQ(committed("SELECT (SELECT count(*) FROM vlm.layers) + (SELECT count(*) FROM "
                      "vlm.geometry_columns)"),
            "0");
}

} // namespace
} // namespace vlmdb::test
