// Table, layer and object locks of two workers' connections on the live
// cluster, and the instance's lists of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/tests/database/other_login.h"
#include "runtime/registrations/tests/database/registry_fixture.h"
#include "schema/instance_lists.h"
#include "schema/layers.h"
#include "schema/object_locks.h"
#include "schema/registry.h"
#include "schema/tables.h"
#include "streams/row_locks.h"
#include "vlm_smserver.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kOwned = 5321;     // the test user's table
constexpr int32_t kReadOnly = 5322;  // another user's, SELECT granted
constexpr int32_t kRowLocked = 5323; // a layer's table with row locking
constexpr int32_t kLockedView = 5324; // another user's view with row locking, SELECT granted
constexpr int32_t kVersioned = 5325;  // multiversioned with row locking
constexpr int32_t kNoRowId = 5326;    // row locking without a row-id column

// A worker's connection: instance, server cache with its process row, and
// registration cache.
struct Worker {
  VL_ERROR_CODE open(const std::string &user, const std::string &password)
  {
    if (VL_ERROR_CODE status = DB_instance_open(nullptr, "vlm", user.c_str(), password.c_str(),
                                                &init, 0, &conn.dbms, nullptr))
      return status;
    if (VL_ERROR_CODE status =
            SM_server_open(conn.dbms, "locks", 0, 1, 0, -1, 0, &conn.sm_server, nullptr))
      return status;
    conn.vlm_id = static_cast<int32_t>(SM_shared_info(conn.sm_server, SM_INFO_CONNECTION_ID));
    if (VL_ERROR_CODE status = SM_pinfo_add(conn.sm_server, conn.vlm_id, "Linux", "node", 0, 1))
      return status;
    conn.pinfo = SM_pinfo_find(conn.sm_server, conn.vlm_id);
    std::snprintf(conn.converted_user_name, sizeof conn.converted_user_name, "%s", user.c_str());
    return registry_create(&conn, &conn.registry);
  }
  ~Worker()
  {
    registry_free(conn.registry);
    if (conn.sm_server)
      SM_pinfo_delete(conn.sm_server, conn.vlm_id);
    SM_server_close(conn.sm_server);
    DB_instance_close(conn.dbms);
  }
  DB_INSTANCE_INIT init{};
  Server_Connection conn{};
};

struct LockRequests : ::testing::Test {
  static void SetUpTestSuite()
  {
    recreate_shared_tables();
    recreate_table_registry();
    other_password();
    for (const std::string &sql :
         {std::string("DROP TABLE IF EXISTS ") + DB_TEST_USER + ".owned",
          std::string("DROP TABLE IF EXISTS ") + DB_TEST_USER + ".owned_rows",
          std::string("DROP TABLE IF EXISTS ") + other_user() + ".shown CASCADE",
          std::string("CREATE TABLE ") + DB_TEST_USER + ".owned (objectid INTEGER)",
          std::string("ALTER TABLE ") + DB_TEST_USER + ".owned OWNER TO " + DB_TEST_USER,
          std::string("CREATE TABLE ") + DB_TEST_USER + ".owned_rows (objectid INTEGER)",
          std::string("ALTER TABLE ") + DB_TEST_USER + ".owned_rows OWNER TO " + DB_TEST_USER,
          std::string("CREATE TABLE ") + other_user() + ".shown (objectid INTEGER)",
          std::string("ALTER TABLE ") + other_user() + ".shown OWNER TO " + other_user(),
          std::string("GRANT SELECT ON ") + other_user() + ".shown TO " + DB_TEST_USER,
          std::string("CREATE OR REPLACE VIEW ") + other_user() + ".shown_view AS SELECT * FROM " +
              other_user() + ".shown",
          std::string("ALTER VIEW ") + other_user() + ".shown_view OWNER TO " + other_user(),
          std::string("GRANT SELECT ON ") + other_user() + ".shown_view TO " + DB_TEST_USER,
          std::string("DROP TABLE IF EXISTS ") + DB_TEST_USER + ".owned_versions",
          std::string("CREATE TABLE ") + DB_TEST_USER + ".owned_versions (objectid INTEGER)",
          std::string("ALTER TABLE ") + DB_TEST_USER + ".owned_versions OWNER TO " + DB_TEST_USER,
          std::string("DROP TABLE IF EXISTS ") + DB_TEST_USER + ".owned_noid",
          std::string("CREATE TABLE ") + DB_TEST_USER + ".owned_noid (objectid INTEGER)",
          std::string("ALTER TABLE ") + DB_TEST_USER + ".owned_noid OWNER TO " + DB_TEST_USER,
          std::string("DROP TABLE IF EXISTS ") + DB_TEST_USER + ".l5323",
          std::string("CREATE TABLE ") + DB_TEST_USER +
              ".l5323 (row_id INTEGER NOT NULL, user_name VARCHAR(32) NOT NULL, UNIQUE (row_id))",
          std::string("ALTER TABLE ") + DB_TEST_USER + ".l5323 OWNER TO " + DB_TEST_USER}) {
      const std::string out = superuser(sql);
      ASSERT_EQ(out.rfind("error", 0), std::string::npos) << sql << ": " << out;
    }
    register_table(kOwned, DB_TEST_USER, "OWNED", 2);
    register_table(kReadOnly, other_user(), "SHOWN", 2);
    // Row locks need a row id the system maintains (0x1 | 0x2).
    register_table(kRowLocked, DB_TEST_USER, "OWNED_ROWS", 0x3 | VL_REG_LAYER | VL_REG_ROW_LOCKS);
    register_table(kLockedView, other_user(), "SHOWN_VIEW", VL_REG_VIEW | VL_REG_ROW_LOCKS);
    register_table(kVersioned, DB_TEST_USER, "OWNED_VERSIONS",
                   0x3 | VL_REG_MULTIVERSION | VL_REG_ROW_LOCKS);
    register_table(kNoRowId, DB_TEST_USER, "OWNED_NOID", VL_REG_ROW_LOCKS,
                   "NULL, NULL, NULL, NULL, NULL");
  }
  void SetUp() override
  {
    clear_lock_rows();
    ASSERT_EQ(a.open(test_user(), test_password()), 0);
    ASSERT_EQ(b.open(test_user(), test_password()), 0);
  }
  Worker a, b;
};

TEST_F(LockRequests, TableLocksConflictBetweenConnectionsAndListTheirHolders)
{
  ASSERT_EQ(table_lock(&a.conn, "OWNED", 2), 0);
  EXPECT_EQ(table_lock(&b.conn, "OWNED", 1), -49);

  VL_TABLE_LOCK *locks = nullptr;
  int32_t count = 0;
  ASSERT_EQ(table_get_locks(&b.conn, "OWNED", &count, &locks), 0);
  ASSERT_EQ(count, 1);
  EXPECT_STRCASEEQ(locks[0].username, DB_TEST_USER);
  EXPECT_EQ(locks[0].lock_type, 2);
  table_lock_free_list(count, locks);

  VL_INSTANCE_TABLE_LOCK *all = nullptr;
  ASSERT_EQ(get_all_table_locks(&b.conn, &all, &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(all[0].registration_id, kOwned);
  EXPECT_EQ(all[0].pid, a.conn.pinfo->server_id);
  instance_list_free(all);

  ASSERT_EQ(table_free_lock(&a.conn, "OWNED"), 0);
  EXPECT_EQ(table_lock(&b.conn, "OWNED", 1), 0);
  EXPECT_EQ(table_free_lock(&a.conn, "OWNED"), -48); // none held
}

TEST_F(LockRequests, RequestsTheRegistrationOrThePrivilegesForbid)
{
  struct Case {
    const char *table;
    int32_t mode;
    VL_ERROR_CODE expected;
  } cases[] = {
      {"SHOWN", 2, -25}, // exclusive with SELECT only
      {"SHOWN", 1, 0},
      {"NOSUCH", 1, -220},
  };
  for (const Case &c : cases) {
    const std::string table = c.table == std::string("SHOWN")
                                  ? std::string(other_user()) + "." + c.table
                                  : std::string(c.table);
    EXPECT_EQ(table_lock(&a.conn, table.c_str(), c.mode), c.expected) << c.table << " " << c.mode;
  }
  EXPECT_EQ(lock_layer(&a.conn, "OWNED_ROWS", "SHAPE", 2), -223);
  const VL_ENVELOPE area{0, 0, 1, 1};
  EXPECT_EQ(lock_area(&a.conn, "OWNED_ROWS", "SHAPE", 1, &area), -223);
}

TEST_F(LockRequests, RowLocksFollowTheRegistrationAndTheStateRules)
{
  const std::string view = std::string(other_user()) + ".SHOWN_VIEW";
  const std::string shown = std::string(other_user()) + ".SHOWN";
  struct Case {
    std::string table;
    int32_t state;
    VL_ERROR_CODE expected;
  } cases[] = {
      {view, -1, -251}, // a view, before its missing privileges
      {shown, -1, -25}, // SELECT only
      {"OWNED", -1, -224},
      {"OWNED_NOID", -1, -186},
      {"OWNED_VERSIONS", -1, -181},
      {"OWNED_ROWS", 12, -178},
      {"NOSUCH", -1, -220},
  };
  const int32_t ids[] = {7, 3, 7, 5};
  for (const Case &c : cases) {
    int32_t failing = -1;
    EXPECT_EQ(row_lock_add(&a.conn, c.table.c_str(), 4, ids, c.state, &failing), c.expected)
        << c.table;
    EXPECT_EQ(failing, 0) << c.table;
  }
  int32_t failing = -1;
  EXPECT_EQ(row_lock_remove(&a.conn, view.c_str(), 4, ids, -1, &failing), -251);
  // The lock table is reached: the table has none of the rows.
  EXPECT_EQ(row_lock_add(&a.conn, "OWNED_ROWS", 4, ids, -1, &failing), -22);
  EXPECT_EQ(failing, 3);
  int32_t count = -1;
  int32_t *locked = nullptr;
  char **users = nullptr;
  EXPECT_EQ(row_lock_get_by_user(&a.conn, view.c_str(), "", &count, &locked, &users), -251);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(locked, nullptr);
}

TEST_F(LockRequests, ObjectLocksOfAnotherConnectionConflictAndVersionLocksAreListed)
{
  VL_OBJECTLOCKINFO version{};
  version.object_id = 17;
  version.object_type = 1;
  version.application = 999;
  ASSERT_EQ(objectlock_lock(&a.conn, &version, 1), 0); // exclusive
  EXPECT_EQ(objectlock_lock(&b.conn, &version, 1), -49);

  VL_OBJECTLOCKINFO *found = nullptr;
  int32_t count = 0;
  ASSERT_EQ(objectlock_get_list(&b.conn, &version, &found, &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(found[0].tag, "ObL");
  EXPECT_EQ(found[0].object_id, 17);
  EXPECT_STRCASEEQ(found[0].owner, DB_TEST_USER);
  objectlock_free_list(count, found);

  VL_INSTANCE_VERSION_LOCK *versions = nullptr;
  ASSERT_EQ(get_all_version_locks(&b.conn, &versions, &count), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(versions[0].version_id, 17);
  EXPECT_EQ(versions[0].pid, a.conn.pinfo->server_id);
  instance_list_free(versions);

  EXPECT_EQ(objectlock_unlock(&a.conn, &version, 0), 0);
  EXPECT_EQ(objectlock_lock(&b.conn, &version, 1), 0);
}

TEST_F(LockRequests, OnlyTheAdministratorChangesTheInstanceStatus)
{
  const auto mode = [&] {
    VL_INSTANCE_STATUS status{};
    EXPECT_EQ(get_status(&b.conn, &status), 0) << b.conn.error.err_msg1;
    return status.system_mode;
  };
  const int32_t before = mode();
  EXPECT_EQ(alter_instance_status(&a.conn, 2), -25);
  EXPECT_EQ(mode(), before);
  // The administrator's change is what every connection reads.
  Worker admin;
  ASSERT_EQ(admin.open("VLM", admin_password()), 0);
  const int32_t other = before == 2 ? 1 : 2;
  ASSERT_EQ(alter_instance_status(&admin.conn, other), 0) << admin.conn.error.err_msg1;
  EXPECT_EQ(mode(), other);
  EXPECT_EQ(alter_instance_status(&admin.conn, before), 0);
  EXPECT_EQ(mode(), before);
}

} // namespace
} // namespace vlmdb::test
