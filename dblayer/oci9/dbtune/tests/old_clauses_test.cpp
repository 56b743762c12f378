// Clause fragments of the old per-table storage values.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "dbtune/old_params/old_clauses.h"

namespace
{

// A layer record as the keyword file's parser leaves it: every old value
// unset.
std::unique_ptr<DB_LAYER_CONFIG> unset_layer()
{
  auto config = std::make_unique<DB_LAYER_CONFIG>();
  DB_DBTUNE_ROW_LIST none{};
  db_layer_config_take_rows(config.get(), &none, "");
  return config;
}

std::unique_ptr<DB_LOGFILE_CONFIG> unset_logfile()
{
  auto config = std::make_unique<DB_LOGFILE_CONFIG>();
  DB_DBTUNE_ROW_LIST none{};
  db_logfile_config_take_rows(config.get(), &none, "");
  return config;
}

std::unique_ptr<DB_LAYER_OLD_CLAUSES> build(const DB_LAYER_CONFIG &config)
{
  auto clauses = std::make_unique<DB_LAYER_OLD_CLAUSES>();
  std::memset(clauses.get(), 'x', sizeof *clauses); // every fragment must be cleared
  clauses->mode = 1;
  EXPECT_EQ(S_build_layer_old_clauses(nullptr, &config, clauses.get()), 0);
  EXPECT_EQ(clauses->mode, 1);
  return clauses;
}

TEST(OldClauses, FeatureTableValuesMakeItsFragments)
{
  auto config = unset_layer();
  std::strcpy(config->F_TBLSP, "USERS");
  std::strcpy(config->F_INIT, "64K");
  std::strcpy(config->F_NEXT, "64K");
  config->F_MINX = 1;
  S_set_max_extents(" UNLIMITED\n", config->F_MAXX);
  config->F_PCTI = 0;
  config->F_PCTFRE = 10;
  config->F_ITRANS = 4;
  auto clauses = build(*config);
  EXPECT_STREQ(clauses->feature_table.tablespace, " TABLESPACE USERS");
  EXPECT_STREQ(clauses->feature_table.attributes, " PCTFREE 10 INITRANS 4");
  EXPECT_STREQ(clauses->feature_table.storage,
               " STORAGE (FREELISTS 4  INITIAL 64K  NEXT 64K  MINEXTENTS 1 MAXEXTENTS UNLIMITED "
               "PCTINCREASE 0)");
  EXPECT_STREQ(clauses->feature_index.attributes, " INITRANS 4");
  EXPECT_STREQ(clauses->feature_index.tablespace, "");
  EXPECT_STREQ(clauses->feature_index.storage,
               " STORAGE (FREELISTS 4  MINEXTENTS 1 MAXEXTENTS UNLIMITED PCTINCREASE 0)");
  for (const DB_OLD_CLAUSE_GROUP *untouched :
       {&clauses->business_table, &clauses->business_index, &clauses->spatial_table}) {
    EXPECT_STREQ(untouched->attributes, "");
    EXPECT_STREQ(untouched->tablespace, "");
    EXPECT_STREQ(untouched->storage, "");
  }
  EXPECT_STREQ(clauses->sdo_index_params, "");
}

TEST(OldClauses, IndexPercentFreeAloneOpensAnEmptyStorageFragment)
{
  auto config = unset_layer();
  config->F_IX1_PCTFRE = 5;
  std::strcpy(config->INDEX_TABLESPACE, "IDX");
  auto clauses = build(*config);
  EXPECT_STREQ(clauses->feature_index.attributes, " PCTFREE 5");
  EXPECT_STREQ(clauses->feature_index.storage, " STORAGE (FREELISTS 4 )");
  EXPECT_STREQ(clauses->feature_index.tablespace, " TABLESPACE IDX");
  EXPECT_STREQ(clauses->spatial_index.tablespace, " TABLESPACE IDX");
  EXPECT_STREQ(clauses->feature_table.storage, "");
}

TEST(OldClauses, SpatialIndexFirstFragmentOpensWithoutTheLastBlank)
{
  auto config = unset_layer();
  std::strcpy(config->S_IX1_INIT, "1M");
  std::strcpy(config->S_IX2_NEXT, "2M");
  auto clauses = build(*config);
  EXPECT_STREQ(clauses->spatial_index.storage, " STORAGE (FREELISTS 4 INITIAL 1M )");
  EXPECT_STREQ(clauses->spatial_index.storage2, " STORAGE (FREELISTS 4  NEXT 2M )");
}

TEST(OldClauses, OracleSpatialIndexParameters)
{
  struct Case {
    const char *tablespace;
    int32_t initial, btree_pctincrease;
    const char *expected;
  };
  const Case cases[] = {
      {"IDX", -1, -1, "  TABLESPACE = IDX "},
      {"", 100, -1, " INITIAL = 100 "},
      {"", -1, -1, ""},
      {"T", 1, 0, "  TABLESPACE = T,INITIAL = 1,BTREE_PCTINCREASE = 0 "},
  };
  for (const Case &c : cases) {
    auto config = unset_layer();
    std::strcpy(config->SDO_TABLESPACE, c.tablespace);
    config->SDO_INITIAL = c.initial;
    config->SDO_BTREE_PCTINCREASE = c.btree_pctincrease;
    EXPECT_STREQ(build(*config)->sdo_index_params, c.expected) << c.tablespace << c.initial;
  }
}

TEST(OldClauses, ValuesWithoutAClauseChangeNoFragment)
{
  auto config = unset_layer();
  std::strcpy(config->DSET_TABLESPACE, "D");
  std::strcpy(config->TEMP_TABLESPACE, "T");
  std::strcpy(config->F_CLSTR, "C");
  std::strcpy(config->N_TBLSP, "N");
  config->N_MINX = config->N_PCTFRE = 3;
  auto clauses = build(*config);
  const auto *bytes = reinterpret_cast<const unsigned char *>(clauses.get());
  for (std::size_t i = offsetof(DB_LAYER_OLD_CLAUSES, feature_table); i < sizeof *clauses; ++i)
    ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

TEST(OldClauses, MaxExtentsRule)
{
  struct Case {
    const char *value;
    const char *stored; // the field starts as "7"
  };
  const Case cases[] = {
      {" 100\n", "100"},
      {"\t100K more\n", "100K"},
      {" UNLIMITED\n", "UNLIMITED"},
      {" unlimited\n", "unlimited"},
      {" 20X\n", "20X"},
      {" 0\n", "7"},
      {" -5\n", "7"},
      {" NONE\n", "7"},
      {"   \n 100", "7"},
      {"", "7"},
      {" 1234567890123456\n", "7"},
  };
  for (const Case &c : cases) {
    char field[16] = "7";
    S_set_max_extents(c.value, field);
    EXPECT_STREQ(field, c.stored) << '"' << c.value << '"';
  }
}

TEST(OldClauses, LogfileFragments)
{
  auto config = unset_logfile();
  std::strcpy(config->LF_TBLSP, "LOGS");
  config->LF_PCTUSD = 40;
  std::strcpy(config->LD_INIT, "1M");
  config->LD_PCTFRE = 5;
  config->LD_MAXTRS = 9;
  std::strcpy(config->INDEX_TABLESPACE, "IDX");
  std::strcpy(config->LD_IX2_INIT, "8K");
  DB_LOGFILE_OLD_CLAUSES clauses;
  std::memset(&clauses, 'x', sizeof clauses);
  clauses.mode = 1;
  ASSERT_EQ(S_build_logfile_old_clauses(nullptr, config.get(), &clauses), 0);
  EXPECT_STREQ(clauses.lf_table.tablespace, " TABLESPACE LOGS");
  EXPECT_STREQ(clauses.lf_table.attributes, " PCTUSED 40");
  EXPECT_STREQ(clauses.lf_table.storage, "");
  EXPECT_STREQ(clauses.ld_table.attributes, " PCTFREE 5 MAXTRANS 9");
  EXPECT_STREQ(clauses.ld_table.storage, " STORAGE (FREELISTS 4  INITIAL 1M )");
  EXPECT_STREQ(clauses.ld_index.attributes, " PCTFREE 5 MAXTRANS 9");
  EXPECT_STREQ(clauses.ld_index.tablespace, " TABLESPACE IDX");
  EXPECT_STREQ(clauses.ld_index.storage, "");
  EXPECT_STREQ(clauses.ld_index.storage2, " STORAGE (FREELISTS 4  INITIAL 8K )");
}

} // namespace
