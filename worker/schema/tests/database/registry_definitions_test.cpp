// Registration definitions written by the worker's definition writers
// through the server package on the live cluster: names stored folded, the
// caller's record unchanged, the NULLs the flags ask for, the database's
// clock as registration date, the package's refusals.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "schema/definitions/hub_definitions.h"
#include "schema/tests/database/system_schema.h"
#include "vlm_dbtrans.h"
#include "vlm_smserver.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kId = 41;

struct RegistryDefinitions : ::testing::Test {
  static void SetUpTestSuite()
  {
    run_system_setup();
  }
  void SetUp() override
  {
    superuser("DELETE FROM vlm.table_registry");
    superuser("DELETE FROM vlm.column_registry");
    ASSERT_EQ(DB_instance_open(nullptr, "vlm", test_user(), test_password().c_str(), &init, 0,
                               &conn.dbms, nullptr),
              0);
    db_execute_ddlsql(conn.dbms, "DROP SEQUENCE R41", 0, DB_EXEC_RESET);
    // The table of a registration whose row ids the system keeps is read
    // for its highest id.
    db_execute_ddlsql(conn.dbms, "DROP TABLE parcels", 0, DB_EXEC_RESET);
    ASSERT_EQ(
        db_execute_ddlsql(conn.dbms, "CREATE TABLE parcels (objectid INTEGER)", 0, DB_EXEC_RESET),
        0);
    ASSERT_EQ(SM_server_open(conn.dbms, "definitions", 0, 1, 0, -1, 0, &conn.sm_server, nullptr),
              0);
  }
  void TearDown() override
  {
    SM_server_close(conn.sm_server);
    DB_instance_close(conn.dbms);
  }
  std::string stored(const std::string &columns)
  {
    EXPECT_EQ(DB_trans_updt_commit(conn.dbms), 0);
    return superuser("SELECT " + columns + " FROM vlm.table_registry WHERE registration_id = 41");
  }
  DB_INSTANCE_INIT init{};
  Server_Connection conn{};
};

std::string lower(std::string text)
{
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

VL_REGINFO lower_case_registration(int32_t flags)
{
  VL_REGINFO registration{};
  std::memcpy(registration.tag, "ReG", 4);
  registration.reg_id = kId;
  std::snprintf(registration.owner, sizeof registration.owner, "%s", lower(test_user()).c_str());
  std::snprintf(registration.table_name, sizeof registration.table_name, "parcels");
  std::snprintf(registration.rowid_column, sizeof registration.rowid_column, "objectid");
  registration.flags = flags;
  registration.registration_date = 5;
  registration.minimum_id = 7;
  return registration;
}

constexpr const char *kRowidAndMinimum =
    "coalesce(rowid_column, 'null') || '|' || coalesce(minimum_id::text, 'null')";

TEST_F(RegistryDefinitions, NamesAreStoredFoldedAndTheCallersRecordKeepsItsOwn)
{
  const VL_REGINFO registration = lower_case_registration(0x1);
  const VL_REGINFO before = registration;
  ASSERT_EQ(Hub_Registry_Insert_Def(&conn, &registration), 0) << conn.error.err_msg1;
  EXPECT_EQ(std::memcmp(&registration, &before, sizeof registration), 0);
  EXPECT_EQ(stored("owner || '.' || table_name || '|' || " + std::string(kRowidAndMinimum) +
                   " || '|' || coalesce(description, 'null') || coalesce(config_keyword, 'null') "
                   "|| coalesce(imv_view_name, 'null') || '|' || (registration_date > 1000000)"),
            std::string(test_user()) + ".PARCELS|OBJECTID|7|nullnullnull|true");
}

// Which of row-id column and minimum id each write sends, by the flags.
TEST_F(RegistryDefinitions, TheFlagsDecideWhichRowIdFieldsAreSent)
{
  struct Case {
    bool update;
    int32_t flags;
    const char *expected;
  } cases[] = {
      {false, 0x0, "null|null"},
      {false, 0x1, "OBJECTID|7"},
      {true, 0x1, "OBJECTID|null"},
      {true, 0x3, "OBJECTID|7"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "update " << c.update << " flags " << c.flags);
    superuser("DELETE FROM vlm.table_registry");
    const VL_REGINFO registration = lower_case_registration(c.flags);
    if (c.update) {
      const VL_REGINFO plain = lower_case_registration(0);
      ASSERT_EQ(Hub_Registry_Insert_Def(&conn, &plain), 0);
      ASSERT_EQ(Hub_Registry_Update_Def(&conn, &registration), 0) << conn.error.err_msg1;
    } else {
      ASSERT_EQ(Hub_Registry_Insert_Def(&conn, &registration), 0) << conn.error.err_msg1;
    }
    EXPECT_EQ(stored(kRowidAndMinimum), c.expected);
  }
}

TEST_F(RegistryDefinitions, ARenameReachesTheCachedRegistration)
{
  const VL_REGINFO registration = lower_case_registration(0x1);
  ASSERT_EQ(Hub_Registry_Insert_Def(&conn, &registration), 0) << conn.error.err_msg1;
  VL_REGINFO cached{};
  ASSERT_EQ(SM_shared_registration_get(conn.sm_server, kId, &cached), 0);
  EXPECT_STREQ(cached.table_name, "PARCELS");
  ASSERT_EQ(Hub_Registry_Rename(&conn, kId, "lots"), 0) << conn.error.err_msg1;
  ASSERT_EQ(SM_shared_registration_get(conn.sm_server, kId, &cached), 0);
  EXPECT_STREQ(cached.table_name, "LOTS");
  EXPECT_EQ(stored("table_name"), "LOTS");

  ASSERT_EQ(Hub_Registry_Delete_Def(&conn, kId), 0) << conn.error.err_msg1;
  EXPECT_EQ(stored("count(*)"), "0");
}

TEST_F(RegistryDefinitions, ThePackagesRefusalsKeepTheirError)
{
  VL_REGINFO someone_elses = lower_case_registration(0);
  std::snprintf(someone_elses.owner, sizeof someone_elses.owner, "SOMEONE_ELSE");
  EXPECT_EQ(Hub_Registry_Insert_Def(&conn, &someone_elses), -25);
  EXPECT_STREQ(conn.error.err_msg1,
               "Error executing stored procedure vlm.registry_util.insert_registration");

  const VL_REGINFO registration = lower_case_registration(0);
  ASSERT_EQ(Hub_Registry_Insert_Def(&conn, &registration), 0) << conn.error.err_msg1;
  EXPECT_EQ(Hub_Registry_Insert_Def(&conn, &registration), -218);
  EXPECT_EQ(Hub_Registry_Delete_Def(&conn, 999), -220);
  EXPECT_STREQ(conn.error.err_msg1,
               "Error executing stored procedure vlm.registry_util.delete_registration");
}

} // namespace
} // namespace vlmdb::test
