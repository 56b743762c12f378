// Renames, and the grants, indexes, defaults and check constraints of one
// table made again on another.
#include <gtest/gtest.h>

#include <string>

#include "core/instance.h"
#include "core/tests/captured_log.h"
#include "core/tests/database/admin_login.h"
#include "core/tests/database/db_test_login.h"
#include "core/tests/database/other_login.h"
#include "dbtune/tests/database/dbtune_fixture.h"
#include "tables/ddl/table_copy.h"
#include "vlm_dbtable_ddl.h"

namespace vlmdb::test
{
namespace
{

class TableCopy : public ::testing::Test
{
protected:
  void SetUp() override
  {
    other_password(); // the grantee exists
    db.log = log.get();
    db.open_test_user();
    for (const char *table : {"T_SRC", "T_DST", "T_OTHER", "T_RENAMED"})
      run(std::string("DROP TABLE ") + table);
  }

  int32_t run(const std::string &sql)
  {
    return db_execute_ddlsql(db.get(), sql.c_str(), 0, DB_EXEC_RESET);
  }

  std::string privileges(const char *table)
  {
    std::string found;
    DB_SDA sda;
    db_sda_init(db.get(), &sda);
    sda.defines_requested = 1;
    char value[64] = {};
    const std::string sql = std::string("SELECT privilege || ':' || grantable FROM "
                                        "user_tab_privs_made WHERE table_name = '") +
                            table + "' ORDER BY privilege";
    if (db_sda_prepare_stmt(&sda, sql.c_str()) == 0 &&
        db_sda_define_by_pos(&sda, 1, value, sizeof value, SQLT_STR, nullptr, nullptr, nullptr) ==
            0) {
      for (int32_t s = db_sda_execute_and_fetch(&sda, 1); s == 0; s = db_sda_fetch(&sda, 1))
        found += std::string(value) + " ";
    }
    db_sda_free(&sda);
    return found;
  }

  CapturedLog log;
  Instance db;
};

TEST_F(TableCopy, Renames)
{
  ASSERT_EQ(run("CREATE TABLE t_src (a INTEGER)"), 0);
  ASSERT_EQ(run("CREATE TABLE t_other (a INTEGER)"), 0);
  EXPECT_EQ(DB_table_rename(db.get(), "t_src", "t_other"), -62);
  EXPECT_EQ(DB_table_rename(db.get(), "t_src", "t_renamed"), 0) << log.text();
  EXPECT_EQ(DB_table_rename(db.get(), "t_src", "t_renamed2"), -37);
  EXPECT_EQ(DB_table_rename(db.get(), "t_renamed", "t_x TO y"), -66);
  EXPECT_EQ(scalar(db.get(), "SELECT COUNT(*) FROM user_tables WHERE table_name = 'T_RENAMED'"),
            "1");
}

TEST_F(TableCopy, GrantsPerGranteeWithAndWithoutGrantOption)
{
  ASSERT_EQ(run("CREATE TABLE t_src (a INTEGER)"), 0);
  ASSERT_EQ(run("CREATE TABLE t_dst (a INTEGER)"), 0);
  ASSERT_EQ(run("CREATE TABLE t_other (a INTEGER)"), 0);
  ASSERT_EQ(run(std::string("GRANT SELECT ON t_src TO ") + other_user() + " WITH GRANT OPTION"), 0);
  ASSERT_EQ(run(std::string("GRANT UPDATE ON t_src TO ") + other_user()), 0);
  EXPECT_EQ(db_table_duplicate_grants(db.get(), "t_src", "t_dst", 0), 0) << log.text();
  EXPECT_EQ(privileges("T_DST"), "SELECT:YES UPDATE:NO ");
  // Update brings insert and delete.
  EXPECT_EQ(db_table_duplicate_grants(db.get(), "t_src", "t_other", 1), 0) << log.text();
  EXPECT_EQ(privileges("T_OTHER"), "DELETE:NO INSERT:NO SELECT:YES UPDATE:NO ");
  // A table without grants gives none.
  EXPECT_EQ(db_table_duplicate_grants(db.get(), "t_dst_none", "t_dst", 0), 0);
  EXPECT_EQ(db_table_duplicate_grants(db.get(), "t_src", "t_dst; x", 0), -66);
}

TEST_F(TableCopy, IndexesUnderAddsNamesAndUniqueOnesChecked)
{
  ASSERT_EQ(run("CREATE TABLE t_src (a INTEGER, b INTEGER, c INTEGER)"), 0);
  ASSERT_EQ(run("CREATE TABLE t_dst (a INTEGER, b INTEGER, c INTEGER)"), 0);
  ASSERT_EQ(run("CREATE INDEX t_src_index_with_a_long_name1 ON t_src (a, b)"), 0);
  ASSERT_EQ(run("CREATE UNIQUE INDEX t_src_c ON t_src (c)"), 0);

  EXPECT_EQ(db_table_duplicate_indexes(db.get(), nullptr, "t_src", "t_dst", nullptr, 0, 0, nullptr,
                                       0, "", DB_TABLE_KIND_ADDS),
            -195);
  const char *allowed[] = {"t_src_c"};
  EXPECT_EQ(db_table_duplicate_indexes(db.get(), nullptr, "t_src", "t_dst", nullptr, 0, 0, allowed,
                                       1, "", DB_TABLE_KIND_ADDS),
            0)
      << log.text();
  EXPECT_EQ(scalar(db.get(), "SELECT uniqueness FROM user_indexes WHERE index_name = 'T_SRC_C_A'"),
            "NONUNIQUE");
  EXPECT_EQ(scalar(db.get(), "SELECT COUNT(*) FROM user_ind_columns WHERE index_name = "
                             "'T_SRC_INDEX_WITH_A_LONG_NAME_A'"),
            "2");
  // Again: the target has them; logged and skipped. A left-out unique
  // index needs no allowance.
  const char *left_out[] = {"T_SRC_C"};
  EXPECT_EQ(db_table_duplicate_indexes(db.get(), nullptr, "t_src", "t_dst", left_out, 1, 0, nullptr,
                                       0, "", DB_TABLE_KIND_ADDS),
            0);
  EXPECT_NE(log.text().find("Unable to duplicate index T_SRC_INDEX_WITH_A_LONG_NAME1 for table "
                            "t_src onto table t_dst because index T_SRC_INDEX_WITH_A_LONG_NAME_a "
                            "already exists.\n"),
            std::string::npos)
      << log.text();
}

TEST_F(TableCopy, OracleSpatialIndexesAreMadeAgainAsSpatialIndexes)
{
  ensure_dbtune_table(); // the index parameters of the keyword
  ASSERT_EQ(run("CREATE TABLE t_src (a INTEGER, shape MDSYS.SDO_GEOMETRY)"), 0);
  ASSERT_EQ(run("CREATE TABLE t_dst (a INTEGER, shape MDSYS.SDO_GEOMETRY)"), 0);
  ASSERT_EQ(run("CREATE INDEX t_src_sx ON t_src (shape) INDEXTYPE IS MDSYS.SPATIAL_INDEX "
                "PARAMETERS('sdo_indx_dims=2')"),
            0)
      << log.text();
  ASSERT_EQ(run("CREATE INDEX t_src_a ON t_src (a)"), 0);
  EXPECT_EQ(db_table_duplicate_indexes(db.get(), nullptr, "t_src", "t_dst", nullptr, 0, 0, nullptr,
                                       0, "", DB_TABLE_KIND_ADDS),
            0)
      << log.text();
  EXPECT_EQ(scalar(db.get(), "SELECT string_agg(index_name || ':' || nvl(ityp_name, '-'), ' ' "
                             "ORDER BY index_name) FROM user_indexes "
                             "WHERE table_name = 'T_DST'"),
            "T_SRC_A_A:- T_SRC_SX_A:SPATIAL_INDEX");
  EXPECT_EQ(scalar(db.get(), "SELECT column_name FROM user_ind_columns WHERE index_name = "
                             "'T_SRC_SX_A'"),
            "SHAPE");
}

TEST_F(TableCopy, DefaultsAndChecksReadWhole)
{
  const std::string long_text(300, 'x');
  ASSERT_EQ(run("CREATE TABLE t_src (a INTEGER DEFAULT NULL, b VARCHAR2(400) DEFAULT '" +
                long_text + "', c INTEGER DEFAULT 7, \"d\" INTEGER NOT NULL, CHECK (c > 0))"),
            0);
  const std::string refused(300, 'y');
  ASSERT_EQ(run("ALTER TABLE t_src ADD CONSTRAINT t_src_long CHECK (b <> '" + refused + "')"), 0);
  ASSERT_EQ(run("CREATE TABLE t_dst (a INTEGER, b VARCHAR2(400), c INTEGER, \"d\" INTEGER)"), 0);
  EXPECT_EQ(db_table_duplicate_default_values(db.get(), "t_src", "t_dst"), 0) << log.text();
  EXPECT_EQ(db_table_duplicate_check_constraints(db.get(), "t_src", "t_dst"), 0) << log.text();
  ASSERT_EQ(run("INSERT INTO t_dst (\"d\") VALUES (1)"), 0);
  EXPECT_EQ(scalar(db.get(), "SELECT LENGTH(b) || ',' || c || ',' || NVL(a, -1) FROM t_dst"),
            "300,7,-1");
  EXPECT_NE(run("INSERT INTO t_dst (c, \"d\") VALUES (0, 2)"), 0) << "c > 0 copied";
  EXPECT_NE(run("INSERT INTO t_dst (b, \"d\") VALUES ('" + refused + "', 3)"), 0)
      << "the long check copied whole";
  EXPECT_EQ(run("INSERT INTO t_dst (\"d\", c) VALUES (NULL, 5)"), 0)
      << "a NOT NULL check is the column's own, not copied";
}

} // namespace
} // namespace vlmdb::test
