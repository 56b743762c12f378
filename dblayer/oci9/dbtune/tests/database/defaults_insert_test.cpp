// The defaults pass: warnings and rows for the built-in parameters a load
// did not see.
#include <gtest/gtest.h>

#include <string>

#include "dbtune/defaults/defaults_insert.h"
#include "dbtune/tests/database/dbtune_writes.h"

namespace vlmdb::test
{
namespace
{

int32_t count_of(const std::string &text, const std::string &part)
{
  int32_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

class DefaultsInsert : public DbtuneWrites
{
protected:
  void TearDown() override
  {
    db_transaction_rollback(admin.get());
  }
  // Runs the pass with the warnings captured.
  int32_t run(const char *source = "dbtune.vlm")
  {
    testing::internal::CaptureStderr();
    const int32_t status =
        S_insert_dbtuneTab_defaults_data(admin.get(), source, &complete, &failed, &seen);
    warnings = testing::internal::GetCapturedStderr();
    return status;
  }
  std::string rows_after_commit()
  {
    EXPECT_EQ(db_transaction_commit(admin.get()), 0);
    return committed_rows();
  }
  DB_DBTUNE_KEYWORD_COMPLETE complete{};
  DB_DBTUNE_PARAM_SEEN seen{};
  DB_DBTUNE_ROW failed{};
  std::string warnings;
};

TEST_F(DefaultsInsert, NothingMissingAddsNothing)
{
  for (int32_t &flag : complete.flags)
    flag = 1;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(count_of(warnings, "WARNING"), 0);
  EXPECT_EQ(rows_after_commit(), "");
}

TEST_F(DefaultsInsert, EverythingMissingAddsEveryRowInTableOrder)
{
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(count_of(warnings, "WARNING"), 185);
  EXPECT_EQ(count_of(warnings, "WARNING: File dbtune.vlm does not contain"), 14);
  EXPECT_EQ(warnings.find("WARNING: dbtune.vlm does not contain DEFAULTS config parameter "
                          "'UI_TEXT'. \n\t Inserting the default values.\n"),
            0u)
      << warnings.substr(0, 200);
  const std::string rows = rows_after_commit();
  EXPECT_EQ(count_of(rows, "|"), 184);
  EXPECT_EQ(rows.rfind("DEFAULTS:UI_TEXT=", 0), 0u);
  EXPECT_EQ(rows.substr(rows.rfind('|') + 1),
            "TOPOLOGY_DEFAULTS::DIRTYAREAS:D_INDEX_STATE_ROWID=PCTFREE 0 INITRANS 4 NOLOGGING");
  EXPECT_NE(rows.find("|DEFAULTS:B_STORAGE=PCTFREE 0 INITRANS 4|"), std::string::npos);
  EXPECT_NE(rows.find("|DATA_DICTIONARY:B_STORAGE=PCTFREE 0 INITRANS 4 STORAGE (INITIAL 40K)|"),
            std::string::npos);
  for (const char *never :
       {"B_INDEX_RASTER", "A_INDEX_RASTER", "XML_IDX_INDEX_TEXT=", "XML_IDX_TEXT_UPDATE_MEMORY"}) {
    EXPECT_EQ(rows.find(never), std::string::npos) << never;
  }
  // The first 47 rows are DEFAULTS'.
  std::size_t at = 0;
  for (int i = 0; i < 47; ++i, at = rows.find('|', at) + 1)
    ASSERT_EQ(rows.compare(at, 9, "DEFAULTS:"), 0) << i;
  EXPECT_EQ(rows.compare(at, 17, "LOGFILE_DEFAULTS:"), 0);
}

TEST_F(DefaultsInsert, FlagsChooseTheRows)
{
  for (int32_t &flag : complete.flags)
    flag = 1;
  complete.flags[5] = 0; // DATA_DICTIONARY looked at row by row
  for (int32_t flag = 102; flag <= 114; ++flag)
    seen.flags[flag] = flag != 107; // all seen but STATES_TABLE
  seen.flags[0] = 0;                // DEFAULTS is complete: its flags are not read
  ASSERT_EQ(run("DBTUNE"), 0);
  EXPECT_EQ(warnings,
            "WARNING: DBTUNE does not contain DATA_DICTIONARY config parameter "
            "'STATES_TABLE'. \n\t Inserting the default values.\n\n"); // and the log's line break
  EXPECT_EQ(rows_after_commit(), "DATA_DICTIONARY:STATES_TABLE=INITRANS 4 STORAGE (INITIAL 1M)");
}

TEST_F(DefaultsInsert, AFailedRowStopsThePassWithTheRowsBeforeItUncommitted)
{
  // The fourth missing row already exists: its insert breaks the unique key.
  superuser("INSERT INTO vlm.dbtune VALUES ('DEFAULTS', 'XML_DOC_INDEX', 'mine')");
  ASSERT_EQ(run(), -51);
  EXPECT_EQ(admin->error.vlm_error, -51);
  EXPECT_EQ(admin->error.ext_error, -1);
  EXPECT_EQ(count_of(warnings, "WARNING"), 4);
  EXPECT_NE(warnings.find("Error insert data to DBTUNE table"), std::string::npos);
  EXPECT_STREQ(failed.parameter_name, "XML_DOC_INDEX");
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.dbtune"), "1"); // nothing committed
  EXPECT_EQ(scalar(admin.get(), "SELECT count(*) FROM vlm.dbtune"), "4");
}

TEST_F(DefaultsInsert, ALostConnectionIsReportedAndInsertsNothing)
{
  const std::string pid = scalar(admin.get(), "SELECT pg_backend_pid() FROM dual");
  ASSERT_NE(pid, "error");
  superuser("SELECT pg_terminate_backend(" + pid + ")");
  EXPECT_EQ(run(), -69);
  EXPECT_EQ(admin->error.vlm_error, -69);
  EXPECT_EQ(superuser("SELECT count(*) FROM vlm.dbtune"), "0");
}

} // namespace
} // namespace vlmdb::test
