// Autonomous writes on id tables: clearing a log file as suits its id
// table, copies between id tables, the orphan purge and the pool table's
// truncation through the server package.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "logfiles/catalog.h"
#include "logfiles/id_tables.h"
#include "logfiles/pool.h"
#include "logfiles/tests/database/fixture.h"
#include "vlm_dblog.h"
#include "vlm_dbtrans.h"

namespace vlmdb::test::id_tables_test
{
namespace
{

class IdTables : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    ensure_dbtune_table();
    set_keyword("LOGFILE_DEFAULTS", {});
    set_keyword(keyword_of_test_user(), {});
  }
  void SetUp() override
  {
    ASSERT_EQ(c.status, 0);
    drop_catalogue(c);
    c.sql("DROP TABLE vlm_session_7");
    c.sql("DROP TABLE vlm_logdata7_1");
    ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
    ASSERT_EQ(c.sql("CREATE TABLE vlm_session_7 (logfile_data_id INTEGER NOT NULL, vlm_row_id "
                    "INTEGER NOT NULL)"),
              0);
    ASSERT_EQ(c.sql("CREATE TABLE vlm_logdata7_1 (vlm_row_id INTEGER NOT NULL)"), 0);
  }
  void TearDown() override
  {
    c->logfiles.open_logfiles = nullptr;
  }
  std::string rows(const std::string &table, const std::string &where = "1 = 1")
  {
    return scalar(c.get(), "SELECT count(*) FROM " + table + " WHERE " + where);
  }
  VL_LOGINFO logfile(const char *name, int32_t flags, const char *id_table = "")
  {
    VL_LOGINFO loginfo{};
    loginfo.flags = flags;
    std::snprintf(loginfo.idtable_owner, sizeof loginfo.idtable_owner, "%s", test_user());
    std::snprintf(loginfo.idtable_name, sizeof loginfo.idtable_name, "%s", id_table);
    EXPECT_EQ(db_log_insert_logfile_row(c.get(), test_user(), name, &loginfo), 0);
    return loginfo;
  }
  LogConnection c;
};

TEST_F(IdTables, ClearingInDeferredModeGivesANewDataIdAndThePurgeTheRest)
{
  VL_LOGINFO loginfo = logfile("DEFERRED", DB_LOG_PERSISTENT);
  const int32_t old_id = loginfo.logfile_data_id;
  ASSERT_EQ(c.sql("INSERT INTO vlm_logfile_data VALUES (" + std::to_string(old_id) + ", 10)"), 0);
  ASSERT_EQ(c.sql("INSERT INTO vlm_logfile_data VALUES (" + std::to_string(old_id) + ", 11)"), 0);
  // Autonomous: the caller's rollback does not undo the clear.
  ASSERT_EQ(
      db_execute_ddlsql(c.get(), "INSERT INTO vlm_logfile_data VALUES (-5, 1)", 0, DB_EXEC_DEFAULT),
      0);
  ASSERT_EQ(db_log_clear_ids(c.get(), test_user(), &loginfo), 0) << c->error.err_msg1;
  ASSERT_EQ(db_transaction_rollback(c.get()), 0);
  EXPECT_NE(loginfo.logfile_data_id, old_id);
  EXPECT_EQ(rows("vlm_logfiles", "logfile_data_id = " + std::to_string(loginfo.logfile_data_id)),
            "1");
  EXPECT_EQ(rows("vlm_logfile_data"), "2");
  ASSERT_EQ(db_log_purge_orphan_ids(c.get(), test_user()), 0);
  EXPECT_EQ(rows("vlm_logfile_data"), "0");
}

TEST_F(IdTables, ClearingInImmediateModeDeletesItsRows)
{
  VL_LOGINFO loginfo = logfile("NOW", DB_LOG_PERSISTENT | DB_LOG_DELETE_IMMEDIATE);
  const std::string id = std::to_string(loginfo.logfile_data_id);
  ASSERT_EQ(c.sql("INSERT INTO vlm_logfile_data VALUES (" + id + ", 10)"), 0);
  ASSERT_EQ(c.sql("INSERT INTO vlm_logfile_data VALUES (999999, 10)"), 0);
  ASSERT_EQ(db_log_clear_ids(c.get(), test_user(), &loginfo), 0);
  EXPECT_EQ(loginfo.logfile_data_id, std::stoi(id));
  EXPECT_EQ(rows("vlm_logfile_data"), "1");
}

TEST_F(IdTables, ClearingASessionLogfileSparesTheOtherSharers)
{
  VL_LOGINFO first = logfile("S1", DB_LOG_SESSION_TABLE, "VLM_session_7");
  VL_LOGINFO second = logfile("S2", DB_LOG_SESSION_TABLE, "VLM_session_7");
  for (int32_t id : {first.logfile_data_id, second.logfile_data_id})
    ASSERT_EQ(c.sql("INSERT INTO vlm_session_7 VALUES (" + std::to_string(id) + ", 1)"), 0);
  DB_LOGFILE_DESC a{}, b{};
  a.loginfo = first;
  b.loginfo = second;
  a.next = &b;
  c->logfiles.open_logfiles = &a;
  ASSERT_EQ(db_log_clear_ids(c.get(), test_user(), &first), 0);
  EXPECT_EQ(rows("vlm_session_7"), "1");
  // Alone on the list (the other one deleted): the table is truncated.
  b.closed = 1;
  ASSERT_EQ(
      c.sql("INSERT INTO vlm_session_7 VALUES (" + std::to_string(first.logfile_data_id) + ", 2)"),
      0);
  ASSERT_EQ(db_log_clear_ids(c.get(), test_user(), &first), 0);
  EXPECT_EQ(rows("vlm_session_7"), "0");
}

TEST_F(IdTables, CopiesBetweenIdTablesOfEveryKind)
{
  VL_LOGINFO standalone = logfile("A", DB_LOG_STANDALONE_TABLE, "VLM_logdata7_1");
  VL_LOGINFO session = logfile("S", DB_LOG_SESSION_TABLE, "VLM_session_7");
  for (int32_t row : {5, 5, 6})
    ASSERT_EQ(c.sql("INSERT INTO vlm_logdata7_1 VALUES (" + std::to_string(row) + ")"), 0);
  // Standalone to session: the target's data id written, no condition.
  ASSERT_EQ(db_log_copy_distinct_ids(c.get(), test_user(), test_user(), standalone, session), 0)
      << c->error.err_msg1;
  EXPECT_EQ(rows("vlm_session_7", "logfile_data_id = " + std::to_string(session.logfile_data_id)),
            "2");
  // Session to standalone: row ids only, of the source's data id.
  ASSERT_EQ(c.sql("INSERT INTO vlm_session_7 VALUES (424242, 9)"), 0);
  ASSERT_EQ(c.sql("DELETE FROM vlm_logdata7_1"), 0);
  ASSERT_EQ(db_log_copy_distinct_ids(c.get(), test_user(), test_user(), session, standalone), 0);
  EXPECT_EQ(rows("vlm_logdata7_1"), "2");
  // Into the shared table under a data id (a log file made persistent).
  const std::string shared = std::string(test_user()) + ".VLM_logfile_data";
  const std::string own = std::string(test_user()) + ".VLM_logdata7_1";
  ASSERT_EQ(db_log_copy_ids(c.get(), shared.c_str(), own.c_str(), standalone, 77), 0);
  EXPECT_EQ(rows("vlm_logfile_data", "logfile_data_id = 77"), "2");
  const std::string session_table = std::string(test_user()) + ".VLM_session_7";
  ASSERT_EQ(db_log_copy_ids(c.get(), shared.c_str(), session_table.c_str(), session,
                            session.logfile_data_id),
            0);
  EXPECT_EQ(rows("vlm_logfile_data"), "4");
}

TEST_F(IdTables, CatalogueRowUpdates)
{
  VL_LOGINFO loginfo = logfile("ROW", DB_LOG_PERSISTENT);
  char catalogue[DB_QUALIFIED_NAME_SIZE];
  std::snprintf(catalogue, sizeof catalogue, "%s.VLM_logfiles", test_user());
  ASSERT_EQ(db_log_set_flags(c.get(), catalogue, 9, loginfo.logfile_id), 0);
  EXPECT_EQ(rows("vlm_logfiles", "flags = 9"), "1");
  ASSERT_EQ(db_log_delete_row_by_id(c.get(), catalogue, loginfo.logfile_id), 0);
  EXPECT_EQ(rows("vlm_logfiles"), "0");
  EXPECT_EQ(db_log_set_flags(c.get(), "NOWHERE.VLM_logfiles", 9, 1), -51);
  EXPECT_EQ(c->error.ext_error, 942);
}

TEST_F(IdTables, OnlyTablesOfLogFilesAreEmptied)
{
  ASSERT_EQ(c.sql("INSERT INTO vlm_logdata7_1 VALUES (1)"), 0);
  const std::string own = std::string(test_user()) + ".VLM_logdata7_1";
  EXPECT_EQ(db_log_delete_all_ids(c.get(), own.c_str()), 0);
  EXPECT_EQ(rows("vlm_logdata7_1"), "0");
  EXPECT_EQ(db_log_truncate_id_table(c.get(), "VLM.TABLE_REGISTRY"), -66);
  EXPECT_NE(c.log.text().find("Log-file id table VLM.TABLE_REGISTRY skipped"), std::string::npos);
  EXPECT_EQ(db_log_delete_all_ids(c.get(), "X.Y; DROP TABLE Z"), -66);
}

TEST_F(IdTables, PurgeWithoutLogFileTablesIsNoFailure)
{
  drop_catalogue(c);
  EXPECT_EQ(db_log_purge_orphan_ids(c.get(), test_user()), 0);
}

TEST_F(IdTables, PoolTablesAreEmptiedThroughThePackage)
{
  LogConnection admin("VLM", &admin_password());
  ASSERT_EQ(admin.status, 0);
  admin.sql("DROP TABLE vlm_logfile_pool");
  admin.sql("DROP TABLE vlm_logpool_3");
  ASSERT_EQ(admin.sql("CREATE TABLE vlm_logfile_pool (table_id INTEGER NOT NULL, vlm_id INTEGER "
                      "NULL, CONSTRAINT logfile_pool_pk PRIMARY KEY (table_id))"),
            0);
  ASSERT_EQ(admin.sql("CREATE TABLE vlm_logpool_3 (logfile_data_id INTEGER NOT NULL, vlm_row_id "
                      "INTEGER NOT NULL)"),
            0);
  ASSERT_EQ(admin.sql("INSERT INTO vlm_logfile_pool VALUES (3, NULL)"), 0);
  ASSERT_EQ(admin.sql("INSERT INTO vlm_logpool_3 VALUES (1, 1)"), 0);
  ASSERT_EQ(admin.sql("GRANT SELECT, INSERT, UPDATE, DELETE ON vlm_logpool_3 TO PUBLIC"), 0);

  VL_LOGINFO pooled{};
  pooled.flags = DB_LOG_STANDALONE_TABLE;
  pooled.pool_id = 3;
  std::strcpy(pooled.idtable_owner, "VLM");
  std::strcpy(pooled.idtable_name, "VLM_logpool_3");
  ASSERT_EQ(db_log_clear_ids(c.get(), test_user(), &pooled), 0) << c->error.err_msg2;
  EXPECT_EQ(scalar(admin.get(), "SELECT count(*) FROM vlm_logpool_3"), "0");
  // A table the pool does not list is refused by the package.
  EXPECT_EQ(db_logpool_truncate_table(c.get(), "VLM.VLM_logpool_4"), -66);
  EXPECT_EQ(c->error.ext_error, 0);
  EXPECT_STREQ(c->error.err_msg1,
               "Error executing stored procedure vlm.logfile_util.logpool_tab_trunc");
  EXPECT_EQ(db_logpool_truncate_table(c.get(), "VLM.TABLE_REGISTRY"), -66);
  admin.sql("DROP TABLE vlm_logpool_3");
  admin.sql("DROP TABLE vlm_logfile_pool");
}

} // namespace
} // namespace vlmdb::test::id_tables_test
