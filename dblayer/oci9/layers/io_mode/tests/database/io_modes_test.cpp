// A layer's indexes dropped for a bulk load and built again after it, the
// load checked through its keys with the offending rows noted, the
// trigger switched off and on.
#include <gtest/gtest.h>

#include <string>

#include "core/layer_storage.h"
#include "dbtune/tests/database/dbtune_fixture.h"
#include "layers/ddl/business_table.h"
#include "layers/io_mode/io_modes.h"
#include "layers/io_mode/layer_indexes.h"
#include "layers/storage/layer_tables.h"
#include "layers/tests/database/layers_connection.h"
#include "vlm_dblayers.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kBinaryPoints = DB_LAYER_STORAGE_BINARY | 0x2;

class IoModesTest : public ::testing::Test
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
    for (const char *table : {"F7", "S7", "ROADS", "VLM_EXCEPTIONS"})
      c.sql(std::string("DROP TABLE ") + table);
    ASSERT_EQ(c.sql("CREATE TABLE roads (id INTEGER, shape INTEGER)"), 0);
    LayerRow row;
    row.layer_id = 7;
    row.owner = test_user();
    row.eflags = kBinaryPoints;
    add_layer(row);
    ASSERT_EQ(DB_layer_create_tables(c.get(), 7, "ROADS", 0, 0, 0, ""), 0) << c->error.err_msg1;
    ASSERT_EQ(DB_layer_get_info(c.get(), nullptr, 7, &layer), 0);
    ASSERT_EQ(DB_layer_alter_user_table(c.get(), layer, nullptr), 0) << c->error.err_msg1;
  }
  // Rows written as a bulk load writes them: features, then the values.
  void load(std::initializer_list<int32_t> fids, std::initializer_list<int32_t> values)
  {
    for (int32_t fid : fids)
      ASSERT_EQ(c.sql("INSERT INTO F7 (fid, numofpts, entity, eminx, eminy, emaxx, emaxy, area, "
                      "len) VALUES (" +
                      std::to_string(fid) + ", 1, 1, 0, 0, 1, 1, 0, 0)"),
                0);
    for (int32_t value : values)
      ASSERT_EQ(c.sql("INSERT INTO roads VALUES (" + std::to_string(value) + ", " +
                      std::to_string(value) + ")"),
                0)
          << c->error.err_msg1;
  }
  std::string query(const std::string &sql)
  {
    db_transaction_commit(c.get());
    return superuser("SET search_path = " + std::string(test_user()) + "; " + sql);
  }
  std::string indexes()
  {
    return query("SELECT coalesce(string_agg(indexname, ',' ORDER BY indexname), '-') FROM "
                 "pg_indexes WHERE tablename IN ('f7', 's7', 'roads') AND indexname NOT LIKE "
                 "'%rowid$'");
  }
  std::string trigger_state()
  {
    return query("SELECT tgenabled FROM pg_trigger WHERE tgname ILIKE 'spcol_del_cascade_7%' "
                 "AND NOT tgisinternal LIMIT 1");
  }

  LayersConnection c;
  VL_LAYERINFO *layer = nullptr;
};

TEST_F(IoModesTest, BulkLoadBetweenTheModesEndsWithTheIncrementalIndexes)
{
  const std::string incremental = indexes();
  ASSERT_EQ(DB_layer_set_load_only_mode(c.get(), layer, nullptr), 0) << c->error.err_msg1;
  EXPECT_EQ(indexes(), "-");
  EXPECT_EQ(trigger_state(), "D");
  // Again, with the indexes already gone.
  ASSERT_EQ(DB_layer_set_load_only_mode(c.get(), layer, nullptr), 0) << c->error.err_msg1;
  load({1, 2, 3}, {1, 3});
  ASSERT_EQ(db_layer_restore_normal_io(c.get(), layer, nullptr, false), 0) << c->error.err_msg1;
  ASSERT_EQ(DB_layer_enable_spix_indices(c.get(), 7), 0) << c->error.err_msg1;
  EXPECT_EQ(indexes(), incremental);
  EXPECT_EQ(trigger_state(), "O");
  // The keys served the check only: rows go as before.
  ASSERT_EQ(c.sql("DELETE FROM roads WHERE id = 1"), 0) << c->error.err_msg1;
  EXPECT_EQ(query("SELECT string_agg(fid::text, ',' ORDER BY fid) FROM f7"), "2,3");
  ASSERT_EQ(c.sql("TRUNCATE TABLE F7"), 0) << c->error.err_msg1;
}

TEST_F(IoModesTest, NormalModeWritesTheGridIndexRowsOfTheLoad)
{
  const std::string incremental = indexes();
  ASSERT_EQ(DB_layer_set_load_only_mode(c.get(), layer, nullptr), 0) << c->error.err_msg1;
  load({1, 2}, {1, 2});
  ASSERT_EQ(DB_layer_set_normal_io_mode(c.get(), layer, nullptr), 0) << c->error.err_msg1;
  EXPECT_EQ(indexes(), incremental);
  EXPECT_EQ(trigger_state(), "O");
  EXPECT_EQ(query("SELECT count(DISTINCT sp_fid) FROM s7"), "2");

  // Grid sizes the index cannot take: everything but the grid index.
  ASSERT_EQ(DB_layer_set_load_only_mode(c.get(), layer, nullptr), 0) << c->error.err_msg1;
  VL_LAYERINFO unbuildable = *layer;
  unbuildable.grid_sizes[0] = -3;
  unbuildable.grid_sizes[1] = 8;
  EXPECT_EQ(DB_layer_set_normal_io_mode(c.get(), &unbuildable, nullptr),
            DB_SPATIAL_INDEX_NOT_CREATED);
  EXPECT_EQ(query("SELECT count(*) FROM pg_indexes WHERE tablename = 's7' AND indexname NOT LIKE "
                  "'%rowid$'"),
            "0");
  EXPECT_EQ(trigger_state(), "O");
  ASSERT_EQ(c.sql("DELETE FROM roads"), 0);
  ASSERT_EQ(c.sql("DELETE FROM F7"), 0);
}

TEST_F(IoModesTest, BrokenKeysFailWithTheirRowsNoted)
{
  const struct {
    std::initializer_list<int32_t> fids;
    std::initializer_list<int32_t> values;
    const char *noted; // the rows of the exceptions table, by table
  } cases[] = {
      {{5, 5, 6}, {}, "F7:F7_PK,F7:F7_PK"},
      {{5}, {5, 9}, "ROADS:A7_FK1"},
  };
  for (const auto &k : cases) {
    ASSERT_EQ(DB_layer_set_load_only_mode(c.get(), layer, nullptr), 0) << c->error.err_msg1;
    ASSERT_EQ(c.sql("DROP TRIGGER SPCOL_DEL_CASCADE_7"), 0);
    load(k.fids, k.values);
    EXPECT_EQ(db_layer_restore_normal_io(c.get(), layer, nullptr, false), -51);
    EXPECT_NE(std::string(c->error.err_msg1).find("_"), std::string::npos) << c->error.err_msg1;
    // The row ids noted are those of the offending rows.
    EXPECT_EQ(query("SELECT string_agg(e.table_name || ':' || e.\"constraint\", ',') FROM "
                    "vlm_exceptions e WHERE e.row_id IN (SELECT rowid FROM f7 UNION ALL SELECT "
                    "rowid FROM roads)"),
              k.noted);
    ASSERT_EQ(c.sql("DELETE FROM roads"), 0);
    ASSERT_EQ(c.sql("DELETE FROM F7"), 0);
    ASSERT_EQ(DB_layer_create_user_trigger(c.get(), layer), 0);
  }
}

TEST_F(IoModesTest, NormalizedOracleSpatialLayersAreRefused)
{
  layer->eflags = static_cast<int32_t>(0x80000000u) | DB_LAYER_STORAGE_SDO | 0x2;
  EXPECT_EQ(DB_layer_set_load_only_mode(c.get(), layer, nullptr), DB_INVALID_EXTERNAL_LAYER_OPTION);
  EXPECT_EQ(DB_layer_set_normal_io_mode(c.get(), layer, nullptr),
            DB_INVALID_EXTERNAL_LAYER_OPTION);
  EXPECT_EQ(trigger_state(), "O");
}

TEST_F(IoModesTest, IndexBuildsNeedAKeywordWithRowsOfItsOwn)
{
  std::snprintf(layer->layer_config, sizeof layer->layer_config, "%s", "NO_SUCH_KW");
  EXPECT_EQ(DB_layer_enable_attr_indices(c.get(), layer), DB_INVALID_LAYER_KEYWORD);
}

} // namespace
} // namespace vlmdb::test
