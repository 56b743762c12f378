// The keyword block parser: the grammar of blocks, values by their
// parameter's class, continuation lines and where values are stored.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "dbtune/file/block_parser.h"
#include "dbtune/file/block_scan.h"
#include "dbtune/file/param_names.h"

namespace
{

struct Parsed {
  std::string keyword; // of the first block; empty when none was parsed
  std::string rows;    // "NAME=value|..." in the order read
  int32_t status = 0;
  DB_DBTUNE_ROW refused{};
  std::unique_ptr<DB_LAYER_CONFIG> layer = std::make_unique<DB_LAYER_CONFIG>();
  std::unique_ptr<DB_LOGFILE_CONFIG> logfile = std::make_unique<DB_LOGFILE_CONFIG>();
  std::unique_ptr<DB_RASTER_CONFIG> raster = std::make_unique<DB_RASTER_CONFIG>();
};

// The first block of the file text, parsed as the import parses it; the
// parser's status is `expected`.
Parsed parse_first_block(std::string text, int32_t expected = 0)
{
  Parsed parsed;
  S_init_layer_config(parsed.layer.get());
  S_init_logfile_config(parsed.logfile.get());
  S_init_raster_config(parsed.raster.get());
  FILE *file = fmemopen(text.data(), text.size(), "r");
  EXPECT_NE(file, nullptr);
  char line[DB_DBTUNE_LINE_SIZE];
  DB_DBTUNE_ROW_LIST rows{};
  const int32_t status = db_dbtune_scan_blocks(
      file, line, [](const char *) { return true; },
      [&](const char *keyword, bool *stop) {
        *stop = true;
        parsed.keyword = keyword;
        return S_parse_keyword_block(nullptr, file, parsed.layer.get(), parsed.logfile.get(),
                                     parsed.raster.get(), 0, keyword, &rows, line,
                                     &parsed.refused);
      });
  EXPECT_EQ(status, expected);
  parsed.status = status;
  for (int32_t i = 0; i < rows.count; ++i) {
    EXPECT_EQ(std::string(rows.keyword[i]), parsed.keyword);
    parsed.rows += std::string(i ? "|" : "") + rows.parameter_name[i] + "=" + rows.config_string[i];
  }
  db_free_dbtune_rows(&rows);
  std::fclose(file);
  return parsed;
}

struct BlockCase {
  const char *what;
  const char *text;
  const char *keyword;
  const char *rows;
};

class BlockGrammar : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P(BlockGrammar, RecordsTheRowsOfTheFirstBlock)
{
  const BlockCase &c = GetParam();
  const Parsed parsed = parse_first_block(c.text);
  EXPECT_EQ(parsed.keyword, c.keyword);
  EXPECT_EQ(parsed.rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    KeywordFile, BlockGrammar,
    ::testing::Values(
        BlockCase{"lines outside blocks and ### lines are ignored",
                  "F_STORAGE \"x\"\n###NOT\nB_STORAGE \"y\"\n  \t##K1 trailing words\n"
                  "F_STORAGE\t\"PCTFREE 0\"\nEND\n",
                  "K1", "F_STORAGE=PCTFREE 0"},
        BlockCase{"a block without END runs on into the next block",
                  "##K1\nF_STORAGE \"A\"\n##K2\nB_STORAGE \"B\"\nEND\n", "K1",
                  "F_STORAGE=A|B_STORAGE=B"},
        BlockCase{"a name beginning with END ends the block",
                  "##K1\nF_STORAGE \"A\"\nENDING\nB_STORAGE \"B\"\n", "K1", "F_STORAGE=A"},
        BlockCase{"an unclosed string goes on over a line that names no parameter",
                  "##K\nF_STORAGE \"PCTFREE 0\nINITRANS 4\"\nEND\n", "K",
                  "F_STORAGE=PCTFREE 0 INITRANS 4 "},
        BlockCase{"an unclosed string ends before a parameter line",
                  "##K\nF_STORAGE \"PCTFREE 0\nF_INDEX_FID \"INITRANS 4\"\nEND\n", "K",
                  "F_STORAGE=PCTFREE 0|F_INDEX_FID=INITRANS 4"},
        BlockCase{"a # inside quotes cuts the string", "##K\nF_STORAGE \"PCTFREE#5\"\nEND\n",
                  "K", "F_STORAGE=PCTFREE"},
        BlockCase{"a bare string ends at the first tab or quote",
                  "##K\nB_INDEX_RASTER  PCTFREE 5\tignored\nUI_TEXT \"\"\nCOMMENT a\"b\n"
                  "END\n",
                  "K", "B_INDEX_RASTER=PCTFREE 5|COMMENT=a"},
        BlockCase{"the ## of a last line opens nothing", "text\n##", "", ""},
        BlockCase{"words, numbers and reals by their parameter's rule",
                  "##K\nGEOMETRY_STORAGE \"sdo_geometry\"\nSDO_LB_1 -180\n"
                  "SDO_TOLERANCE_1 0.0005\nSDO_PCTINCREASE 120\nSDO_SRID \"abc 42\"\n"
                  "ORDCNT -3\nSDO_INDEX rtree\nSDO_LAYER_GTYPE polygon\nSDO_VERIFY truex\n"
                  "UNKNOWN_NAME 5\nEND\n",
                  "K",
                  "GEOMETRY_STORAGE=SDO_GEOMETRY|SDO_LB_1=-180.000000|"
                  "SDO_TOLERANCE_1=0.000500000000|SDO_SRID=42|ORDCNT=3|SDO_INDEX=RTREE|"
                  "SDO_VERIFY=TRUE"},
        BlockCase{"old per-table values",
                  "##K\nF_PCTFREE 20\nF_ITRANS 256\nF_MAXX unlimited\nF_MAXX 0\nF_INIT 64K\n"
                  "END\n",
                  "K", "F_PCTFREE=20|F_MAXX=unlimited|F_MAXX=unlimited|F_INIT=64K"}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(KeywordFile, ValuesReachTheirRecordFields)
{
  const Parsed parsed = parse_first_block(
      "##LOGFILE_K\nF_STORAGE \"PCTFREE 0\"\nLD_INDEX_1 \"INITRANS 4\"\n"
      "RAS_STORAGE \"NOLOGGING\"\nSESSION_TEMP_TABLE \"-1x\"\nSTATES_TABLE \"T\"\n"
      "INDEX_TABLESPACE IDX\nSDO_ORDCNT 3\nSDO_UB_2 90\nSDO_VERIFY FALSE\nEND\n");
  const DB_LAYER_CONFIG &layer = *parsed.layer;
  EXPECT_STREQ(layer.F_STORAGE, "PCTFREE 0");
  EXPECT_STREQ(parsed.logfile->LD_INDEX_1, "INITRANS 4");
  EXPECT_STREQ(parsed.raster->RAS_STORAGE, "NOLOGGING");
  EXPECT_EQ(static_cast<int16_t>(parsed.logfile->SESSION_TEMP_TABLE), -1);
  // System-table clauses are kept only for DATA_DICTIONARY keywords.
  EXPECT_STREQ(layer.STATES_TABLE, "");
  EXPECT_STREQ(parsed.logfile->INDEX_TABLESPACE, "IDX");
  EXPECT_STREQ(layer.INDEX_TABLESPACE, "");
  EXPECT_EQ(layer.SDO_ORDCNT, 3);
  EXPECT_EQ(layer.ORDCNT, 3);
  EXPECT_EQ(layer.SDO_DIM[1].SDO_UB, 90.0);
  EXPECT_EQ(layer.DIM_Y_UPPER, 90.0);
  EXPECT_EQ(layer.dim_given[3], 0);
  EXPECT_EQ(layer.dim_given[0], -1);
  EXPECT_EQ(layer.SDO_VERIFY, 0);
  EXPECT_EQ(layer.VERIFY_GEOMETRY, 0);
  EXPECT_EQ(layer.found_count, 9 * 100);
}

// A value is held whole up to its field's last character; one character
// more stops the block with -41, the row named with its value cut to the
// row's field, the values before it kept and nothing of it stored.
TEST(KeywordFile, AValueLongerThanItsFieldIsRefusedNotCut)
{
  const std::string clause(2047, 'c');
  const std::string two_lines = std::string(1500, 'd') + "\n" + std::string(547, 'e');
  struct Case {
    std::string line;
    const char *name;   // refused parameter; null when the value is held
    std::string stored; // the row's value, or the refused row's value
  };
  const Case cases[] = {
      {"F_STORAGE \"" + clause + "\"", nullptr, clause},
      {"F_STORAGE \"" + clause + "c\"", "F_STORAGE", clause},
      {"COMMENT " + clause + "c", "COMMENT", clause},
      // 1500 + a blank + 547 + the trailing blank: 2049 characters.
      {"F_INDEX_1 \"" + two_lines, "F_INDEX_1", std::string(1500, 'd') + " " +
                                                   std::string(546, 'e')},
      {"XML_DOC_MODE \"" + std::string(31, 'm') + "\"", nullptr, std::string(31, 'm')},
      {"XML_DOC_MODE \"" + std::string(32, 'm') + "\"", "XML_DOC_MODE", std::string(32, 'm')},
      {"GEOMETRY_STORAGE " + std::string(31, 'w'), nullptr, std::string(31, 'W')},
      {"GEOMETRY_STORAGE " + std::string(32, 'w'), "GEOMETRY_STORAGE", std::string(32, 'w')},
      {"SDO_DIMNAME_2 " + std::string(64, 'x'), "SDO_DIMNAME_2", std::string(64, 'x')},
      {"F_TBLSP " + std::string(40, 't'), "F_TBLSP", std::string(40, 't')},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line.substr(0, 40));
    const Parsed parsed = parse_first_block("##K\nUI_TEXT \"before\"\n" + c.line + "\nEND\n",
                                            c.name ? -41 : 0);
    if (c.name == nullptr) {
      EXPECT_EQ(parsed.rows, "UI_TEXT=before|" + std::string(c.line, 0, c.line.find(' ')) + "=" +
                                 c.stored);
      continue;
    }
    EXPECT_EQ(parsed.rows, "UI_TEXT=before");
    EXPECT_STREQ(parsed.refused.keyword, "K");
    EXPECT_STREQ(parsed.refused.parameter_name, c.name);
    EXPECT_EQ(std::string(parsed.refused.config_string), c.stored);
    EXPECT_STREQ(parsed.layer->F_STORAGE, "");
    EXPECT_STREQ(parsed.layer->GEOMETRY_STORAGE, "");
    EXPECT_STREQ(parsed.layer->XML_DOC_MODE, "");
  }
}

TEST(KeywordFile, TheExportQuotesClausesAndKindWordsOnly)
{
  for (const char *quoted : {"F_STORAGE", "ui_text", "GEOMETRY_STORAGE", "SDO_DIMNAME_3",
                             "SDO_VERIFY", "VERIFY_GEOMETRY", "F_INDEX_1"})
    EXPECT_EQ(S_is_quoted_dbtune_param(quoted), 1) << quoted;
  for (const char *bare : {"B_INDEX_RASTER", "A_INDEX_RASTER", "SESSION_TEMP_TABLE", "SDO_LB_1",
                           "SDO_SRID", "SDO_TABLESPACE", "F_PCTFRE", "SOMETHING_ELSE"})
    EXPECT_EQ(S_is_quoted_dbtune_param(bare), 0) << bare;
  EXPECT_EQ(S_is_dbtune_param_name("end"), 1);
  EXPECT_EQ(S_is_dbtune_param_name("F_PCTFREE"), 1);
  EXPECT_EQ(S_is_dbtune_param_name("UI_TOPOLOGY_TEXT"), 0);
  EXPECT_EQ(S_is_dbtune_param_name("INITRANS"), 0);
}

} // namespace
