// The highest row id in use in registered tables of the test login.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/db_sda.h"
#include "core/instance.h"
#include "core/tests/database/db_test_login.h"
#include "vlm_dbversions.h"

namespace vlmdb::test
{
namespace
{

class MaxRowid : public ::testing::Test
{
protected:
  void SetUp() override
  {
    db.open_test_user();
    for (const char *sql : {"DROP TABLE parcels", "DROP TABLE a7"})
      db_execute_ddlsql(db.get(), sql, 0, DB_EXEC_RESET);
    run("CREATE TABLE parcels (objectid INTEGER, name VARCHAR2(20))");
    run("CREATE TABLE a7 (objectid INTEGER, vlm_state_id INTEGER)");
    std::strcpy(reg.owner, test_user());
    std::strcpy(reg.table_name, "PARCELS");
    std::strcpy(reg.rowid_column, "OBJECTID");
    reg.reg_id = 7;
  }
  void run(const std::string &sql)
  {
    ASSERT_EQ(db_execute_ddlsql(db.get(), sql.c_str(), 0, DB_EXEC_COMMIT), 0) << sql;
  }
  uint32_t max_rowid()
  {
    uint32_t id = 12345;
    EXPECT_EQ(DB_registered_table_get_max_rowid(db.get(), &reg, &id), 0) << db->error.err_msg2;
    return id;
  }

  Instance db;
  VL_REGINFO reg{};
};

TEST_F(MaxRowid, EmptyTablesGiveZero)
{
  EXPECT_EQ(max_rowid(), 0u);
  reg.flags = VL_REG_MULTIVERSION;
  EXPECT_EQ(max_rowid(), 0u);
}

TEST_F(MaxRowid, TheAddsTableCountsBelowItsLimitForMultiversionedTables)
{
  run("INSERT INTO parcels VALUES (57, 'a')");
  run("INSERT INTO a7 VALUES (90, 1)");
  run("INSERT INTO a7 VALUES (2136997887, 1)");
  EXPECT_EQ(max_rowid(), 57u);
  reg.flags = VL_REG_MULTIVERSION;
  EXPECT_EQ(max_rowid(), 90u);
  run("INSERT INTO parcels VALUES (4000000000, 'b')");
  EXPECT_EQ(max_rowid(), 4000000000u); // compared unsigned
}

TEST_F(MaxRowid, AMissingTableIsRecordedAs942)
{
  reg.flags = VL_REG_MULTIVERSION;
  reg.reg_id = 908; // no test of this program makes A908
  uint32_t id = 1;
  EXPECT_EQ(DB_registered_table_get_max_rowid(db.get(), &reg, &id), -51);
  EXPECT_EQ(db->error.ext_error, 942);
  EXPECT_EQ(id, 0u);
}

TEST_F(MaxRowid, NamesThatAreNotPlainIdentifiersRunNoStatement)
{
  std::strcpy(reg.rowid_column, "objectid) FROM parcels; --");
  uint32_t id = 1;
  EXPECT_EQ(DB_registered_table_get_max_rowid(db.get(), &reg, &id), -66);
  std::strcpy(reg.rowid_column, "OBJECTID");
  std::strcpy(reg.table_name, "PARCELS p,");
  EXPECT_EQ(DB_registered_table_get_max_rowid(db.get(), &reg, &id), -66);
}

} // namespace
} // namespace vlmdb::test
