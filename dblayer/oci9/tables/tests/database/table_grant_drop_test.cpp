// Grants on tables and table drops.
#include <gtest/gtest.h>

#include <string>

#include "core/instance.h"
#include "core/tests/database/db_test_login.h"
#include "vlm_dbtables.h"

namespace vlmdb::test
{
namespace
{

// The privileges PUBLIC holds on the table, in name order, joined by ','.
std::string public_privileges(DB_INSTANCE *instance, const char *table)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  char privilege[32] = {};
  std::string out;
  const std::string sql = std::string("SELECT privilege FROM user_tab_privs WHERE grantee = "
                                      "'PUBLIC' AND table_name = '") +
                          table + "' ORDER BY privilege";
  if (db_sda_prepare_stmt(&sda, sql.c_str()) == 0 &&
      db_sda_define_by_pos(&sda, 1, privilege, sizeof privilege, SQLT_STR, nullptr, nullptr,
                           nullptr) == 0 &&
      db_sda_execute_and_fetch(&sda, 1) == 0) {
    do {
      out += (out.empty() ? "" : ",") + std::string(privilege);
    } while (db_sda_fetch(&sda, 1) == 0);
  }
  db_sda_free(&sda);
  return out;
}

class TableGrantDrop : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.open_test_user();
    db_execute_ddlsql(db.get(), "DROP TABLE t_grant", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(db.get(), "CREATE TABLE t_grant (a INTEGER)", 0, DB_EXEC_RESET), 0);
  }
  Instance db;
};

TEST_F(TableGrantDrop, UpdateBringsSelect)
{
  ASSERT_EQ(DB_table_grant_access(db.get(), "t_grant", DB_PRIVILEGE_UPDATE, 0, "PUBLIC"), 0)
      << db->error.err_msg1;
  EXPECT_EQ(public_privileges(db.get(), "T_GRANT"), "SELECT,UPDATE");
}

TEST_F(TableGrantDrop, Refusals)
{
  const std::string qualified = std::string(test_user()) + ".t_grant";
  struct Case {
    const char *table;
    int32_t mask;
    const char *grantee;
    int32_t status;
  } cases[] = {
      {qualified.c_str(), DB_PRIVILEGE_SELECT, "PUBLIC", 0},
      {"no_such_table", DB_PRIVILEGE_SELECT, "PUBLIC", -25},
      {"t_grant", DB_PRIVILEGE_SELECT, "NO_SUCH_USER_38", -9},
      {"t_grant", 0, "PUBLIC", -105},
      {"t_grant to public; drop table t_grant", DB_PRIVILEGE_SELECT, "PUBLIC", -66},
      {"t_grant", DB_PRIVILEGE_SELECT, "PUBLIC with grant option", -66},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(DB_table_grant_access(db.get(), c.table, c.mask, 0, c.grantee), c.status)
        << c.table << " to " << c.grantee;
  }
  EXPECT_EQ(db_execute_ddlsql(db.get(), "SELECT a FROM t_grant", 0, DB_EXEC_RESET), 0);
}

TEST_F(TableGrantDrop, DropUpperCasesTheName)
{
  EXPECT_EQ(DB_table_drop(db.get(), "t_grant"), 0) << db->error.err_msg1;
  EXPECT_EQ(DB_table_drop(db.get(), "t_grant"), -37);
  EXPECT_EQ(db->error.ext_error, 942);
  EXPECT_EQ(DB_table_drop(db.get(), "t_grant cascade constraints; x"), -66);
}

} // namespace
} // namespace vlmdb::test
