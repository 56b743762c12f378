// Registrations created, altered and deleted by their clients on the live
// cluster: the checks before anything is written, what is written, and the
// refusal of a table that still carries a layer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/db_sda.h"
#include "schema/registering.h"
#include "schema/registration_catalogue.h"
#include "schema/tests/database/system_schema.h"
#include "schema/tests/database/worker_instance.h"
#include "vlm_dbtrans.h"

namespace vlmdb::test::registration_changes_test
{
namespace
{

struct RegistrationChanges : ::testing::Test {
  static void SetUpTestSuite()
  {
    run_system_setup();
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.table_registry");
    worker.open(conn, "registrations");
    db_execute_ddlsql(conn.dbms, "DROP TABLE lakes", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(conn.dbms, "CREATE TABLE lakes (id INTEGER)", 0, DB_EXEC_RESET), 0);
    ASSERT_EQ(register_table_creation(conn.registry, "lakes", "DEFAULTS"), 0)
        << conn.error.err_msg1;
    ASSERT_EQ(DB_trans_updt_commit(conn.dbms), 0);
  }
  void TearDown() override
  {
    WorkerInstance::close(conn);
  }
  std::string stored(const std::string &columns, const char *table = "LAKES")
  {
    DB_trans_updt_commit(conn.dbms);
    return superuser("SELECT " + columns + " FROM vlm.table_registry WHERE table_name = '" + table +
                     "'");
  }
  VL_REGINFO lakes()
  {
    VL_REGINFO registration{};
    EXPECT_EQ(registration_get_by_name(conn.registry, "LAKES", &registration), 0);
    return registration;
  }

  WorkerInstance worker;
  Server_Connection conn{};
};

TEST_F(RegistrationChanges, DeletionRemovesTheRegistrationOfAPlainTableOnly)
{
  VL_LAYERINFO layer{};
  std::snprintf(layer.owner, sizeof layer.owner, "%s", test_user());
  std::snprintf(layer.table, sizeof layer.table, "ROADS");
  std::snprintf(layer.spatial_column, sizeof layer.spatial_column, "SHAPE");
  ASSERT_EQ(register_layer_creation(conn.registry, &layer), 0) << conn.error.err_msg1;
  ASSERT_EQ(DB_trans_updt_commit(conn.dbms), 0);

  const std::string other_owner = "SOMEONE_ELSE.LAKES";
  const struct {
    const char *table;
    VL_ERROR_CODE status;
  } cases[] = {{"roads", -222}, {other_owner.c_str(), -96}, {"rivers", -220}};
  for (const auto &c : cases)
    EXPECT_EQ(registration_delete(conn.registry, c.table), c.status) << c.table;
  EXPECT_EQ(stored("count(*)", "ROADS"), "1");

  ASSERT_EQ(registration_delete(conn.registry, "lakes"), 0) << conn.error.err_msg1;
  EXPECT_EQ(stored("count(*)"), "0");
}

TEST_F(RegistrationChanges, CreationChecksComeBeforeAnyWrite)
{
  VL_REGINFO registration{};
  std::memcpy(registration.tag, "ReG", 4);
  const struct {
    const char *table;
    int32_t flags;
    VL_ERROR_CODE status;
  } cases[] = {
      {"lakes", 0, -218},
      {"rivers", 0x8, -169},
      {"rivers", 0x20 | 0x1, -169},
      {"SOMEONE_ELSE.RIVERS", 0, -96},
  };
  for (const auto &c : cases) {
    std::snprintf(registration.table_name, sizeof registration.table_name, "%s", c.table);
    registration.flags = c.flags;
    EXPECT_EQ(registration_create(conn.registry, &registration), c.status) << c.table;
  }
  EXPECT_EQ(stored("count(*)", "RIVERS"), "0");
}

TEST_F(RegistrationChanges, AlterationWritesTheRecordsFieldsAndRefusesBadFlags)
{
  VL_REGINFO change = lakes();
  std::snprintf(change.description, sizeof change.description, "fresh water");
  ASSERT_EQ(registration_alter(conn.registry, &change), 0) << conn.error.err_msg1;
  EXPECT_EQ(stored("description || '|' || config_keyword"), "fresh water|DEFAULTS");
  std::snprintf(change.config_keyword, sizeof change.config_keyword, "LAKE_STORAGE");
  ASSERT_EQ(registration_alter(conn.registry, &change), 0) << conn.error.err_msg1;
  EXPECT_EQ(stored("config_keyword"), "LAKE_STORAGE");

  const struct {
    int32_t flags;
    VL_ERROR_CODE status;
  } cases[] = {
      {0x8, -169},           // versioning without system row ids
      {0x8000, -178},        // interior edits without versioning
      {0x8 | 0x2 | 0x1, -83} // versioning needs the adds and deletes tables
  };
  for (const auto &c : cases) {
    VL_REGINFO refused = lakes();
    refused.flags = c.flags;
    std::snprintf(refused.rowid_column, sizeof refused.rowid_column, "OBJECTID");
    std::snprintf(refused.description, sizeof refused.description, "refused");
    EXPECT_EQ(registration_alter(conn.registry, &refused), c.status) << c.flags;
  }
  EXPECT_EQ(stored("description || '|' || object_flags"), "fresh water|0");
}

} // namespace
} // namespace vlmdb::test::registration_changes_test
