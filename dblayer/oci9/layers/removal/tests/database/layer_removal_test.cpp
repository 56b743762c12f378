// A layer's tables dropped and emptied under locks taken without waiting,
// its spatial column set to NULL in batches, shapes removed by kind, its
// highest feature id.
#include <gtest/gtest.h>

#include <string>

#include "core/layer_storage.h"
#include "layers/ddl/business_table.h"
#include "layers/removal/layer_removal.h"
#include "layers/storage/layer_tables.h"
#include "layers/tests/database/layers_connection.h"
#include "vlm_dblayers.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kBinaryPoints = DB_LAYER_STORAGE_BINARY | 0x2 | 0x4 | 0x40000;

class LayerRemovalTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    recreate_catalog_tables();
  }
  void SetUp() override
  {
    clear_layer_tables();
    add_spatial_reference(1);
    ASSERT_EQ(c.status, 0) << c->error.err_msg1;
    for (const char *table : {"F7", "S7", "F8", "S8", "ROADS"})
      c.sql(std::string("DROP VIEW ") + table), c.sql(std::string("DROP TABLE ") + table);
    ASSERT_EQ(c.sql("CREATE TABLE roads (id INTEGER, shape INTEGER)"), 0);
  }
  // Layer 7 on ROADS with its tables, spatial column, index and trigger.
  void make_layer(int32_t eflags = kBinaryPoints)
  {
    LayerRow row;
    row.layer_id = 7;
    row.owner = test_user();
    row.eflags = eflags;
    add_layer(row);
    ASSERT_EQ(DB_layer_create_tables(c.get(), 7, "ROADS", 0, 0, 0, ""), 0) << c->error.err_msg1;
    VL_LAYERINFO *layer = nullptr;
    ASSERT_EQ(DB_layer_get_info(c.get(), nullptr, 7, &layer), 0);
    ASSERT_EQ(DB_layer_alter_user_table(c.get(), layer, nullptr), 0) << c->error.err_msg1;
  }
  // A feature of that id and entity, its grid row and its business row.
  void add_feature(int32_t fid, int32_t entity)
  {
    const std::string id = std::to_string(fid);
    ASSERT_EQ(c.sql("INSERT INTO F7 (fid, numofpts, entity, eminx, eminy, emaxx, emaxy, area, "
                    "len) VALUES (" +
                    id + ", 1, " + std::to_string(entity) + ", 0, 0, 1, 1, 0, 0)"),
              0);
    ASSERT_EQ(c.sql("INSERT INTO S7 VALUES (" + id + ", 0, 0, 0, 0, 1, 1)"), 0);
    ASSERT_EQ(c.sql("INSERT INTO roads VALUES (" + id + ", " + id + ")"), 0)
        << c->error.err_msg1;
  }
  std::string query(const std::string &sql)
  {
    db_transaction_commit(c.get());
    return superuser("SET search_path = " + std::string(test_user()) + "; " + sql);
  }
  std::string tables()
  {
    return query("SELECT coalesce(string_agg(tablename, ',' ORDER BY tablename), '-') FROM "
                 "pg_tables WHERE tablename IN ('f7', 's7')");
  }
  std::string trigger_state()
  {
    return query("SELECT tgenabled FROM pg_trigger WHERE tgname ILIKE 'spcol_del_cascade_7%' "
                 "AND NOT tgisinternal LIMIT 1");
  }

  LayersConnection c;
};

TEST_F(LayerRemovalTest, TablesLockedByAnotherSessionAreRefusedAtOnce)
{
  make_layer();
  LayersConnection other;
  ASSERT_EQ(other.status, 0);
  for (const char *table : {"F7", "ROADS"}) {
    ASSERT_EQ(db_execute_ddlsql(other.get(), (std::string("LOCK TABLE ") + table +
                                              " IN ROW SHARE MODE")
                                                 .c_str(),
                                0, DB_EXEC_DEFAULT),
              0);
    EXPECT_EQ(DB_layer_drop_tables(c.get(), 7), DB_LAYER_IN_USE) << table;
    EXPECT_EQ(DB_layer_truncate(c.get(), 7, nullptr), DB_LAYER_IN_USE) << table;
    db_transaction_rollback(other.get());
  }
  EXPECT_EQ(tables(), "f7,s7");
}

TEST_F(LayerRemovalTest, DropsWholeAndHalfCreatedLayers)
{
  make_layer();
  add_feature(1, 1);
  ASSERT_EQ(DB_layer_drop_tables(c.get(), 7), 0) << c->error.err_msg1;
  EXPECT_EQ(tables(), "-");
  // The layer's row stays; its tables are made again, the feature table
  // lost before the removal.
  ASSERT_EQ(DB_layer_create_tables(c.get(), 7, "ROADS", 0, 0, 0, ""), 0) << c->error.err_msg1;
  ASSERT_EQ(c.sql("DROP TABLE F7"), 0);
  EXPECT_EQ(DB_layer_drop_tables(c.get(), 7), 0) << c->error.err_msg1;
  EXPECT_EQ(tables(), "-");
}

TEST_F(LayerRemovalTest, ViewsDropWhenOnlyOneIsLeft)
{
  make_layer();
  LayerRow view;
  view.layer_id = 8;
  view.owner = test_user();
  view.table = "ROADS_V";
  view.eflags = kBinaryPoints | DB_LAYER_VIEW;
  add_layer(view);
  ASSERT_EQ(DB_layer_create_views(c.get(), 8, "ROADS", view.eflags, 7), 0) << c->error.err_msg1;
  ASSERT_EQ(c.sql("DROP VIEW F8"), 0);
  EXPECT_EQ(DB_layer_drop_views(c.get(), 8, nullptr, view.eflags), 0) << c->error.err_msg1;
  EXPECT_EQ(query("SELECT count(*) FROM pg_views WHERE viewname IN ('f8', 's8')"), "0");
}

TEST_F(LayerRemovalTest, TruncationEmptiesTablesAndNullsEveryBatch)
{
  make_layer();
  // Keys on both sides of the first and second batch ends.
  for (int32_t fid : {1, 10000, 10001, 25000})
    add_feature(fid, 1);
  ASSERT_EQ(c.sql("INSERT INTO roads VALUES (0, NULL)"), 0);
  ASSERT_EQ(DB_layer_truncate(c.get(), 7, nullptr), 0) << c->error.err_msg1;
  EXPECT_EQ(query("SELECT (SELECT count(*) FROM f7) || '/' || (SELECT count(*) FROM s7) || '/' "
                  "|| (SELECT count(*) FROM roads WHERE shape IS NOT NULL) || '/' || "
                  "(SELECT count(*) FROM roads)"),
            "0/0/0/5");
  EXPECT_EQ(trigger_state(), "O");
}

TEST_F(LayerRemovalTest, TruncationOfALoadOnlyLayerLeavesTheTriggerDisabled)
{
  make_layer(kBinaryPoints | DB_LAYER_LOAD_ONLY);
  ASSERT_EQ(DB_layer_truncate(c.get(), 7, nullptr), 0) << c->error.err_msg1;
  EXPECT_EQ(trigger_state(), "D");
}

TEST_F(LayerRemovalTest, NullingBlockBatchesAndChecksItsCondition)
{
  make_layer();
  VL_LAYERINFO *layer = nullptr;
  ASSERT_EQ(DB_layer_get_info(c.get(), nullptr, 7, &layer), 0);
  const std::string block = db_null_spatial_column_block(layer, nullptr, "id > 5");
  EXPECT_NE(block.find("commit_interval PLS_INTEGER := 10000; "), std::string::npos) << block;
  EXPECT_NE(block.find("WHERE (id > 5) AND SHAPE > start_spatial_value  "), std::string::npos)
      << block;
  for (int32_t fid : {3, 10000, 10001})
    add_feature(fid, 1);
  ASSERT_EQ(DB_layer_null_spatial_column(c.get(), layer, nullptr, "id > 5"), 0)
      << c->error.err_msg1;
  EXPECT_EQ(query("SELECT string_agg(id || ':' || coalesce(shape::text, '-'), ',' ORDER BY id) "
                  "FROM roads"),
            "3:3,10000:-,10001:-");
  // The trigger removed the features whose values went.
  EXPECT_EQ(query("SELECT string_agg(fid::text, ',') FROM f7"), "3");
  EXPECT_EQ(DB_layer_null_spatial_column(c.get(), layer, nullptr, "1 = 1; DROP TABLE roads"),
            -42);
  EXPECT_EQ(DB_layer_null_spatial_column(c.get(), layer, nullptr, "1 = 1) OR (1 = 1"), -42);
}

TEST(LayerRemovalConditions, EntityConditionsOfMasks)
{
  const struct {
    int32_t mask;
    const char *condition;
  } cases[] = {
      {0x40000, "entity > 256"},
      {0x2 | 0x40000, "entity > 256 OR entity = 1 OR entity = 257"},
      {0x1 | 0x10, "entity = 8 OR entity = 264 OR entity = 0 OR entity = 256"},
      {0x4 | 0x8, "entity = 4 OR entity = 260 OR entity = 2 OR entity = 258"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(db_entity_condition(c.mask), c.condition) << c.mask;
}

TEST_F(LayerRemovalTest, ShapesOfChosenKindsAreRemoved)
{
  make_layer();
  add_feature(1, 1);
  add_feature(2, 2);
  add_feature(3, 257);
  ASSERT_EQ(DB_layer_delete_feat_by_entity(c.get(), 7, 0x2), 0) << c->error.err_msg1;
  EXPECT_EQ(query("SELECT string_agg(id || ':' || coalesce(shape::text, '-'), ',' ORDER BY id) "
                  "FROM roads"),
            "1:-,2:2,3:-");
  EXPECT_EQ(query("SELECT string_agg(fid::text, ',') FROM f7"), "2");
  EXPECT_EQ(DB_layer_delete_feat_by_entity(c.get(), 7, 0), 0);
}

TEST_F(LayerRemovalTest, HighestFeatureId)
{
  make_layer();
  int32_t fid = -1;
  ASSERT_EQ(DB_layer_get_max_fid(c.get(), 7, &fid), 0) << c->error.err_msg1;
  EXPECT_EQ(fid, 0);
  add_feature(25000, 1);
  add_feature(3, 1);
  ASSERT_EQ(DB_layer_get_max_fid(c.get(), 7, &fid), 0);
  EXPECT_EQ(fid, 25000);
}

} // namespace
} // namespace vlmdb::test
