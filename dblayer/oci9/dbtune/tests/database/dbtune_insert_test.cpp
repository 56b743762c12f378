// The single-row insert through vlm.dbtune_util.insert_dbtune and the map
// of its errors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/db_sda.h"
#include "dbtune/insert/dbtune_insert.h"
#include "dbtune/insert/insert_batch.h"
#include "dbtune/tests/database/dbtune_writes.h"

namespace vlmdb::test
{
namespace
{

class DbtuneInsert : public DbtuneWrites
{
protected:
  static void SetUpTestSuite()
  {
    DbtuneWrites::SetUpTestSuite();
    // Application errors the procedure passes on, raised by the table.
    const std::string out = superuser(
        "CREATE OR REPLACE FUNCTION vlm.dbtune_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ "
        "BEGIN IF NEW.keyword = 'REFUSED10' THEN RAISE EXCEPTION 'ORA-20010: refused'; "
        "ELSIF NEW.keyword = 'REFUSED999' THEN RAISE EXCEPTION 'ORA-20999: refused'; END IF; "
        "RETURN NEW; END $$; "
        "DROP TRIGGER IF EXISTS dbtune_refuse ON vlm.dbtune; "
        "CREATE TRIGGER dbtune_refuse BEFORE INSERT ON vlm.dbtune FOR EACH ROW "
        "EXECUTE FUNCTION vlm.dbtune_refuse()");
    ASSERT_EQ(out.rfind("error", 0), std::string::npos) << out;
  }
  void SetUp() override
  {
    DbtuneWrites::SetUp();
    db_sda_init(admin.get(), &sda);
    sda.binds_requested = DB_DBTUNE_INSERT_BINDS;
    ASSERT_EQ(db_sda_prepare_stmt(&sda, DB_DBTUNE_INSERT_BLOCK), 0);
  }
  void TearDown() override
  {
    db_sda_free(&sda);
    db_transaction_rollback(admin.get());
  }
  int32_t insert(std::string keyword, std::string parameter, const std::string &config)
  {
    keyword.resize(keyword.size() + 1);
    parameter.resize(parameter.size() + 1);
    return S_insert_dbtuneTab_row(admin.get(), &sda, keyword.data(), parameter.data(),
                                  config.c_str(), &failed);
  }
  DB_SDA sda;
  DB_DBTUNE_ROW failed{};
};

TEST_F(DbtuneInsert, RowsGoInUpperCasedWithTheConfigStringAsGiven)
{
  char keyword[] = "my_keyword";
  char parameter[] = "b_storage";
  ASSERT_EQ(S_insert_dbtuneTab_row(admin.get(), &sda, keyword, parameter, "pctfree 0", &failed), 0);
  EXPECT_STREQ(keyword, "MY_KEYWORD");
  EXPECT_STREQ(parameter, "B_STORAGE");
  ASSERT_EQ(insert("MY_KEYWORD", "UI_TEXT", ""), 0);
  ASSERT_EQ(db_transaction_commit(admin.get()), 0);
  const std::string rows = committed_rows();
  EXPECT_TRUE(rows == "MY_KEYWORD:B_STORAGE=pctfree 0|MY_KEYWORD:UI_TEXT=<null>" ||
              rows == "MY_KEYWORD:B_STORAGE=pctfree 0|MY_KEYWORD:UI_TEXT=")
      << rows;
  EXPECT_STREQ(failed.keyword, "");
}

TEST_F(DbtuneInsert, ErrorsMapToStatuses)
{
  ASSERT_EQ(insert("TAKEN", "B_STORAGE", "x"), 0);
  struct Case {
    const char *keyword, *parameter;
    std::string config;
    int32_t status, ext_error;
  };
  const Case cases[] = {
      {"REFUSED10", "B_STORAGE", "x", -10, 0},
      {"REFUSED999", "B_STORAGE", "x", -51, -20999},
      {"TAKEN", "B_STORAGE", "y", -51, -1},                      // unique key
      {"LONG", "B_STORAGE", std::string(2049, 'c'), -41, -1401}, // longer than the column
      {"", "B_STORAGE", "x", -51, -1400},                        // an empty keyword is NULL
  };
  for (const Case &c : cases) {
    failed = DB_DBTUNE_ROW{};
    EXPECT_EQ(insert(c.keyword, c.parameter, c.config), c.status) << c.keyword;
    EXPECT_EQ(admin->error.vlm_error, c.status) << c.keyword;
    EXPECT_EQ(admin->error.ext_error, c.ext_error) << c.keyword;
    EXPECT_STREQ(admin->error.err_msg1,
                 "Error executing stored procedure vlm.dbtune_util.insert_dbtune");
    EXPECT_NE(admin->error.err_msg2[0], '\0') << c.keyword;
    EXPECT_EQ(std::string(failed.keyword, strnlen(failed.keyword, sizeof failed.keyword)),
              c.keyword);
    EXPECT_STREQ(failed.parameter_name, c.parameter);
    EXPECT_EQ(std::string(failed.config_string), c.config.substr(0, 2047));
  }
  ASSERT_EQ(db_transaction_commit(admin.get()), 0);
  EXPECT_EQ(committed_rows(), "TAKEN:B_STORAGE=x");
}

// Rows sent together keep the single-row outcome: a failing middle row is
// reported with its own status, the rows before it stay and those after it
// are undone, even where they went in.
TEST_F(DbtuneInsert, ABatchStopsAtItsFirstFailingRow)
{
  ASSERT_EQ(insert("TAKEN", "B_STORAGE", "x"), 0);
  struct Case {
    const char *keyword;
    std::string config;
    int32_t status, ext_error;
  };
  const Case cases[] = {
      {"TAKEN", "y", -51, -1},
      {"LONG", std::string(2049, 'c'), -41, -1401},
      {"REFUSED10", "x", -10, 0},
      {"", "x", -51, -1400},
  };
  for (const Case &c : cases) {
    DbtuneInsertBatch batch(admin.get());
    ASSERT_EQ(batch.prepare("prepare"), 0);
    batch.add("first", "b_storage", "1");
    batch.add("second", "b_storage", "");
    batch.add(c.keyword, "b_storage", c.config.c_str());
    batch.add("fourth", "b_storage", "4");
    batch.add("TAKEN", "b_storage", "5"); // fails after the failure
    failed = DB_DBTUNE_ROW{};
    int32_t kept = -1;
    std::vector<int32_t> seen_rows;
    EXPECT_EQ(batch.flush(&failed, &kept, [&](int32_t row) { seen_rows.push_back(row); }),
              c.status)
        << c.keyword;
    EXPECT_EQ(batch.size(), 0);
    EXPECT_EQ(kept, 2) << c.keyword;
    EXPECT_EQ(seen_rows, (std::vector<int32_t>{0, 1, 2})) << c.keyword;
    EXPECT_EQ(admin->error.vlm_error, c.status) << c.keyword;
    EXPECT_EQ(admin->error.ext_error, c.ext_error) << c.keyword;
    EXPECT_STREQ(admin->error.err_msg1,
                 "Error executing stored procedure vlm.dbtune_util.insert_dbtune");
    EXPECT_STREQ(failed.keyword, c.keyword);
    EXPECT_STREQ(failed.parameter_name, "B_STORAGE");
    EXPECT_EQ(std::string(failed.config_string), c.config.substr(0, 2047));
    ASSERT_EQ(db_transaction_commit(admin.get()), 0);
    const std::string rows = committed_rows();
    EXPECT_TRUE(rows == "TAKEN:B_STORAGE=x|FIRST:B_STORAGE=1|SECOND:B_STORAGE=<null>" ||
                rows == "TAKEN:B_STORAGE=x|FIRST:B_STORAGE=1|SECOND:B_STORAGE=")
        << c.keyword << ": " << rows;
    superuser("DELETE FROM vlm.dbtune WHERE keyword <> 'TAKEN'");
  }

  // A clean batch puts every row in, in order.
  DbtuneInsertBatch batch(admin.get());
  ASSERT_EQ(batch.prepare("prepare"), 0);
  for (const char *keyword : {"a", "b", "c"})
    batch.add(keyword, "ui_text", keyword);
  int32_t kept = -1;
  ASSERT_EQ(batch.flush(&failed, &kept), 0);
  EXPECT_EQ(kept, 3);
  ASSERT_EQ(db_transaction_commit(admin.get()), 0);
  EXPECT_EQ(committed_rows(), "TAKEN:B_STORAGE=x|A:UI_TEXT=a|B:UI_TEXT=b|C:UI_TEXT=c");
}

TEST_F(DbtuneInsert, AStatementThatCannotBeBoundIsADatabaseError)
{
  DB_SDA other;
  db_sda_init(admin.get(), &other);
  other.binds_requested = DB_DBTUNE_INSERT_BINDS;
  ASSERT_EQ(db_sda_prepare_stmt(&other, "BEGIN NULL; END;"), 0);
  char keyword[] = "K";
  char parameter[] = "P";
  EXPECT_EQ(S_insert_dbtuneTab_row(admin.get(), &other, keyword, parameter, "v", &failed), -51);
  EXPECT_EQ(admin->error.vlm_error, -51);
  EXPECT_NE(admin->error.ext_error, 0);
  EXPECT_STREQ(failed.keyword, "K");
  db_sda_free(&other);
}

TEST_F(DbtuneInsert, OnlyVlmMayInsert)
{
  Instance user;
  user.open_test_user();
  DB_SDA other;
  db_sda_init(user.get(), &other);
  other.binds_requested = DB_DBTUNE_INSERT_BINDS;
  int32_t status = db_sda_prepare_stmt(&other, DB_DBTUNE_INSERT_BLOCK);
  if (status == 0) {
    char keyword[] = "K";
    char parameter[] = "P";
    status = S_insert_dbtuneTab_row(user.get(), &other, keyword, parameter, "v", &failed);
  }
  EXPECT_EQ(status, -25); // the package's -20025
  EXPECT_EQ(user->error.ext_error, 0);
  db_sda_free(&other);
  db_transaction_commit(user.get());
  EXPECT_EQ(committed_rows(), "");
}

} // namespace
} // namespace vlmdb::test
