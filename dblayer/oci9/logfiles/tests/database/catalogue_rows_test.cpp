// Catalogue rows written through the held statements: autonomous writes,
// ids from the owner's sequence, statements of one owner never used for
// another.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "logfiles/catalog.h"
#include "logfiles/tests/database/fixture.h"
#include "vlm_dblog.h"
#include "vlm_dbtrans.h"

namespace vlmdb::test::catalogue_rows_test
{
namespace
{

class CatalogueRows : public ::testing::Test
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
    ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
  }
  std::string count(const std::string &where)
  {
    return scalar(c.get(), "SELECT count(*) FROM vlm_logfiles WHERE " + where);
  }
  VL_LOGINFO table_logfile(int32_t flags)
  {
    VL_LOGINFO loginfo{};
    loginfo.registration_id = 5;
    loginfo.flags = flags;
    return loginfo;
  }
  LogConnection c;
};

TEST_F(CatalogueRows, InsertCommitsApartFromTheCallersTransaction)
{
  ASSERT_EQ(
      db_execute_ddlsql(c.get(), "INSERT INTO vlm_logfile_data VALUES (1, 1)", 0, DB_EXEC_DEFAULT),
      0);
  VL_LOGINFO loginfo = table_logfile(DB_LOG_PERSISTENT | DB_LOG_TABLE_TARGET);
  ASSERT_EQ(db_log_insert_logfile_row(c.get(), test_user(), "SITES", &loginfo), 0)
      << c->error.err_msg1;
  EXPECT_STREQ(loginfo.logfile_name, "SITES");
  EXPECT_GT(loginfo.logfile_id, 0);
  EXPECT_EQ(loginfo.logfile_data_id, loginfo.logfile_id);
  EXPECT_EQ(loginfo.session_tag, 0u);
  ASSERT_EQ(db_transaction_rollback(c.get()), 0);

  LogConnection other;
  ASSERT_EQ(other.status, 0);
  VL_LOGINFO found{};
  ASSERT_EQ(DB_log_get_by_name(other.get(), "sites", &found), 0);
  EXPECT_EQ(found.logfile_id, loginfo.logfile_id);
  EXPECT_EQ(found.flags, DB_LOG_PERSISTENT | DB_LOG_TABLE_TARGET);
  EXPECT_EQ(std::string(found.logfile_name), std::string(test_user()) + ".SITES");
  EXPECT_EQ(scalar(other.get(), "SELECT count(*) FROM vlm_logfile_data"), "0");
}

TEST_F(CatalogueRows, SessionLogfilesCarryTheConnectionsTag)
{
  VL_LOGINFO loginfo = table_logfile(DB_LOG_SESSION_TABLE);
  std::strcpy(loginfo.idtable_owner, test_user());
  std::strcpy(loginfo.idtable_name, "VLM_session_7");
  ASSERT_EQ(db_log_insert_logfile_row(c.get(), test_user(), "S1", &loginfo), 0);
  EXPECT_EQ(loginfo.session_tag, static_cast<uint32_t>(kSessionTag));
  EXPECT_EQ(count("session_tag = 12345 AND logfile_data_table = 'VLM_session_7' AND "
                  "logfile_data_db IS NULL"),
            "1");
  // A second row of the name breaks the unique key: -51, recorded.
  EXPECT_EQ(db_log_insert_logfile_row(c.get(), test_user(), "S1", &loginfo), -51);
  EXPECT_EQ(c->error.ext_error, 1);
  EXPECT_EQ(c->cursor_cache.held[DB_HELD_LOG_INSERT_ROW].hits, 2);
}

TEST_F(CatalogueRows, MissingObjectsGive37)
{
  VL_LOGINFO loginfo = table_logfile(DB_LOG_PERSISTENT);
  ASSERT_EQ(c.sql("DROP TABLE vlm_logfiles"), 0);
  EXPECT_EQ(db_log_insert_logfile_row(c.get(), test_user(), "A", &loginfo), -37);
  ASSERT_EQ(c.sql("DROP SEQUENCE vlm_logfile_lid_gen"), 0);
  EXPECT_EQ(db_log_insert_logfile_row(c.get(), test_user(), "A", &loginfo), -37);
  int32_t id = 5;
  EXPECT_EQ(db_log_next_logfile_id(c.get(), test_user(), &id), -51);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(c->error.ext_error, 2289);
  EXPECT_EQ(db_log_next_logfile_id(c.get(), test_user(), nullptr), -66);
  // An owner that is no identifier never reaches the statement's text.
  EXPECT_EQ(db_log_next_logfile_id(c.get(), "X FROM DUAL --", &id), -66);
}

TEST_F(CatalogueRows, RenameAndDeletes)
{
  VL_LOGINFO loginfo = table_logfile(DB_LOG_PERSISTENT);
  ASSERT_EQ(db_log_insert_logfile_row(c.get(), test_user(), "SITES", &loginfo), 0);
  ASSERT_EQ(db_log_rename_logfile_row(c.get(), (std::string(test_user()) + "|roads").c_str(),
                                      loginfo.logfile_id),
            0);
  EXPECT_EQ(count("logfile_name = 'ROADS'"), "1");
  VL_LOGINFO found{};
  EXPECT_EQ(DB_log_get_by_name(c.get(), "sites", &found), -43);

  ASSERT_EQ(c.sql("INSERT INTO vlm_logfile_data VALUES (5, 1)"), 0);
  ASSERT_EQ(c.sql("INSERT INTO vlm_logfile_data VALUES (6, 1)"), 0);
  ASSERT_EQ(db_log_delete_shared_ids(c.get(), test_user(), 5), 0);
  EXPECT_EQ(scalar(c.get(), "SELECT count(*) FROM vlm_logfile_data WHERE logfile_data_id = 5"),
            "0");
  EXPECT_EQ(scalar(c.get(), "SELECT count(*) FROM vlm_logfile_data"), "1");

  ASSERT_EQ(db_log_delete_row_by_name(c.get(), test_user(), "ROADS"), 0);
  EXPECT_EQ(count("1 = 1"), "0");
  EXPECT_EQ(db_log_delete_row_by_name(c.get(), test_user(), "ROADS"), 0);
  // With held cursors disabled each statement is closed after its use.
  c->held_cursor_switch = 1;
  ASSERT_EQ(db_log_delete_row_by_name(c.get(), test_user(), "ROADS"), 0);
  EXPECT_EQ(c->cursor_cache.held[DB_HELD_LOG_DELETE_BY_NAME].active, 0);
  EXPECT_EQ(c->cursor_cache.held[DB_HELD_LOG_DELETE_BY_NAME].buffer, nullptr);
}

TEST_F(CatalogueRows, AStatementServesTheOwnerItNames)
{
  LogConnection admin("VLM", &admin_password());
  ASSERT_EQ(admin.status, 0);
  admin.sql("DROP SEQUENCE vlm_logfile_lid_gen");
  ASSERT_EQ(admin.sql("CREATE SEQUENCE vlm_logfile_lid_gen START WITH 5000"), 0);
  int32_t first = 0, second = 0, third = 0;
  ASSERT_EQ(db_log_next_logfile_id(admin.get(), test_user(), &first), 0);
  ASSERT_EQ(db_log_next_logfile_id(admin.get(), "VLM", &second), 0);
  ASSERT_EQ(db_log_next_logfile_id(admin.get(), test_user(), &third), 0);
  EXPECT_LT(first, 5000);
  EXPECT_EQ(second, 5000);
  EXPECT_EQ(third, first + 1);
  admin.sql("DROP SEQUENCE vlm_logfile_lid_gen");
}

} // namespace
} // namespace vlmdb::test::catalogue_rows_test
