// Table privileges revoked, read back from ALL_TAB_PRIVS_MADE.
#include <gtest/gtest.h>

#include <string>

#include "core/instance.h"
#include "core/tests/database/db_test_login.h"
#include "layers/ddl/table_revoke.h"
#include "vlm_dbtables.h"

namespace vlmdb::test
{
namespace
{

class TableRevoke : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.open_test_user();
    db_execute_ddlsql(db.get(), "DROP TABLE t_grants", 0, DB_EXEC_RESET);
    ASSERT_EQ(db_execute_ddlsql(db.get(), "CREATE TABLE t_grants (a INTEGER)", 0, DB_EXEC_RESET),
              0);
  }
  int32_t granted_to_public()
  {
    int32_t mask = -1;
    EXPECT_EQ(db_table_get_granted_permissions(db.get(), "public", "t_grants", &mask), 0);
    return mask;
  }
  Instance db;
};

TEST_F(TableRevoke, WritingPrivilegesBringSelectAlong)
{
  ASSERT_EQ(DB_table_grant_access(db.get(), "t_grants", DB_PRIVILEGE_UPDATE, 0, "PUBLIC"), 0)
      << db->error.err_msg1;
  EXPECT_EQ(granted_to_public(), DB_PRIVILEGE_UPDATE | DB_PRIVILEGE_SELECT);
  const std::string qualified = std::string(test_user()) + ".t_grants";
  ASSERT_EQ(DB_table_grant_access(db.get(), qualified.c_str(), DB_PRIVILEGE_INSERT, 0, "PUBLIC"),
            0);
  EXPECT_EQ(granted_to_public(), DB_PRIVILEGE_UPDATE | DB_PRIVILEGE_SELECT | DB_PRIVILEGE_INSERT);
}

TEST_F(TableRevoke, SelectStaysWhileWritingPrivilegesDo)
{
  ASSERT_EQ(DB_table_grant_access(db.get(), "t_grants", DB_PRIVILEGE_INSERT, 0, "PUBLIC"), 0);
  EXPECT_EQ(DB_table_revoke_access(db.get(), "t_grants", DB_PRIVILEGE_SELECT, "PUBLIC"), 0);
  EXPECT_EQ(granted_to_public(), DB_PRIVILEGE_INSERT | DB_PRIVILEGE_SELECT);
  EXPECT_EQ(DB_table_revoke_access(db.get(), "t_grants",
                                   DB_PRIVILEGE_SELECT | DB_PRIVILEGE_INSERT | DB_PRIVILEGE_DELETE,
                                   "PUBLIC"),
            0)
      << db->error.err_msg1;
  EXPECT_EQ(granted_to_public(), 0);
  // Nothing granted: nothing to revoke.
  EXPECT_EQ(DB_table_revoke_access(db.get(), "t_grants", DB_PRIVILEGE_SELECT, "PUBLIC"), 0);
}

TEST_F(TableRevoke, Refusals)
{
  struct Case {
    const char *table;
    int32_t mask;
    const char *user;
    int32_t status;
  };
  const Case cases[] = {
      {"no_such_table", DB_PRIVILEGE_SELECT, "PUBLIC", -25},
      {"t_grants", 0, "PUBLIC", -105},
      {"t_grants to x; drop", DB_PRIVILEGE_SELECT, "PUBLIC", -66},
      {"t_grants", DB_PRIVILEGE_SELECT, "PUBLIC WITH GRANT OPTION", -66},
      // Oracle names: at most 30 characters each.
      {"T234567890123456789012345678901", DB_PRIVILEGE_SELECT, "PUBLIC", -66},
      {"O234567890123456789012345678901.t_grants", DB_PRIVILEGE_SELECT, "PUBLIC", -66},
      {"t_grants", DB_PRIVILEGE_SELECT, "U234567890123456789012345678901", -66},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(DB_table_grant_access(db.get(), c.table, c.mask, 0, c.user), c.status) << c.table;
    if (c.status == -66) {
      EXPECT_EQ(DB_table_revoke_access(db.get(), c.table, DB_PRIVILEGE_SELECT, c.user), -66)
          << c.table;
    }
  }
  // The owner holds everything on an existing table of its own.
  int32_t mask = 0;
  EXPECT_EQ(db_table_get_granted_permissions(db.get(), test_user(), "t_grants", &mask), 0);
  EXPECT_EQ(mask, 30);
  EXPECT_EQ(db_table_get_granted_permissions(db.get(), test_user(), "no_such_table", &mask), -37);
}

} // namespace
} // namespace vlmdb::test
