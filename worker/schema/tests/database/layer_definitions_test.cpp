// Layer definitions written by the worker's definition writers on the live
// cluster: names stored folded with the caller's record unchanged, feature
// ids handed out from the minimum id on (peeked without being taken), and
// -78 for a missing layers table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/layer_storage.h"
#include "schema/definitions/hub_definitions.h"
#include "schema/server_callbacks.h"
#include "schema/tests/database/system_schema.h"
#include "schema/tests/database/worker_instance.h"
#include "vlm_dbsequence.h"
#include "vlm_dbtrans.h"
#include "vlm_smserver.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kLayer = 7;

struct LayerDefinitions : ::testing::Test {
  static void SetUpTestSuite()
  {
    run_system_setup();
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.geometry_columns");
    superuser("DELETE FROM vlm.layers");
    worker.open(conn, "definitions");
    db_execute_ddlsql(conn.dbms, "DROP SEQUENCE I7", 0, DB_EXEC_RESET);
    std::snprintf(text, sizeof text, "UNKNOWN");
    coordref.text = text;
    coordref.xyUnits = 1000;
    coordref.zUnits = coordref.mUnits = 1;
    layer.layer_id = kLayer;
    layer.eflags = DB_LAYER_STORAGE_BINARY | 0x2 | 0x10;
    std::string owner = test_user();
    for (char &c : owner)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::snprintf(layer.owner, sizeof layer.owner, "%s", owner.c_str());
    std::snprintf(layer.table, sizeof layer.table, "roads");
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "shape");
    layer.envelope = {1, 2, 3, 4};
    layer.grid_sizes[0] = 100;
    layer.minimum_id = 100;
    layer.zm_extent = {1, 0, 1, 0};
    layer.coordref = &coordref;
  }
  void TearDown() override
  {
    WorkerInstance::close(conn);
  }
  WorkerInstance worker;
  Server_Connection conn{};
  char text[32] = {};
  VL_COORDREF coordref{};
  VL_LAYERINFO layer{};
};

TEST_F(LayerDefinitions, ANewLayerIsStoredFoldedAndHandsOutIdsFromItsMinimum)
{
  const VL_LAYERINFO before = layer;
  ASSERT_EQ(Hub_Layer_Insert_Def(&conn, &layer), 0) << conn.error.err_msg1 << conn.error.err_msg2;
  ASSERT_EQ(DB_trans_updt_commit(conn.dbms), 0);
  EXPECT_EQ(std::memcmp(&layer, &before, sizeof layer), 0);
  EXPECT_EQ(superuser("SELECT owner || '.' || table_name || '/' || spatial_column FROM vlm.layers"),
            std::string(test_user()) + ".ROADS/SHAPE");

  EXPECT_EQ(layer_get_fid_range(&conn, kLayer, 0), 100);
  EXPECT_EQ(layer_get_fid_range(&conn, kLayer, 1), 100);
  EXPECT_EQ(layer_get_fid_range(&conn, kLayer, 1), 101);
  EXPECT_EQ(layer_get_fid_range(&conn, kLayer, 0), 102);
  EXPECT_EQ(layer_get_fid_range(&conn, kLayer, 1), 102);
  EXPECT_EQ(layer_get_fid_range(&conn, kLayer, 2), -83);
  EXPECT_EQ(layer_get_fid_range(&conn, kLayer, -1), -1);

  // Another connection draws the next block of the same sequence.
  Server_Connection other{};
  WorkerInstance other_worker;
  other_worker.open(other, "definitions");
  EXPECT_EQ(layer_get_fid_range(&other, kLayer, 1), 110);
  WorkerInstance::close(other);

  ASSERT_EQ(SM_layer_clear_fids(conn.sm_server, kLayer), 0);
  EXPECT_EQ(DBS_sequence_exists(conn.dbms, "I7"), -400);
  ASSERT_EQ(Hub_Layer_Delete_Def(&conn, kLayer), 0) << conn.error.err_msg1;
  ASSERT_EQ(DB_trans_updt_commit(conn.dbms), 0);
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.layers"), "0");
}

TEST_F(LayerDefinitions, AMissingLayersTableIsNamedAsSuch)
{
  superuser("ALTER TABLE vlm.layers RENAME TO layers_away");
  const VL_ERROR_CODE status = Hub_Layer_Insert_Def(&conn, &layer);
  DB_trans_updt_rollback(conn.dbms);
  superuser("ALTER TABLE vlm.layers_away RENAME TO layers");
  EXPECT_EQ(status, -78) << conn.error.err_msg1 << conn.error.err_msg2;
}

} // namespace
} // namespace vlmdb::test
