// Layer alteration, the change stamp, the layer list, extents and index
// statistics on the live cluster: a layer of ROADS written by the
// definition writers and registered, altered as a client asks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/db_sda.h"
#include "core/layer_storage.h"
#include "layers/ddl/business_table.h"
#include "layers/storage/layer_tables.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/layers.h"
#include "schema/log_files.h"
#include "schema/registering.h"
#include "schema/tests/database/system_schema.h"
#include "schema/tests/database/worker_instance.h"
#include "vlm_dblayers.h"
#include "vlm_dbspatial_index.h"
#include "vlm_dbtrans.h"

namespace vlmdb::test::layer_alteration_test
{
namespace
{

constexpr int32_t kLayer = 7;
constexpr int32_t kCad = 0x400000;

struct LayerAlteration : ::testing::Test {
  static void SetUpTestSuite()
  {
    run_system_setup();
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.geometry_columns");
    superuser("DELETE FROM vlm.layers");
    superuser("DELETE FROM vlm.table_registry");
    worker.open(conn, "alteration");
    db_execute_ddlsql(conn.dbms, "DROP TABLE roads", 0, DB_EXEC_RESET);
    db_execute_ddlsql(conn.dbms, "DROP TABLE lanes", 0, DB_EXEC_RESET);
    db_execute_ddlsql(conn.dbms, "DROP TABLE f7", 0, DB_EXEC_RESET);
    db_execute_ddlsql(conn.dbms, "DROP TABLE s7", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(conn.dbms, "CREATE TABLE roads (shape INTEGER)", 0, DB_EXEC_RESET),
              0);
    ASSERT_EQ(db_execute_ddlsql(conn.dbms, "CREATE TABLE lanes (shape INTEGER)", 0, DB_EXEC_RESET),
              0);
    std::snprintf(text, sizeof text, "UNKNOWN");
    coordref.text = text;
    coordref.xyUnits = 1000;
    coordref.zUnits = coordref.mUnits = 1;
    add(layer, kLayer, "ROADS");
  }
  void TearDown() override
  {
    WorkerInstance::close(conn);
  }
  // Writes and registers a binary point and area layer with CAD data.
  void add(VL_LAYERINFO &record, int32_t id, const char *table, int32_t more_flags = 0)
  {
    record = VL_LAYERINFO{};
    std::memcpy(record.tag, "LaY", 4);
    record.layer_id = id;
    record.eflags = DB_LAYER_STORAGE_BINARY | 0x2 | 0x10 | kCad | more_flags;
    std::snprintf(record.owner, sizeof record.owner, "%s", test_user());
    std::snprintf(record.table, sizeof record.table, "%s", table);
    std::snprintf(record.spatial_column, sizeof record.spatial_column, "SHAPE");
    std::snprintf(record.description, sizeof record.description, "roads");
    record.envelope = {1, 2, 3, 4};
    record.grid_sizes[0] = 100;
    record.minimum_id = 1;
    std::snprintf(record.layer_config, sizeof record.layer_config, "DEFAULTS");
    record.zm_extent = {9.999e35, 9.999e35, -9.999e35, -9.999e35};
    record.coordref = &coordref;
    ASSERT_EQ(Hub_Layer_Insert_Def(&conn, &record), 0) << conn.error.err_msg1;
    ASSERT_EQ(register_layer_creation(conn.registry, &record), 0) << conn.error.err_msg1;
    ASSERT_EQ(DB_trans_updt_commit(conn.dbms), 0);
  }
  // The layer's feature and grid index tables, its trigger and indexes, a
  // point and an area feature, each named by a row of ROADS.
  void with_tables()
  {
    ASSERT_EQ(DB_layer_create_tables(conn.dbms, kLayer, "ROADS", layer.eflags, 0, 0, "DEFAULTS"), 0)
        << conn.error.err_msg1;
    VL_LAYERINFO *cached = nullptr;
    ASSERT_EQ(DB_layer_get_info(conn.dbms, nullptr, kLayer, &cached), 0);
    ASSERT_EQ(DB_layer_alter_user_table(conn.dbms, cached, nullptr), 0) << conn.error.err_msg1;
    const std::string owner = test_user();
    superuser("INSERT INTO " + owner +
              ".f7 (fid, numofpts, entity, eminx, eminy, emaxx, emaxy, area, len) VALUES "
              "(1, 1, 1, 100, 100, 100, 100, 0, 0), (2, 4, 8, 0, 0, 900, 900, 1, 4)");
    superuser("INSERT INTO " + owner + ".roads VALUES (1), (2)");
    ASSERT_EQ(DB_trans_updt_commit(conn.dbms), 0);
  }
  std::string in_schema(const std::string &sql)
  {
    return superuser("SET search_path = " + std::string(test_user()) + "; " + sql);
  }
  std::string indexes()
  {
    // Only this login's tables: other logins keep layers of the same names.
    return in_schema("SELECT count(*) FROM pg_indexes WHERE tablename IN ('f7', 's7', 'roads') "
                     "AND schemaname = current_schema() AND indexname NOT LIKE '%rowid$'");
  }
  std::string stored(const std::string &columns)
  {
    return superuser("SELECT " + columns + " FROM vlm.layers WHERE layer_id = 7");
  }
  // The client's copy of the stored layer.
  VL_LAYERINFO request() const
  {
    VL_LAYERINFO copy = layer;
    std::snprintf(copy.table, sizeof copy.table, "roads");
    return copy;
  }

  WorkerInstance worker;
  Server_Connection conn{};
  char text[32] = {};
  VL_COORDREF coordref{};
  VL_LAYERINFO layer{};
};

TEST_F(LayerAlteration, AClientsChangeIsWrittenWithItsEnvelopeRules)
{
  VL_LAYERINFO change = request();
  std::snprintf(change.description, sizeof change.description, "main roads");
  change.envelope = {2147483647.0, 2147483647.0, -2147483647.0, -2147483647.0};
  change.zm_extent = {5, 9.999e35, 7, -9.999e35};
  ASSERT_EQ(layer_alter(&conn, &change, 1), 0) << conn.error.err_msg1 << conn.error.err_msg2;
  EXPECT_EQ(stored("description || '|' || minx || '|' || maxx || '|' || minz || '|' || maxz"),
            "main roads|9223372036854775808|0|5|7");
}

TEST_F(LayerAlteration, RefusedChangesWriteNothing)
{
  struct Case {
    const char *what;
    void (*change)(VL_LAYERINFO &);
    VL_ERROR_CODE status;
  } cases[] = {
      {"3D switched on", [](VL_LAYERINFO &l) { l.eflags |= 0x10000; }, -31},
      {"CAD removed", [](VL_LAYERINFO &l) { l.eflags &= ~kCad; }, -160},
      {"3D and a dropped point type", [](VL_LAYERINFO &l) { l.eflags ^= 0x10000 | 0x2; }, -31},
  };
  for (const Case &c : cases) {
    VL_LAYERINFO change = request();
    std::snprintf(change.description, sizeof change.description, "changed");
    c.change(change);
    EXPECT_EQ(layer_alter(&conn, &change, 1), c.status) << c.what;
    EXPECT_EQ(stored("description || '|' || gsize1 || '|' || eflags"),
              "roads|100|" + std::to_string(layer.eflags))
        << c.what;
  }
}

TEST_F(LayerAlteration, NewGridSizesRebuildTheIndex)
{
  with_tables();
  const std::string before = indexes();
  VL_LAYERINFO change = request();
  change.grid_sizes[0] = 250;
  ASSERT_EQ(layer_alter(&conn, &change, 1), 0) << conn.error.err_msg1 << conn.error.err_msg2;
  EXPECT_EQ(stored("gsize1 || '|' || eflags"), "250|" + std::to_string(layer.eflags));
  EXPECT_EQ(in_schema("SELECT count(DISTINCT sp_fid) FROM s7"), "2");
  EXPECT_EQ(indexes(), before);

  // Sizes the grid cannot take keep the stored ones and the index.
  change.grid_sizes[0] = -3;
  change.grid_sizes[1] = 8;
  EXPECT_EQ(layer_alter(&conn, &change, 1), -1012);
  EXPECT_EQ(stored("gsize1 || '|' || gsize2"), "250|0");
  EXPECT_EQ(indexes(), before);
}

TEST_F(LayerAlteration, LoadOnlyModeDropsTheIndexesAndNormalModeBuildsThemAgain)
{
  with_tables();
  const std::string before = indexes();
  VL_LAYERINFO change = request();
  change.eflags |= 0x100000;
  ASSERT_EQ(layer_alter(&conn, &change, 1), 0) << conn.error.err_msg1 << conn.error.err_msg2;
  EXPECT_EQ(stored("eflags"), std::to_string(layer.eflags | 0x40100000));
  EXPECT_EQ(indexes(), "0");

  // Rows loaded meanwhile get their grid index rows on the way back.
  superuser("INSERT INTO " + std::string(test_user()) +
            ".f7 (fid, numofpts, entity, eminx, eminy, emaxx, emaxy, area, len) VALUES "
            "(3, 1, 1, 500, 500, 500, 500, 0, 0)");
  change = request();
  ASSERT_EQ(layer_alter(&conn, &change, 1), 0) << conn.error.err_msg1 << conn.error.err_msg2;
  EXPECT_EQ(stored("eflags"), std::to_string(layer.eflags));
  EXPECT_EQ(indexes(), before);
  EXPECT_EQ(in_schema("SELECT count(DISTINCT sp_fid) FROM s7"), "3");
}

TEST_F(LayerAlteration, ADroppedShapeTypeTakesItsFeaturesAlong)
{
  with_tables();
  // A change refused for another reason deletes nothing.
  VL_LAYERINFO refused = request();
  refused.eflags &= ~(0x2 | kCad);
  EXPECT_EQ(layer_alter(&conn, &refused, 1), -160);
  EXPECT_EQ(in_schema("SELECT count(*) FROM f7"), "2");

  VL_LAYERINFO change = request();
  change.eflags &= ~0x2;
  ASSERT_EQ(layer_alter(&conn, &change, 1), 0) << conn.error.err_msg1 << conn.error.err_msg2;
  EXPECT_EQ(in_schema("SELECT (SELECT string_agg(fid::text, ',') FROM f7) || '|' || "
                      "(SELECT string_agg(coalesce(shape, 0)::text, ',' ORDER BY shape) FROM "
                      "roads)"),
            "2|2,0");
  EXPECT_EQ(stored("eflags"), std::to_string(layer.eflags & ~0x2));
}

TEST_F(LayerAlteration, OnlyItsOwnerAltersALayer)
{
  const char *other_user = "WORKER_SCHEMA_OTHER";
  const std::string &password = login_password(other_user);
  ASSERT_EQ(db_execute_ddlsql(conn.dbms, "GRANT SELECT, UPDATE ON roads TO WORKER_SCHEMA_OTHER", 0,
                              DB_EXEC_RESET),
            0);
  Server_Connection other{};
  WorkerInstance other_worker;
  other_worker.open(other, "other", other_user, password);
  VL_LAYERINFO change = request();
  std::snprintf(change.table, sizeof change.table, "%s.ROADS", test_user());
  std::snprintf(change.description, sizeof change.description, "changed");
  EXPECT_EQ(layer_alter(&other, &change, 1), -25) << other.error.err_msg1;
  WorkerInstance::close(other);
  EXPECT_EQ(stored("description"), "roads");
}

TEST_F(LayerAlteration, TheChangeStampMovesOnEveryWriteInTheSameSecond)
{
  const time_t first = layers_change_stamp(&conn);
  VL_LAYERINFO change = request();
  ASSERT_EQ(layer_alter(&conn, &change, 1), 0) << conn.error.err_msg1;
  const time_t second = layers_change_stamp(&conn);
  ASSERT_EQ(layer_alter(&conn, &change, 1), 0) << conn.error.err_msg1;
  const time_t third = layers_change_stamp(&conn);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
}

TEST_F(LayerAlteration, TheListLeavesHiddenTablesOut)
{
  VL_LAYERINFO lanes{};
  add(lanes, kLayer + 1, "LANES");
  VL_LAYERINFO *list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(get_all_layers_info(&conn, &list, &count), 0) << conn.error.err_msg1;
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(list[0].table, "ROADS");
  EXPECT_STREQ(list[1].table, "LANES");
  EXPECT_STREQ(list[1].coordref->text, "UNKNOWN");
  layer_free_list(count, list);

  superuser("UPDATE vlm.table_registry SET object_flags = object_flags + 2048 "
            "WHERE table_name = 'LANES'");
  ASSERT_EQ(SM_shared_registration_touch(conn.sm_server), 0);
  ASSERT_EQ(get_all_layers_info(&conn, &list, &count), 0) << conn.error.err_msg1;
  ASSERT_EQ(count, 1);
  EXPECT_EQ(list[0].layer_id, kLayer);
  layer_free_list(count, list);
}

TEST_F(LayerAlteration, AnExtentConditionMustBeOneCondition)
{
  char table[] = "ROADS";
  char *tables[] = {table};
  double low = 0, high = 0;
  VL_ENVELOPE envelope{};
  for (const char *where : {"shape > 3; DROP TABLE roads", "(shape > 3", "shape > 3 -- x"}) {
    VL_SQL_CONSTRUCT construct{1, tables, const_cast<char *>(where)};
    EXPECT_EQ(
        layer_calculate_envelope(&conn, "ROADS", "SHAPE", 0, &construct, &envelope, &low, &high),
        -66)
        << where;
    EXPECT_EQ(log_calculate_envelope(&conn, "NO_LOG", &construct, &envelope, &low, &high), -66)
        << where;
  }
}

TEST_F(LayerAlteration, SpatialIndexStatisticsServeOnlyAGrid)
{
  with_tables();
  ASSERT_EQ(DB_layer_generate_spix(conn.dbms, &layer, 1), 0) << conn.error.err_msg1;
  VL_SI_STATS statistics{};
  ASSERT_EQ(layer_si_statistics(&conn, "ROADS", "SHAPE", &statistics), 0) << conn.error.err_msg1;
  EXPECT_EQ(statistics.nGrids, 1);
  EXPECT_EQ(statistics.grids[0].features, 2);
  superuser("UPDATE vlm.layers SET gsize1 = -1 WHERE layer_id = 7");
  // A connection of its own reads the layer without an index afresh.
  Server_Connection other{};
  WorkerInstance other_worker;
  other_worker.open(other, "other");
  EXPECT_EQ(layer_si_statistics(&other, "ROADS", "SHAPE", &statistics), -64);
  WorkerInstance::close(other);
}

TEST_F(LayerAlteration, ViewLayersFollowTheirBaseAndRefuseFlagChanges)
{
  VL_LAYERINFO view{};
  // Written as a view layer, so the connection's layers cache knows it as one.
  add(view, kLayer + 1, "LANES", 0x20000000);
  superuser("UPDATE vlm.layers SET base_layer_id = 7 WHERE layer_id = 8");
  ASSERT_EQ(SM_layer_touch(conn.sm_server, kLayer + 1), 0);

  VL_LAYERINFO change = request();
  change.envelope = {-5, -6, 7, 8};
  ASSERT_EQ(layer_alter(&conn, &change, 1), 0) << conn.error.err_msg1 << conn.error.err_msg2;
  EXPECT_EQ(superuser("SELECT minx || '|' || maxy || '|' || eflags FROM vlm.layers "
                      "WHERE layer_id = 8"),
            "-5|8|" + std::to_string(layer.eflags | 0x20000000));

  VL_LAYERINFO view_change = view;
  view_change.layer_id = kLayer + 1;
  view_change.eflags = layer.eflags | 0x20000000 | 0x4;
  std::snprintf(view_change.table, sizeof view_change.table, "lanes");
  EXPECT_EQ(layer_alter(&conn, &view_change, 1), -251);
}

TEST_F(LayerAlteration, ARefusedChangeLeavesTheLayerUnlocked)
{
  VL_LAYERINFO change = request();
  change.eflags |= 0x10000;
  ASSERT_EQ(layer_alter(&conn, &change, 1), -31);
  Server_Connection other{};
  WorkerInstance other_worker;
  other_worker.open(other, "other");
  EXPECT_EQ(lock_layer(&other, "ROADS", "SHAPE", 1), 0) << other.error.err_msg1;
  EXPECT_EQ(free_lock(&other, "ROADS", "SHAPE"), 0);
  WorkerInstance::close(other);
}

} // namespace
} // namespace vlmdb::test::layer_alteration_test
