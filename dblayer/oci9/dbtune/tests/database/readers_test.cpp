// The row fetcher and the raster, compress and log-file readers on the live
// cluster.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dbtune/dbtune_rows.h"
#include "dbtune/logfile_config.h"
#include "dbtune/readers/compress_config.h"
#include "dbtune/readers/raster_config.h"
#include "dbtune/tests/database/dbtune_fixture.h"

namespace vlmdb::test
{
namespace
{

class Readers : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    ensure_dbtune_table();
  }
  void SetUp() override
  {
    const std::string out = superuser("DELETE FROM vlm.dbtune");
    ASSERT_EQ(out.rfind("error", 0), std::string::npos) << out;
    instance.open_test_user();
  }
  int32_t fetch(const char *keyword, const char *defaults, DB_DBTUNE_FETCH_MODE mode)
  {
    db_free_dbtune_rows(&list);
    return db_fetch_dbtune_rows(instance.get(), keyword, defaults, &list, mode);
  }
  void TearDown() override
  {
    db_free_dbtune_rows(&list);
  }
  Instance instance;
  DB_DBTUNE_ROW_LIST list{};
};

TEST_F(Readers, FetcherModes)
{
  set_keyword("DEFAULTS", {{"B_STORAGE", "PCTFREE 1"}, {"UI_TEXT", "NULL"}});
  set_keyword("MINE", {{"B_STORAGE", "PCTFREE 2"}});
  set_keyword("Z_OTHER", {{"B_STORAGE", "x"}});
  set_keyword("a_lower", {{"B_STORAGE", "x"}});
  struct Case {
    const char *keyword, *defaults;
    DB_DBTUNE_FETCH_MODE mode;
    int32_t count;
  };
  const Case cases[] = {
      {"mine", "DEFAULTS", DBTUNE_FETCH_WITH_DEFAULT, 3},     // lower case finds upper-case rows
      {"", "DEFAULTS", DBTUNE_FETCH_WITH_DEFAULT, 2},         // the defaults alone
      {"defaults", "DEFAULTS", DBTUNE_FETCH_WITH_DEFAULT, 2}, // queried once, not twice
      {"mine", "DEFAULTS", DBTUNE_FETCH_KEYWORD, 1},
      {"NOBODY", "NOTHING", DBTUNE_FETCH_WITH_DEFAULT, 0},
      {"", "", DBTUNE_FETCH_ALL, 5},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(fetch(c.keyword, c.defaults, c.mode), 0) << c.keyword;
    EXPECT_EQ(list.count, c.count) << c.keyword;
  }
  // Byte order of keywords, as Oracle sorts them: upper case before lower.
  const char *order[] = {"DEFAULTS", "DEFAULTS", "MINE", "Z_OTHER", "a_lower"};
  for (int32_t i = 1; i < 5; ++i)
    EXPECT_STREQ(list.keyword[i], order[i]) << i;
  ASSERT_EQ(fetch("", "DEFAULTS", DBTUNE_FETCH_WITH_DEFAULT), 0);
  for (int32_t i = 0; i < list.count; ++i) {
    if (std::string(list.parameter_name[i]) == "UI_TEXT")
      EXPECT_STREQ(list.config_string[i], ""); // NULL reads as empty
  }
}

TEST_F(Readers, ManyRowsArriveInBatchesInFetchOrder)
{
  std::string sql;
  for (int i = 0; i < 250; ++i) {
    sql += "INSERT INTO vlm.dbtune VALUES ('MANY', 'P" + std::to_string(1000 + i) + "', 'v" +
           std::to_string(i) + "');";
  }
  superuser(sql);
  ASSERT_EQ(fetch("many", "DEFAULTS", DBTUNE_FETCH_WITH_DEFAULT), 0);
  ASSERT_EQ(list.count, 250);
  std::string fetched;
  for (int32_t i = 0; i < list.count; ++i)
    fetched += std::string(i ? "," : "") + list.config_string[i];
  EXPECT_EQ(fetched, superuser("SELECT string_agg(config_string, ',') FROM vlm.dbtune"));
}

TEST_F(Readers, RasterKeyword)
{
  auto config = std::make_unique<DB_RASTER_CONFIG>();
  // An empty keyword reads DEFAULTS and succeeds without any row.
  EXPECT_EQ(db_read_raster_config(instance.get(), config.get(), ""), 0);
  EXPECT_EQ(db_read_raster_config(instance.get(), config.get(), nullptr), -65);
  set_keyword("DEFAULTS", {{"RAS_STORAGE", "PCTFREE 1"}, {"BLK_INDEX_COMPOSITE", "PCTFREE 3"}});
  EXPECT_EQ(db_read_raster_config(instance.get(), config.get(), "NO_SUCH"), -313);
  EXPECT_STREQ(config->RAS_STORAGE, "");
  EXPECT_EQ(db_read_raster_config(instance.get(), config.get(), "DEF"), -313);
  set_keyword("RASTERS", {{"RAS_STORAGE", "PCTFREE 9"}, {"RASTER_BINARY_TYPE", "BLOB"}});
  ASSERT_EQ(db_read_raster_config(instance.get(), config.get(), "rasters"), 0);
  EXPECT_STREQ(config->RAS_STORAGE, "PCTFREE 9");
  EXPECT_STREQ(config->BLK_INDEX_COMPOSITE, "PCTFREE 3");
  EXPECT_STREQ(config->RASTER_BINARY_TYPE, "BLOB");
}

TEST_F(Readers, CompressRollbackSegmentOfDefaultsOnly)
{
  DB_COMPRESS_CONFIG config{};
  set_keyword("DEFAULTS", {{"B_STORAGE", "PCTFREE 1"}});
  set_keyword("OTHER", {{"COMPRESS_ROLLBACK_SEGMENT", "NOT_THIS"}});
  ASSERT_EQ(db_read_compress_config(instance.get(), &config), 0);
  EXPECT_EQ(config.found, 0);
  set_keyword("DEFAULTS", {{"compress_rollback_segment", "RBS_BIG"}});
  ASSERT_EQ(db_read_compress_config(instance.get(), &config), 0);
  EXPECT_EQ(config.found, 1);
  EXPECT_STREQ(config.COMPRESS_ROLLBACK_SEGMENT, "RBS_BIG");
}

TEST_F(Readers, LogfileKeywordOwnsOnlyItsWholeName)
{
  auto config = std::make_unique<DB_LOGFILE_CONFIG>();
  ASSERT_EQ(db_read_logfile_config(instance.get(), config.get(), "LOGFILE_SCOTT"), 0);
  EXPECT_EQ(config->found_count, 0);
  EXPECT_EQ(config->SESSION_TEMP_TABLE, 65535);
  // "LOGFILE_" is a leading part of LOGFILE_DEFAULTS: those rows count 1.
  set_keyword("LOGFILE_DEFAULTS", {{"LF_STORAGE", "PCTFREE 5"}});
  ASSERT_EQ(db_read_logfile_config(instance.get(), config.get(), "LOGFILE_"), 0);
  EXPECT_EQ(config->found_count, 1);
  EXPECT_STREQ(config->LF_STORAGE, "PCTFREE 5");
}

} // namespace
} // namespace vlmdb::test
