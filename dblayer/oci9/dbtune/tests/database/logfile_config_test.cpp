// The log-file storage keyword read from VLM.DBTUNE, and the row fetcher
// under it.
#include <gtest/gtest.h>

#include <string>

#include "dbtune/dbtune_rows.h"
#include "dbtune/logfile_config.h"
#include "dbtune/tests/database/dbtune_fixture.h"

namespace vlmdb::test
{
namespace
{

class LogfileConfig : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    ensure_dbtune_table();
  }
  void SetUp() override
  {
    set_keyword("LOGFILE_DEFAULTS", {});
    set_keyword("LOGFILE_SCOTT", {});
    instance.open_test_user();
  }
  Instance instance;
  DB_LOGFILE_CONFIG config{};
};

TEST_F(LogfileConfig, NoRowsAnywhereLeavesTheRecordCleared)
{
  ASSERT_EQ(db_read_logfile_config(instance.get(), &config, "LOGFILE_SCOTT"), 0);
  EXPECT_EQ(config.found_count, 0);
  EXPECT_EQ(config.SESSION_TEMP_TABLE, 65535);
  EXPECT_EQ(db_logfile_clause(&config, config.LF_STORAGE), nullptr);
}

TEST_F(LogfileConfig, OwnRowsWinAndDefaultsFillTheRest)
{
  set_keyword("LOGFILE_DEFAULTS", {{"LF_STORAGE", "PCTFREE 5"},
                                   {"LD_STORAGE", "PCTFREE 6"},
                                   {"SESSION_TEMP_TABLE", "x1"},
                                   {"LD_INDEX_ROWID", "NULL"}});
  set_keyword("LOGFILE_SCOTT", {{"lf_storage", "PCTFREE 9"}, {"UI_TEXT", "ignored"}});
  // The keyword is looked up upper-cased.
  ASSERT_EQ(db_read_logfile_config(instance.get(), &config, "logfile_scott"), 0);
  EXPECT_EQ(config.found_count, 2 * 100 + 4);
  EXPECT_STREQ(config.LF_STORAGE, "PCTFREE 9");
  EXPECT_STREQ(config.LD_STORAGE, "PCTFREE 6");
  EXPECT_STREQ(config.LD_INDEX_ROWID, "");
  EXPECT_EQ(config.SESSION_TEMP_TABLE, 1);
  EXPECT_STREQ(db_logfile_clause(&config, config.LF_STORAGE), "PCTFREE 9");
  EXPECT_EQ(db_logfile_clause(&config, config.LF_INDEXES), nullptr);
}

TEST_F(LogfileConfig, SessionTempTableWithoutAnySettingIsZero)
{
  set_keyword("LOGFILE_SCOTT", {{"SESSION_INDEX", "PCTFREE 1"}});
  ASSERT_EQ(db_read_logfile_config(instance.get(), &config, "LOGFILE_SCOTT"), 0);
  EXPECT_EQ(config.found_count, 100);
  EXPECT_EQ(config.SESSION_TEMP_TABLE, 0);
  EXPECT_STREQ(config.SESSION_INDEX, "PCTFREE 1");
}

TEST_F(LogfileConfig, EmptyKeywordReadsTheDefaultsAlone)
{
  set_keyword("LOGFILE_DEFAULTS", {{"LF_INDEXES", "PCTFREE 3"}});
  set_keyword("LOGFILE_SCOTT", {{"LF_STORAGE", "PCTFREE 9"}});
  ASSERT_EQ(db_read_logfile_config(instance.get(), &config, ""), 0);
  EXPECT_EQ(config.found_count, 100);
  EXPECT_STREQ(config.LF_INDEXES, "PCTFREE 3");
  EXPECT_STREQ(config.LF_STORAGE, "");
}

TEST_F(LogfileConfig, FetcherReadsRowsInBatchesOfAHundred)
{
  DbtuneRows rows;
  for (int i = 0; i < 230; ++i)
    rows.emplace_back("P" + std::to_string(i), i == 7 ? "NULL" : "v" + std::to_string(i));
  set_keyword("LOGFILE_SCOTT", rows);
  DB_DBTUNE_ROW_LIST list{};
  ASSERT_EQ(db_fetch_dbtune_rows(instance.get(), "logfile_scott", "", &list, DBTUNE_FETCH_KEYWORD),
            0);
  ASSERT_EQ(list.count, 230);
  int nulls = 0;
  for (int32_t i = 0; i < list.count; ++i) {
    EXPECT_STREQ(list.keyword[i], "LOGFILE_SCOTT");
    nulls += list.config_string[i][0] == '\0';
  }
  EXPECT_EQ(nulls, 1);
  db_free_dbtune_rows(&list);
  EXPECT_EQ(list.count, 0);
}

} // namespace
} // namespace vlmdb::test
