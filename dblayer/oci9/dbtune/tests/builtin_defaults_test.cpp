// The table of built-in storage keyword rows and their warnings.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dbtune/defaults/defaults_insert.h"

namespace
{

using vlmdb::dbtune::default_keywords;
using vlmdb::dbtune::default_row_warning;
using vlmdb::dbtune::DefaultRow;

TEST(BuiltinDefaults, EveryFlagButTheFourWithoutADefaultOnce)
{
  std::set<int32_t> flags, complete_flags;
  int32_t rows = 0;
  for (const auto &keyword : default_keywords()) {
    complete_flags.insert(keyword.complete_flag);
    for (const DefaultRow &row : keyword.rows) {
      flags.insert(row.flag);
      ++rows;
    }
  }
  EXPECT_EQ(rows, DB_DBTUNE_DEFAULT_ROW_COUNT);
  EXPECT_EQ(flags.size(), std::size_t(DB_DBTUNE_DEFAULT_ROW_COUNT));
  EXPECT_EQ(*flags.rbegin(), DB_DBTUNE_PARAM_COUNT - 1);
  for (int32_t absent : {6, 20, 44, 46})
    EXPECT_EQ(flags.count(absent), 0u) << absent;
  EXPECT_EQ(complete_flags.size(), std::size_t(DB_DBTUNE_KEYWORD_COUNT));
}

TEST(BuiltinDefaults, KeywordOrderAndSomeValues)
{
  const auto keywords = default_keywords();
  EXPECT_STREQ(keywords.front().keyword, "DEFAULTS");
  EXPECT_EQ(keywords.front().rows.size(), 47u);
  EXPECT_STREQ(keywords[6].keyword, "LMO_GAZETTEER");
  EXPECT_EQ(keywords[6].complete_flag, 14);
  EXPECT_STREQ(keywords.back().keyword, "TOPOLOGY_DEFAULTS::DIRTYAREAS");
  EXPECT_EQ(keywords.back().rows.size(), 19u);
  auto value = [&](const char *keyword, const char *parameter) {
    for (const auto &k : keywords) {
      for (const DefaultRow &row : k.rows) {
        if (std::string(k.keyword) == keyword && std::string(row.parameter) == parameter)
          return std::string(row.config_string);
      }
    }
    return std::string("absent");
  };
  EXPECT_EQ(value("DEFAULTS", "B_STORAGE"), "PCTFREE 0 INITRANS 4");
  EXPECT_EQ(value("DEFAULTS", "B_INDEX_ROWID"), "PCTFREE 0 INITRANS 4 NOLOGGING");
  EXPECT_EQ(value("DATA_DICTIONARY", "B_STORAGE"), "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 40K)");
  EXPECT_EQ(value("DEFAULTS", "XML_IDX_TEXT_TAG_STORAGE"), "");
  EXPECT_EQ(value("LOGFILE_DEFAULTS", "SESSION_TEMP_TABLE"), "1");
  EXPECT_EQ(value("DEFAULTS", "B_INDEX_RASTER"), "absent");
}

TEST(BuiltinDefaults, WarningForms)
{
  struct Case {
    const char *keyword, *parameter;
    const char *expected;
  };
  const char *tail = "\n\t Inserting the default values.\n";
  const Case cases[] = {
      {"DEFAULTS", "UI_TEXT",
       "WARNING: dbtune.vlm does not contain DEFAULTS config parameter 'UI_TEXT'. "},
      {"DEFAULTS", "B_INDEX_SHAPE",
       "WARNING: dbtune.vlm does not contain DEFAULTS config parameter 'B_INDEX_SHAPE'."},
      {"DEFAULTS", "RAS_STORAGE",
       "WARNING: File dbtune.vlm does not contain DEFAULTS config parameter 'RAS_STORAGE'. "},
      {"DEFAULTS", "XML_IDX_TEXT_TAG_STORAGE",
       "WARNING: dbtune.vlm does not contain DEFAULTS config parameter "
       "'XML_IDX_TEXT_TAG_STORAGE'"},
      {"LMO_GAZETTEER", "XML_DOC_VAL_LOB_STORAGE",
       "WARNING: dbtune.vlm does not contain LMO_GAZETTEER  config parameter "
       "'XML_DOC_VAL_LOB_STORAGE'. "},
      {"TOPOLOGY_DEFAULTS::DIRTYAREAS", "B_STORAGE",
       "WARNING: dbtune.vlm does not contain TOPOLOGY_DEFAULTS::DIRTYAREAS's config parameter "
       "'B_STORAGE'."},
  };
  for (const Case &c : cases) {
    for (const auto &keyword : default_keywords()) {
      for (const DefaultRow &row : keyword.rows) {
        if (std::string(keyword.keyword) == c.keyword && std::string(row.parameter) == c.parameter)
          EXPECT_EQ(default_row_warning("dbtune.vlm", keyword.keyword, row),
                    std::string(c.expected) + tail);
      }
    }
  }
}

} // namespace
