// The layer storage record made of fetched keyword rows.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "dbtune/layer_config.h"
#include "dbtune/tests/keyword_rows_fixture.h"

namespace
{

using vlmdb::test::Row;
using vlmdb::test::Rows;

class LayerConfig : public ::testing::Test
{
protected:
  const DB_LAYER_CONFIG &read(std::vector<Row> rows, const char *keyword = "LAYERKW")
  {
    db_layer_config_take_rows(config.get(), Rows(std::move(rows)).get(), keyword);
    return *config;
  }
  std::unique_ptr<DB_LAYER_CONFIG> config = std::make_unique<DB_LAYER_CONFIG>();
};

TEST_F(LayerConfig, NoRowsKeepTheUnsetValues)
{
  const DB_LAYER_CONFIG &c = read({});
  EXPECT_EQ(c.found_count, 0);
  EXPECT_STREQ(c.SDO_INDEX, "");
  EXPECT_EQ(c.SDO_LEVEL, -1);
  EXPECT_EQ(c.SDO_SRID, 0);
  EXPECT_EQ(c.DIM_X_LOWER, -1.0);
  EXPECT_EQ(c.SDO_DIM[3].SDO_TOLERANCE, -1.0);
  EXPECT_EQ(c.dim_status, DB_LAYER_CONFIG_DIMENSIONS_MISSING);
  EXPECT_EQ(db_layer_config_clause(&c, c.F_STORAGE), nullptr);
}

TEST_F(LayerConfig, OwnRowsWinAndDefaultsFillTheRest)
{
  const DB_LAYER_CONFIG &c = read({{"DEFAULTS", "F_STORAGE", "PCTFREE 1"},
                                   {"DEFAULTS", "S_STORAGE", "PCTFREE 2"},
                                   {"DEFAULTS", "SDO_INDEX", "HYBRID"},
                                   {"DEFAULTS", "UI_TEXT", "skipped"},
                                   {"layerkw", "f_storage", "PCTFREE 9"},
                                   {"LAYERKW", "SDO_INDEX", "rtree"}});
  EXPECT_EQ(c.found_count, 100 + 100 + 4);
  EXPECT_STREQ(c.F_STORAGE, "PCTFREE 9");
  EXPECT_STREQ(c.S_STORAGE, "PCTFREE 2");
  EXPECT_STREQ(db_layer_config_clause(&c, c.S_STORAGE), "PCTFREE 2");
  EXPECT_EQ(db_layer_config_clause(&c, c.B_STORAGE), nullptr);
  EXPECT_STREQ(c.SDO_INDEX, "RTREE");
  // Presets of the defaults and fall-backs.
  EXPECT_STREQ(c.XML_DOC_UNCOMPRESSED_TYPE, "BLOB");
  EXPECT_EQ(c.SDO_VLMGRID_LEVEL2, 0);
  EXPECT_STREQ(c.SDO_LAYER_GTYPE, "POINT");
  EXPECT_EQ(c.SDO_LEVEL, 6);
  EXPECT_EQ(c.SDO_MAXLEVEL, 32);
  EXPECT_EQ(c.SDO_COMMIT_INTERVAL, 1000);
}

TEST_F(LayerConfig, EmptyKeywordCountsEveryRowAsADefault)
{
  const DB_LAYER_CONFIG &c =
      read({{"DEFAULTS", "F_STORAGE", "PCTFREE 1"}, {"DEFAULTS", "SDO_INDEX", "hybrid"}}, "");
  EXPECT_EQ(c.found_count, 2);
  EXPECT_STREQ(c.F_STORAGE, "PCTFREE 1");
  EXPECT_STREQ(c.SDO_INDEX, "HYBRID");
}

// A keyword that is a leading part of DEFAULTS does not claim its rows.
TEST_F(LayerConfig, OwnRowsAreTheKeywordExactly)
{
  const DB_LAYER_CONFIG &c = read({{"DEFAULTS", "F_STORAGE", "PCTFREE 1"}}, "DEF");
  EXPECT_EQ(c.found_count, 1);
}

TEST_F(LayerConfig, ValueRules)
{
  const DB_LAYER_CONFIG &c = read({{"LAYERKW", "GEOMETRY_STORAGE", "vlmlob"},
                                   {"LAYERKW", "ATTRIBUTE_BINARY", "LONGRAW"},
                                   {"LAYERKW", "SDO_LEVEL", "-3"},
                                   {"LAYERKW", "SDO_SRID", "0"},
                                   {"LAYERKW", "DIM_TOLERANCE", "-0.5"},
                                   {"LAYERKW", "DIM_X_LOWER", "-10"},
                                   {"LAYERKW", "SDO_VERIFY", "  false"},
                                   {"LAYERKW", "SDO_COMMIT_INTERVAL", "500"},
                                   {"LAYERKW", "SDO_LAYER_GTYPE", " point extra"},
                                   {"LAYERKW", "SDO_ORDCNT", "4"},
                                   {"LAYERKW", "SDO_NUMTILES", "8"},
                                   {"LAYERKW", "SDO_DIMNAME_3", "Z"},
                                   {"LAYERKW", "SDO_UB_4", "x=12.5"}});
  EXPECT_STREQ(c.GEOMETRY_STORAGE, "vlmlob");
  EXPECT_STREQ(c.ATTRIBUTE_BINARY, "LONG RAW");
  EXPECT_EQ(c.SDO_LEVEL, 3);
  EXPECT_EQ(c.SDO_SRID, 0);
  EXPECT_EQ(c.DIM_TOLERANCE, 0.5);
  EXPECT_EQ(c.DIM_X_LOWER, -10.0);
  EXPECT_EQ(c.SDO_VERIFY, 0);
  EXPECT_EQ(c.VERIFY_GEOMETRY, 0);
  EXPECT_EQ(c.SDO_COMMIT_INTERVAL, 500);
  EXPECT_STREQ(c.SDO_LAYER_GTYPE, "POINT");
  EXPECT_EQ(c.SDO_ORDCNT, 4);
  EXPECT_EQ(c.ORDCNT, 4);
  EXPECT_EQ(c.SDO_NUMTILES, 8);
  EXPECT_EQ(c.TESSELLATION, 8);
  EXPECT_STREQ(c.SDO_DIM[2].SDO_DIMNAME, "Z");
  EXPECT_EQ(c.SDO_DIM[3].SDO_UB, 12.5);
}

TEST_F(LayerConfig, WordsOutsideTheirSetsAreRejectedOrReplaced)
{
  const DB_LAYER_CONFIG &c = read({{"LAYERKW", "GEOMETRY_STORAGE", "SHAPES"},
                                   {"LAYERKW", "SDO_VERIFY", "maybe"},
                                   {"LAYERKW", "SDO_INDEX", "QUADTREE"},
                                   {"LAYERKW", "SDO_LAYER_GTYPE", "LINE"},
                                   {"LAYERKW", "xml_doc_uncompressed_type", "CLOB"}});
  EXPECT_STREQ(c.GEOMETRY_STORAGE, "VLMBINARY");
  EXPECT_EQ(c.SDO_VERIFY, -1);
  EXPECT_EQ(c.VERIFY_GEOMETRY, -1);
  EXPECT_STREQ(c.SDO_INDEX, "FIXED");
  EXPECT_STREQ(c.SDO_LAYER_GTYPE, "POINT");
  // Only the exact case names the XML document type.
  EXPECT_STREQ(c.XML_DOC_UNCOMPRESSED_TYPE, "BLOB");
}

TEST_F(LayerConfig, DimensionStatusNeedsAllFiveValues)
{
  std::vector<Row> four = {{"LAYERKW", "SDO_LB_1", "0"},
                           {"LAYERKW", "SDO_UB_1", "100"},
                           {"DEFAULTS", "SDO_LB_2", "-5"},
                           {"LAYERKW", "DIM_Y_UPPER", "50"}};
  EXPECT_EQ(read(four).dim_status, DB_LAYER_CONFIG_DIMENSIONS_MISSING);
  four.push_back({"DEFAULTS", "SDO_TOLERANCE_2", "0.001"});
  const DB_LAYER_CONFIG &c = read(four);
  EXPECT_EQ(c.dim_status, 0);
  EXPECT_EQ(c.DIM_X_UPPER, 100.0);
  EXPECT_EQ(c.DIM_Y_LOWER, -5.0);
  EXPECT_EQ(c.DIM_TOLERANCE, 0.001);
  EXPECT_EQ(c.SDO_DIM[1].SDO_LB, -5.0);
}

TEST_F(LayerConfig, SystemTableClausesOnlyFromTheDataDictionary)
{
  EXPECT_STREQ(read({{"LAYERKW", "STATES_TABLE", "PCTFREE 3"}}).STATES_TABLE, "");
  EXPECT_STREQ(
      read({{"DATA_DICTIONARY", "STATES_TABLE", "PCTFREE 3"}}, "DATA_DICTIONARY").STATES_TABLE,
      "PCTFREE 3");
}

TEST_F(LayerConfig, LongValuesAreCut)
{
  const std::string clause(3000, 'x');
  const std::string name(100, 'n');
  const DB_LAYER_CONFIG &c =
      read({{"LAYERKW", "F_STORAGE", clause}, {"LAYERKW", "SDO_DIMNAME_1", name}});
  EXPECT_EQ(std::string(c.F_STORAGE), clause.substr(0, DB_LAYER_CONFIG_CLAUSE_SIZE - 1));
  EXPECT_EQ(std::string(c.SDO_DIM[0].SDO_DIMNAME),
            name.substr(0, DB_LAYER_CONFIG_DIMNAME_SIZE - 1));
}

} // namespace
