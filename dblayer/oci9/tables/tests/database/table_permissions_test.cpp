// The privileges a user holds on one table.
#include <gtest/gtest.h>

#include <string>

#include "core/instance.h"
#include "core/tests/database/db_test_login.h"
#include "vlm_dbtable_access.h"

namespace vlmdb::test
{
namespace
{

TEST(TablePermissions, TheOwnerOfAnExistingTableHoldsAllFour)
{
  Instance db;
  db.open_test_user();
  db_execute_ddlsql(db.get(), "DROP TABLE t_owned", 0, DB_EXEC_RESET);
  ASSERT_EQ(db_execute_ddlsql(db.get(), "CREATE TABLE t_owned (a INTEGER)", 0, DB_EXEC_RESET), 0);
  const std::string user = test_user();
  const struct {
    std::string table;
    VL_ERROR_CODE status;
    int32_t privileges;
  } cases[] = {
      {"t_owned", 0, 30},
      {user + ".T_OWNED", 0, 30},
      {"t_missing", -37, 0},
      // Another owner's table has the privileges granted on it: none here.
      {"VLM.NO_GRANTS", -25, 0},
  };
  for (const auto &c : cases) {
    int32_t privileges = -1;
    EXPECT_EQ(DB_table_get_permissions(db.get(), user.c_str(), c.table.c_str(), &privileges),
              c.status)
        << c.table;
    EXPECT_EQ(privileges, c.privileges) << c.table;
  }
}

} // namespace
} // namespace vlmdb::test
