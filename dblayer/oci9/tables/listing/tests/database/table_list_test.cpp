// Table lists by privileges, the ANY TABLE privileges and the test whether
// a layer exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/tests/database/db_test_login.h"
#include "core/tests/database/other_login.h"
#include "core/tests/database/superuser_link.h"
#include "layers/access/global_privileges.h"
#include "vlm_dbtables.h"
#include "vlm_test_administrator.h"

namespace vlmdb::test
{
namespace
{

constexpr int32_t kSelect = DB_PRIVILEGE_SELECT;
constexpr int32_t kUpdate = DB_PRIVILEGE_UPDATE;
constexpr int32_t kInsert = DB_PRIVILEGE_INSERT;

std::vector<std::string> list_tables(DB_INSTANCE *instance, int32_t mask)
{
  int32_t count = 0;
  char **names = nullptr;
  EXPECT_EQ(DB_table_list(instance, mask, instance->user_name, &count, &names), 0)
      << instance->error.err_msg1;
  std::vector<std::string> out(names, names + count);
  for (int32_t i = 0; i < count; ++i)
    std::free(names[i]);
  std::free(names);
  return out;
}

bool holds(const std::vector<std::string> &names, const std::string &name)
{
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string mine(const char *table)
{
  return std::string(test_user()) + "." + table;
}

class TableList : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    Instance owner;
    owner.open_test_user();
    for (const char *table :
         {"F12", "S7", "A3", "D3", "VLM_XML_DOC12", "VLM_XML_DOCS", "F12X", "SALES", "ROADS"}) {
      db_execute_ddlsql(owner.get(), (std::string("DROP TABLE ") + table).c_str(), 0,
                        DB_EXEC_RESET);
      ASSERT_EQ(db_execute_ddlsql(owner.get(),
                                  (std::string("CREATE TABLE ") + table + " (a INTEGER)").c_str(),
                                  0, DB_EXEC_RESET),
                0)
          << table;
    }
    ASSERT_FALSE(other_password().empty());
  }
  void SetUp() override
  {
    db.open_test_user();
    ASSERT_EQ(other.open(other_user(), other_password()), 0) << other->error.err_msg1;
    DB_table_revoke_access(db.get(), "SALES", 30, other_user());
    DB_table_revoke_access(db.get(), "ROADS", 30, other_user());
  }
  Instance db;
  Instance other;
};

TEST_F(TableList, GeneratedAndSystemNamesAreLeftOut)
{
  const std::vector<std::string> names = list_tables(db.get(), kSelect);
  EXPECT_TRUE(holds(names, mine("F12X")));
  EXPECT_TRUE(holds(names, mine("SALES")));
  for (const char *skipped : {"F12", "S7", "A3", "D3", "VLM_XML_DOC12", "VLM_XML_DOCS"})
    EXPECT_FALSE(holds(names, mine(skipped))) << skipped;
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST_F(TableList, TheOwnersTablesAreInEveryList)
{
  EXPECT_TRUE(holds(list_tables(db.get(), kUpdate), mine("SALES")));
  EXPECT_TRUE(holds(list_tables(db.get(), kUpdate | kInsert | DB_PRIVILEGE_DELETE), mine("ROADS")));
}

TEST_F(TableList, AnotherUsersTableNeedsEveryPrivilegeAsked)
{
  EXPECT_FALSE(holds(list_tables(other.get(), kSelect), mine("SALES")));
  ASSERT_EQ(DB_table_grant_access(db.get(), "SALES", kUpdate, 0, other_user()), 0)
      << db->error.err_msg1;
  EXPECT_TRUE(holds(list_tables(other.get(), kSelect), mine("SALES")));
  EXPECT_TRUE(holds(list_tables(other.get(), kUpdate), mine("SALES")));
  EXPECT_TRUE(holds(list_tables(other.get(), kUpdate | kSelect), mine("SALES")));
  EXPECT_FALSE(holds(list_tables(other.get(), kUpdate | kInsert), mine("SALES")));
  EXPECT_FALSE(holds(list_tables(other.get(), kUpdate), mine("ROADS")));

  ASSERT_EQ(DB_table_grant_access(db.get(), "SALES", kInsert, 0, "PUBLIC"), 0);
  EXPECT_TRUE(holds(list_tables(other.get(), kUpdate | kInsert), mine("SALES")));
  DB_table_revoke_access(db.get(), "SALES", kInsert, "PUBLIC");

  // What the owner granted, with the grant option where it was given.
  ASSERT_EQ(DB_table_grant_access(db.get(), "ROADS", DB_PRIVILEGE_DELETE, 1, other_user()), 0);
  const std::string made =
      std::string("SELECT COUNT(*) FROM USER_TAB_PRIVS_MADE WHERE grantee = '") + other_user() +
      "' AND grantable = 'YES'";
  uint32_t grantable = 0;
  ASSERT_EQ(db_select_uint32(db.get(), made.c_str(), &grantable, nullptr, nullptr), 0);
  EXPECT_EQ(grantable, 2u); // DELETE and the SELECT it brings
}

TEST_F(TableList, AnyTablePrivilegesComeFromTheUserAndItsRoles)
{
  int32_t mask = -1;
  ASSERT_EQ(db_get_global_privileges(db.get(), &mask), 0) << db->error.err_msg1;
  EXPECT_EQ(mask, 0);

  DB_INSTANCE_INIT init{};
  DB_INSTANCE *admin = nullptr;
  ASSERT_EQ(DB_instance_open_as_dba(nullptr, vlm_test_administrator_password().c_str(), &init,
                                    &admin, nullptr),
            0);
  EXPECT_EQ(db_get_global_privileges(admin, &mask), 0);
  EXPECT_EQ(mask, kSelect); // the administrator holds SELECT ANY TABLE
  DB_instance_close(admin);

  // UPDATE ANY TABLE through a role: asking for UPDATE lists every readable table.
  const std::string role = std::string(test_user()) + "_ANY";
  const std::string grant =
      "DROP ROLE IF EXISTS " + role + "; CREATE ROLE " + role +
      "; INSERT INTO oracompat.system_privilege (grantee, privilege) VALUES (lower('" + role +
      "'), 'UPDATE ANY TABLE'); GRANT " + role + " TO " + other_user();
  ASSERT_EQ(superuser_in("", grant), "");
  Instance with_role;
  ASSERT_EQ(with_role.open(other_user(), other_password()), 0);
  ASSERT_EQ(db_get_global_privileges(with_role.get(), &mask), 0);
  EXPECT_EQ(mask, kUpdate);
  ASSERT_EQ(DB_table_grant_access(db.get(), "ROADS", kSelect, 0, other_user()), 0);
  EXPECT_TRUE(holds(list_tables(with_role.get(), kUpdate), mine("ROADS")));
  superuser_in("", "DELETE FROM oracompat.system_privilege WHERE grantee = lower('" + role +
                       "'); DROP OWNED BY " + role + "; DROP ROLE " + role);
}

TEST_F(TableList, FirstLayerIsToldByTheLayersTable)
{
  superuser_in("", "DROP TABLE IF EXISTS vlm.layers; CREATE TABLE vlm.layers (layer_id integer); "
                   "GRANT SELECT ON vlm.layers TO PUBLIC; GRANT USAGE ON SCHEMA vlm TO PUBLIC");
  EXPECT_EQ(DB_is_first_layer(db.get()), 1);
  superuser_in("", "INSERT INTO vlm.layers VALUES (3)");
  EXPECT_EQ(DB_is_first_layer(db.get()), 0);
  db_transaction_rollback(db.get()); // the read's lock goes with the transaction
  superuser_in("", "DROP TABLE vlm.layers");
  EXPECT_EQ(DB_is_first_layer(db.get()), -51);
}

} // namespace
} // namespace vlmdb::test
