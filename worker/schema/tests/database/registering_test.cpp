// Registrations following their tables' layers on the live cluster: a
// layer's own registration, the layer and 64-bit flags of a registered
// table gained and lost, a second layer refused, and the checks before a
// layer is made.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "schema/registering.h"
#include "schema/tests/database/system_schema.h"
#include "vlm_dbtrans.h"
#include "vlm_smserver.h"

namespace vlmdb::test
{
namespace
{

struct Registering : ::testing::Test {
  static void SetUpTestSuite()
  {
    run_system_setup();
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.table_registry");
    ASSERT_EQ(DB_instance_open(nullptr, "vlm", test_user(), test_password().c_str(), &init, 0,
                               &conn.dbms, nullptr),
              0);
    ASSERT_EQ(SM_server_open(conn.dbms, "registering", 0, 1, 0, -1, 0, &conn.sm_server, nullptr),
              0);
    ASSERT_EQ(registry_create(&conn, &conn.registry), 0);
    std::snprintf(layer.owner, sizeof layer.owner, "%s", test_user());
    std::snprintf(layer.table, sizeof layer.table, "ROADS");
    std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
    std::snprintf(layer.description, sizeof layer.description, "road network");
  }
  void TearDown() override
  {
    registry_free(conn.registry);
    SM_server_close(conn.sm_server);
    DB_instance_close(conn.dbms);
  }
  std::string stored(const std::string &columns)
  {
    EXPECT_EQ(DB_trans_updt_commit(conn.dbms), 0);
    return superuser("SELECT " + columns + " FROM vlm.table_registry WHERE table_name = 'ROADS'");
  }
  DB_INSTANCE_INIT init{};
  Server_Connection conn{};
  VL_LAYERINFO layer{};
};

TEST_F(Registering, ALayerOfAnUnregisteredTableMakesItsRegistration)
{
  ASSERT_EQ(register_layer_creation(conn.registry, &layer), 0) << conn.error.err_msg1;
  EXPECT_EQ(stored("object_flags || '|' || description"), "4|road network");
  EXPECT_EQ(register_layer_creation(conn.registry, &layer), -19);
}

TEST_F(Registering, ARegisteredTableGainsAndLosesItsLayer)
{
  ASSERT_EQ(register_table_creation(conn.registry, "roads", "DEFAULTS"), 0) << conn.error.err_msg1;
  EXPECT_EQ(stored("object_flags || '|' || config_keyword"), "0|DEFAULTS");
  layer.eflags = REGISTERING_LAYER_64BIT_FLAG;
  ASSERT_EQ(register_layer_creation(conn.registry, &layer), 0) << conn.error.err_msg1;
  EXPECT_EQ(stored("object_flags || '|' || description"), "16388|road network");
  EXPECT_EQ(register_layer_creation(conn.registry, &layer), -19);
  ASSERT_EQ(register_layer_deletion(conn.registry, &layer), 0) << conn.error.err_msg1;
  EXPECT_EQ(stored("object_flags"), "16384");
  EXPECT_EQ(register_layer_deletion(conn.registry, &layer), 0);
}

TEST_F(Registering, ALayerMayNotBeTheRowIdColumn)
{
  int32_t multiversion = -1;
  EXPECT_EQ(register_layer_verify(conn.registry, &layer, &multiversion), 0);
  EXPECT_EQ(multiversion, 0);
  superuser("INSERT INTO vlm.table_registry (registration_id, table_name, owner, rowid_column, "
            "object_flags, registration_date) VALUES (8, 'ROADS', '" +
            std::string(test_user()) + "', 'shape', 9, 1000)");
  EXPECT_EQ(register_layer_verify(conn.registry, &layer, &multiversion), -129);
  EXPECT_EQ(multiversion, 1);
}

TEST_F(Registering, ADroppedTablesRegistrationGoesWithItsVersionedStorage)
{
  ASSERT_EQ(register_table_creation(conn.registry, "roads", "DEFAULTS"), 0) << conn.error.err_msg1;
  EXPECT_EQ(stored("count(*)"), "1");
  // Versioned, but its adds and deletes tables are gone.
  superuser("UPDATE vlm.table_registry SET object_flags = 8 WHERE table_name = 'ROADS'");
  ASSERT_EQ(SM_shared_registration_touch(conn.sm_server), 0);
  EXPECT_EQ(register_table_truncation(conn.registry, "roads"), -37);
  EXPECT_EQ(stored("count(*)"), "1");

  superuser("UPDATE vlm.table_registry SET object_flags = 0 WHERE table_name = 'ROADS'");
  ASSERT_EQ(SM_shared_registration_touch(conn.sm_server), 0);
  EXPECT_EQ(register_table_truncation(conn.registry, "roads"), 0);
  ASSERT_EQ(register_table_deletion(conn.registry, "roads"), 0) << conn.error.err_msg1;
  EXPECT_EQ(stored("count(*)"), "0");
  EXPECT_EQ(register_table_deletion(conn.registry, "roads"), 0);
  EXPECT_EQ(register_table_truncation(conn.registry, "roads"), 0);
}

} // namespace
} // namespace vlmdb::test
