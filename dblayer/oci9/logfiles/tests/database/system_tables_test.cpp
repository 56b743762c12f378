// The catalogue objects of a log-file owner: the check and the creation
// with and without storage keyword rows.
#include <gtest/gtest.h>

#include <string>

#include "logfiles/catalog.h"
#include "logfiles/tests/database/fixture.h"
#include "vlm_dblog.h"

namespace vlmdb::test::system_tables_test
{
namespace
{

class SystemTables : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    ensure_dbtune_table();
  }
  void SetUp() override
  {
    set_keyword("LOGFILE_DEFAULTS", {});
    set_keyword(keyword_of_test_user(), {});
    ASSERT_EQ(c.status, 0);
    drop_catalogue(c);
  }
  std::string user_object(const std::string &name)
  {
    return scalar(c.get(), "SELECT count(*) FROM user_objects WHERE object_name = '" + name + "'");
  }
  LogConnection c;
};

TEST_F(SystemTables, WithoutKeywordRowsTheDefaultsAndAWarning)
{
  EXPECT_EQ(db_log_system_tables_check(c.get()), -37);
  EXPECT_EQ(DB_log_system_tables_exist(c.get()), 0);
  ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
  const std::string user = test_user();
  EXPECT_NE(c.log.text().find("Warning: DBTUNE file does not contain either LOGFILE_DEFAULTS or "
                              "LOGFILE_" +
                              user +
                              " keywords. VLM logfile system tables will be "
                              "created using DBMS default values for user '" +
                              user + "'.\n"),
            std::string::npos)
      << c.log.text();
  EXPECT_EQ(c->logfiles.system_tables_verified, 1);
  for (const char *object : {"VLM_LOGFILES", "VLM_LOGFILE_DATA", "VLM_LOGFILE_LID_GEN",
                             "VLM_LOGFILE_DATA_IDX1", "VLM_LOGFILE_DATA_IDX2"}) {
    EXPECT_EQ(user_object(object), "1") << object;
  }
  EXPECT_EQ(db_log_system_tables_check(c.get()), 0);
  // A second creation finds everything made.
  EXPECT_EQ(DB_log_system_tables_create(c.get()), 0);
}

TEST_F(SystemTables, KeywordClausesGoWhereTheyBelong)
{
  // A clause the database refuses shows where the statement put it.
  set_keyword("LOGFILE_DEFAULTS", {{"LF_INDEXES", "PCTFREE 10 XYZZY"}});
  EXPECT_EQ(DB_log_system_tables_create(c.get()), -288);
  const std::string text = c.log.text();
  EXPECT_NE(text.find("Unable to create the " + std::string(test_user()) +
                      ".VLM_LOGFILES table, error = -51.\nSQL:\nCREATE TABLE vlm_logfiles ("),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("PRIMARY KEY (logfile_id)  USING INDEX PCTFREE 10 XYZZY,  CONSTRAINT "
                      "vlm_logfiles_uk  UNIQUE (logfile_name)  USING INDEX PCTFREE 10 XYZZY) \n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("DBMS error code: 933\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Warning: DBTUNE"), std::string::npos);

  set_keyword("LOGFILE_DEFAULTS", {{"LF_INDEXES", "PCTFREE 10"}});
  set_keyword(keyword_of_test_user(), {{"LD_INDEX_ROWID", "BOGUS 1"}});
  EXPECT_EQ(DB_log_system_tables_create(c.get()), -288);
  EXPECT_NE(c.log.text().find("VLM_LOGFILE_DATA_IDX2 index, error = -51.\nSQL:\nCREATE INDEX "
                              "vlm_logfile_data_idx2 ON vlm_logfile_data (vlm_row_id) BOGUS 1\n"),
            std::string::npos)
      << c.log.text();
  // What was made stays; the next creation goes on from there, without
  // making the shared table's indexes again.
  EXPECT_EQ(user_object("VLM_LOGFILES"), "1");
  set_keyword(keyword_of_test_user(), {{"LF_STORAGE", "PCTFREE 20"}});
  ASSERT_EQ(DB_log_system_tables_create(c.get()), 0) << c.log.text();
  EXPECT_EQ(user_object("VLM_LOGFILE_DATA_IDX2"), "0");
  EXPECT_EQ(db_log_system_tables_check(c.get()), 0);
}

TEST_F(SystemTables, OnlyTheMissingObjectsAreMade)
{
  ASSERT_EQ(DB_log_system_tables_create(c.get()), 0);
  ASSERT_EQ(c.sql("DROP INDEX vlm_logfile_data_idx2"), 0);
  ASSERT_EQ(c.sql("DROP TABLE vlm_logfiles"), 0);
  EXPECT_EQ(db_log_system_tables_check(c.get()), -37);
  ASSERT_EQ(DB_log_system_tables_create(c.get()), 0);
  EXPECT_EQ(user_object("VLM_LOGFILES"), "1");
  EXPECT_EQ(user_object("VLM_LOGFILE_DATA_IDX2"), "0");
}

TEST_F(SystemTables, CheckInANewSessionWithAnUnusedSequence)
{
  ASSERT_EQ(DB_log_system_tables_create(c.get()), 0);
  LogConnection fresh;
  ASSERT_EQ(fresh.status, 0);
  EXPECT_EQ(db_log_system_tables_check(fresh.get()), 0);
  ASSERT_EQ(fresh.sql("DROP SEQUENCE vlm_logfile_lid_gen"), 0);
  EXPECT_EQ(db_log_system_tables_check(fresh.get()), -37);
  EXPECT_EQ(db_log_probe_statement(fresh.get(), nullptr), -66);
}

} // namespace
} // namespace vlmdb::test::system_tables_test
