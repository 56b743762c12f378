// The loader of one parsed keyword block: verbatim rows, clauses from the
// records with their fall-backs, marks, and a failing insert.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "dbtune/defaults/param_flags.h"
#include "dbtune/file/block_parser.h"
#include "dbtune/file/block_scan.h"
#include "dbtune/load/block_load.h"
#include "dbtune/tests/database/keyword_home.h"

namespace vlmdb::test
{
namespace
{

class BlockLoad : public KeywordFileTest
{
protected:
  // Parses the first block of the text and loads it.
  int32_t load(std::string text)
  {
    S_init_layer_config(layer.get());
    S_init_logfile_config(logfile.get());
    S_init_raster_config(raster.get());
    FILE *file = fmemopen(text.data(), text.size(), "r");
    char line[DB_DBTUNE_LINE_SIZE];
    db_dbtune_scan_blocks(
        file, line, [](const char *) { return true; },
        [&](const char *keyword, bool *stop) {
          *stop = true;
          return S_parse_keyword_block(admin.get(), file, layer.get(), logfile.get(),
                                       raster.get(), 0, keyword, &rows, line);
        });
    std::fclose(file);
    return S_insert_dbtuneTab_data(admin.get(), &rows, layer.get(), logfile.get(), raster.get(),
                                   &failed, &seen);
  }
  void TearDown() override
  {
    db_free_dbtune_rows(&rows);
    KeywordFileTest::TearDown();
  }
  std::unique_ptr<DB_LAYER_CONFIG> layer = std::make_unique<DB_LAYER_CONFIG>();
  std::unique_ptr<DB_LOGFILE_CONFIG> logfile = std::make_unique<DB_LOGFILE_CONFIG>();
  std::unique_ptr<DB_RASTER_CONFIG> raster = std::make_unique<DB_RASTER_CONFIG>();
  DB_DBTUNE_ROW_LIST rows{};
  DB_DBTUNE_ROW failed{};
  DB_DBTUNE_PARAM_SEEN seen{};
};

TEST_F(BlockLoad, OlderFeatureIndexFillsTheThreeCurrentOnes)
{
  ASSERT_EQ(load("##K\nF_STORAGE \"PCTFREE 0\"\nF_INDEX_1 \"INITRANS 4\"\nEND\n"), 0);
  EXPECT_EQ(rows_in_transaction(), "K:F_STORAGE=PCTFREE 0|K:F_INDEX_FID=INITRANS 4|"
                                   "K:F_INDEX_AREA=INITRANS 4|K:F_INDEX_LEN=INITRANS 4");
  EXPECT_EQ(rows.count, 0);
}

TEST_F(BlockLoad, AnIndexTablespaceAloneGoesToItsOwnFamily)
{
  const std::string t = " TABLESPACE IDX ";
  ASSERT_EQ(load("##DEFAULTS\nINDEX_TABLESPACE IDX\nEND\n"), 0);
  EXPECT_EQ(rows_in_transaction(),
            "DEFAULTS:F_INDEX_FID=" + t + "|DEFAULTS:F_INDEX_AREA=" + t +
                "|DEFAULTS:F_INDEX_LEN=" + t + "|DEFAULTS:B_INDEX_ROWID=" + t +
                "|DEFAULTS:B_INDEX_SHAPE=" + t + "|DEFAULTS:B_INDEX_USER=" + t +
                "|DEFAULTS:S_INDEX_ALL=" + t + "|DEFAULTS:S_INDEX_SP_FID=" + t);
  EXPECT_EQ(seen.flags[db_dbtune_param_flag("DEFAULTS", "S_INDEX_ALL")], 1);
  db_transaction_rollback(admin.get());
  ASSERT_EQ(load("##LOGFILE_DEFAULTS\nINDEX_TABLESPACE IDX\nEND\n"), 0);
  EXPECT_EQ(rows_in_transaction(), "LOGFILE_DEFAULTS:LF_INDEXES=" + t +
                                       "|LOGFILE_DEFAULTS:LD_INDEX_DATA_ID=" + t +
                                       "|LOGFILE_DEFAULTS:LD_INDEX_ROWID=" + t);
}

TEST_F(BlockLoad, NamesUpperCasedValuesAsWrittenSystemTablesLast)
{
  ASSERT_EQ(load("##data_dictionary\nstates_table \"PctFree 5\"\nui_text \"Mixed Case\"\n"
                 "b_storage \"X\"\nEND\n"),
            0);
  EXPECT_EQ(rows_in_transaction(), "DATA_DICTIONARY:UI_TEXT=Mixed Case|"
                                   "DATA_DICTIONARY:B_STORAGE=X|DATA_DICTIONARY:STATES_TABLE=PctFree 5");
  EXPECT_EQ(seen.flags[db_dbtune_param_flag("DATA_DICTIONARY", "STATES_TABLE")], 1);
}

TEST_F(BlockLoad, TheTenthInsertFailingKeepsTheNineAndNamesTheRow)
{
  ASSERT_EQ(load("##K\nSDO_SRID 1\nSDO_LEVEL 2\nSDO_MAXLEVEL 3\nSDO_NUMTILES 4\nORDCNT 5\n"
                 "TESSELLATION 6\nSDO_ORDCNT 7\nCOMMENT \"c\"\nUI_TEXT \"u\"\nsdo_srid 10\nEND\n"),
            -51);
  EXPECT_EQ(long_scalar("SELECT count(*) FROM vlm.dbtune"), "9");
  EXPECT_EQ(rows.count, 10);
  EXPECT_STREQ(failed.keyword, "K");
  EXPECT_STREQ(failed.parameter_name, "SDO_SRID");
  EXPECT_STREQ(failed.config_string, "10");
}

} // namespace
} // namespace vlmdb::test
