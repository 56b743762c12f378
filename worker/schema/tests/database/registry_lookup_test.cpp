// Registration look-ups of the worker on the live cluster: who may see a
// registered table, and its registered columns.
#include <gtest/gtest.h>

#include <string>

#include "core/db_sda.h"
#include "runtime/registrations/tests/database/registry_fixture.h"
#include "runtime/server_cache/tests/database/stamped_server.h"
#include "schema/registry.h"
#include "schema/server_callbacks.h"
#include "schema/tables.h"
#include "schema/tests/database/system_schema.h"
#include "vlm_smserver.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kWideLayer = 5301; // its layer uses 64-bit coordinates
constexpr int32_t kPlain = 5302;

struct RegistryLookups : ::testing::Test {
  static void SetUpTestSuite()
  {
    recreate_shared_tables();
    recreate_table_registry();
    register_table(kWideLayer, DB_TEST_USER, "WIDE", REGISTRY_FLAG_64BIT_LAYER);
    register_table(kPlain, DB_TEST_USER, "PLAIN", 0);
  }
  void SetUp() override
  {
    ASSERT_EQ(DB_instance_open(nullptr, "vlm", test_user(), test_password().c_str(), &init, 0,
                               &conn.dbms, nullptr),
              0);
    ASSERT_EQ(SM_server_open(conn.dbms, "worker", 0, 1, 0, -1, 0, &conn.sm_server, nullptr), 0);
    ASSERT_EQ(registry_create(&conn, &conn.registry), 0);
  }
  void TearDown() override
  {
    registry_free(conn.registry);
    SM_server_close(conn.sm_server);
    DB_instance_close(conn.dbms);
  }
  DB_INSTANCE_INIT init{};
  Server_Connection conn{};
};

TEST_F(RegistryLookups, OldClientsDoNotSeeTablesWithWideLayers)
{
  struct Case {
    int32_t registration, peer_release;
    const char *name;
    VL_ERROR_CODE status;
  } cases[] = {
      {kWideLayer, 89000, "WIDE", -37},
      {kWideLayer, 89001, "WIDE", -25}, // visible, but no privileges
      {kPlain, 89000, "PLAIN", -25},
  };
  for (const Case &c : cases) {
    conn.peer_release = c.peer_release;
    VL_REGINFO reg{};
    EXPECT_EQ(registration_get_by_id(conn.registry, c.registration, &reg), c.status) << c.name;
    EXPECT_EQ(registration_get_by_name(conn.registry, c.name, &reg), c.status) << c.name;
    EXPECT_EQ(reg.reg_id, c.registration);
    EXPECT_NE(registry_entry_find(conn.registry, c.registration), nullptr);
  }
}

TEST_F(RegistryLookups, ATableNotRegisteredIsReported)
{
  VL_REGINFO reg{};
  EXPECT_EQ(registration_get_by_name(conn.registry, "NOSUCH", &reg), -220);
  EXPECT_EQ(registration_get_by_id(conn.registry, 5399, &reg), -220);
}

// A registered table's columns through the registration cache and its
// DBMS-layer callback.
constexpr int32_t kGauges = 5401;
constexpr int32_t kEmpty = 5402;

struct RegisteredColumns : ::testing::Test {
  static void SetUpTestSuite()
  {
    run_system_setup();
    superuser("CREATE TABLE IF NOT EXISTS vlm.column_registry (table_name VARCHAR(160), owner "
              "VARCHAR(32), column_name VARCHAR(32), vlm_type INTEGER, column_size INTEGER, "
              "decimal_digits INTEGER, description VARCHAR(65), object_flags INTEGER, object_id "
              "INTEGER); ALTER TABLE vlm.column_registry OWNER TO vlm; GRANT SELECT ON "
              "vlm.column_registry TO PUBLIC");
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.table_registry; DELETE FROM vlm.column_registry");
    server_callbacks_fill(&init, &conn);
    ASSERT_EQ(DB_instance_open(nullptr, "vlm", test_user(), test_password().c_str(), &init, 0,
                               &conn.dbms, nullptr),
              0);
    ASSERT_EQ(SM_server_open(conn.dbms, "columns", 0, 1, 0, -1, 0, &conn.sm_server, nullptr), 0);
    ASSERT_EQ(registry_create(&conn, &conn.registry), 0);
    for (const char *table : {"gauges", "empty_table"}) {
      db_execute_ddlsql(conn.dbms, (std::string("DROP TABLE ") + table).c_str(), 0, DB_EXEC_RESET);
      ASSERT_EQ(db_execute_ddlsql(conn.dbms,
                                  (std::string("CREATE TABLE ") + table +
                                   " (objectid INTEGER NOT NULL, label VARCHAR2(38))")
                                      .c_str(),
                                  0, DB_EXEC_COMMIT),
                0);
    }
    register_table(kGauges, test_user(), "GAUGES", 3);
    register_table(kEmpty, test_user(), "EMPTY_TABLE", 3);
    const std::string owner = test_user();
    superuser("INSERT INTO vlm.column_registry VALUES ('GAUGES', '" + owner +
              "', 'LABEL', 12, 38, NULL, NULL, 4, NULL), ('GAUGES', '" + owner +
              "', 'OBJECTID', 2, 10, NULL, NULL, 3, NULL)");
  }
  void TearDown() override
  {
    registry_free(conn.registry);
    SM_server_close(conn.sm_server);
    DB_instance_close(conn.dbms);
  }
  DB_INSTANCE_INIT init{};
  Server_Connection conn{};
};

TEST_F(RegisteredColumns, TheCacheHandsOutTheRowsInColumnOrderOnce)
{
  VL_COLUMNINFO *list = nullptr;
  int16_t count = 0;
  ASSERT_EQ(registered_column_get_list(conn.registry, "GAUGES", &list, &count), 0)
      << conn.dbms->error.err_msg1;
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(list[0].column_name, "OBJECTID");
  EXPECT_EQ(list[0].column_flags, 3);
  EXPECT_STREQ(list[1].column_name, "LABEL");
  EXPECT_EQ(list[1].vlm_type, 12); // registered as UUID, stays one
  // Kept by the cache: the same list, and the callback the DBMS layer
  // calls answers it too; releasing it leaves it to the cache.
  VL_COLUMNINFO *again = nullptr;
  ASSERT_EQ(registered_column_get_list(conn.registry, "GAUGES", &again, &count), 0);
  EXPECT_EQ(again, list);
  registered_column_free_list(count, again);
  void *through_callback = nullptr;
  ASSERT_EQ(server_registered_column_get_list(&conn, "GAUGES", &through_callback, &count), 0);
  EXPECT_EQ(through_callback, list);
  server_registered_column_free_list(count, through_callback);
  EXPECT_STREQ(list[0].column_name, "OBJECTID");
}

// Another connection changes the registry twice within one second, which
// leaves the time of last change as the first change set it: the columns
// read between the two are read again at the next refresh.
TEST_F(RegisteredColumns, ASecondChangeInTheSecondOfTheFirstIsSeen)
{
  conn.sm_server->refresh_interval = 0;
  ASSERT_EQ(superuser(stamp_ahead_sql("TABLE_REGISTRY")), "TABLE_REGISTRY");
  VL_COLUMNINFO *list = nullptr;
  int16_t count = 0;
  ASSERT_EQ(registered_column_get_list(conn.registry, "GAUGES", &list, &count), 0)
      << conn.dbms->error.err_msg1;
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(list[1].description, "");
  superuser("UPDATE vlm.column_registry SET description = 'water level' WHERE column_name = "
            "'LABEL'");
  ASSERT_EQ(registered_column_get_list(conn.registry, "GAUGES", &list, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(list[1].description, "water level");
}

TEST_F(RegisteredColumns, ATableWithoutRowsGetsThemAndOthersAreNotRegistered)
{
  VL_COLUMNINFO *list = nullptr;
  int16_t count = 0;
  ASSERT_EQ(registered_column_get_list(conn.registry, "EMPTY_TABLE", &list, &count), 0)
      << conn.dbms->error.err_msg1;
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(list[1].column_name, "LABEL");
  EXPECT_EQ(list[1].vlm_type, 5);
  EXPECT_EQ(registered_column_get_list(conn.registry, "NOSUCH", &list, &count), -220);
}

} // namespace
} // namespace vlmdb::test
