// The user's privileges on one table: an owner's, the ANY TABLE
// privileges and the grants received.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layers/access/global_privileges.h"
#include "layers/access/table_access.h"
#include "layers/tests/database/layers_connection.h"
#include "vlm_dbtable_access.h"

namespace vlmdb::test
{
namespace
{

constexpr const char *kOwner = "ACCESS_OWNER";

class TableAccess : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    Instance owner;
    ASSERT_EQ(owner.open(kOwner, login_password(kOwner)), 0);
    const std::string user = test_user();
    for (const std::string &sql :
         std::vector<std::string>{std::string("CREATE TABLE hidden (a INTEGER)"),
                                  std::string("CREATE TABLE shared (a INTEGER)"),
                                  std::string("CREATE TABLE open_to_all (a INTEGER)"),
                                  "GRANT SELECT, UPDATE ON shared TO " + user,
                                  "GRANT INSERT ON open_to_all TO PUBLIC"}) {
      db_execute_ddlsql(owner.get(), sql.c_str(), 0, DB_EXEC_COMMIT);
    }
  }
  void TearDown() override
  {
    superuser("DELETE FROM oracompat.system_privilege WHERE grantee = lower('" +
              std::string(test_user()) + "')");
  }
  // The word on a table for a fresh connection.
  int32_t privileges(const std::string &table, VL_ERROR_CODE *status)
  {
    LayersConnection c;
    EXPECT_EQ(c.status, 0);
    int32_t word = -1;
    *status = db_get_access_info_table(c.get(), nullptr, table.c_str(), &word);
    db_get_access_info_clear(c.get());
    return word;
  }
};

TEST_F(TableAccess, TheWordOfEachKindOfTable)
{
  const std::string owner = kOwner;
  const struct {
    std::string table;
    VL_ERROR_CODE status;
    int32_t word;
  } cases[] = {
      {"ANY_TABLE_OF_MINE", 0, 0x1e}, // owned: no query, the table need not exist
      {std::string(test_user()) + ".T", 0, 0x1e},
      {owner + ".SHARED", 0, 2 | 4},
      {owner + ".OPEN_TO_ALL", 0, 8},
      {owner + ".HIDDEN", -25, 0},
      {owner + ".NO_SUCH_TABLE", -25, 0},
      {owner + ".T X", -66, 0},
      {owner + ".\"Quoted\"", -66, 0},
      {"A;B.T", -66, 0},
  };
  for (const auto &c : cases) {
    VL_ERROR_CODE status = 0;
    EXPECT_EQ(privileges(c.table, &status), c.word) << c.table;
    EXPECT_EQ(status, c.status) << c.table;
  }
}

TEST_F(TableAccess, SelectAnyTableAloneGivesSelectOnEveryTable)
{
  superuser_ok("INSERT INTO oracompat.system_privilege (grantee, privilege) VALUES (lower('" +
               std::string(test_user()) + "'), 'SELECT ANY TABLE')");
  VL_ERROR_CODE status = 0;
  EXPECT_EQ(privileges(std::string(kOwner) + ".HIDDEN", &status), 2);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(privileges(std::string(kOwner) + ".SHARED", &status), 2 | 4);
}

TEST_F(TableAccess, TheFourAnyPrivilegesThroughARoleGiveAllFour)
{
  superuser_ok("DROP ROLE IF EXISTS layer_editors; CREATE ROLE layer_editors; GRANT layer_editors "
               "TO " +
               std::string(test_user()) +
               "; DELETE FROM oracompat.system_privilege WHERE grantee = 'layer_editors'; INSERT "
               "INTO oracompat.system_privilege (grantee, privilege) SELECT 'layer_editors', p || "
               "' ANY TABLE' FROM unnest(ARRAY['SELECT', 'UPDATE', 'INSERT', 'DELETE']) p");
  LayersConnection c;
  int32_t word = 0;
  ASSERT_EQ(db_get_global_privileges(c.get(), &word), 0) << c->error.err_msg1;
  EXPECT_EQ(word, 0x1e);
  VL_ERROR_CODE status = 0;
  EXPECT_EQ(privileges(std::string(kOwner) + ".HIDDEN", &status), 0x1e);
  superuser_ok("DELETE FROM oracompat.system_privilege WHERE grantee = 'layer_editors'; DROP "
               "OWNED BY layer_editors; DROP ROLE layer_editors");
}

TEST_F(TableAccess, AnotherOwnersTableHasTheGrantedPermissions)
{
  LayersConnection c;
  const std::string user = test_user();
  const std::string table = std::string(kOwner) + ".SHARED";
  int32_t word = -1;
  ASSERT_EQ(DB_table_get_permissions(c.get(), user.c_str(), table.c_str(), &word), 0);
  EXPECT_EQ(word, 2 | 4);
}

} // namespace
} // namespace vlmdb::test
