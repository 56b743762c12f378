// The statement that creates a sequence, clause by clause.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/sequences/sequence_sql.h"
#include "vlm_dbsequence.h"

namespace
{

std::string create_sql(uint32_t start, int32_t increment, uint32_t maximum, int32_t cycle,
                       int32_t cache)
{
  char buffer[512];
  SQLstring sql = db_SQLstring_fixed(buffer, sizeof buffer);
  EXPECT_EQ(db_sequence_build_create(&sql, "OWNER.R7", start, increment, maximum, cycle, cache), 0);
  return buffer;
}

TEST(SequenceSql, ClausesFollowTheOptions)
{
  unsetenv("VLMPRETTYSQL");
  struct Case {
    uint32_t start;
    int32_t increment;
    uint32_t maximum;
    int32_t cycle, cache;
    const char *sql;
  };
  const Case cases[] = {
      {1, 1, DBS_SEQUENCE_NO_MAXIMUM, 0, DBS_SEQUENCE_DEFAULT_CACHE,
       "CREATE SEQUENCE OWNER.R7 INCREMENT BY 1 START WITH 1 NOCYCLE "},
      {1, 1, DBS_SEQUENCE_NO_MAXIMUM, 0, DBS_SEQUENCE_NO_CACHE,
       "CREATE SEQUENCE OWNER.R7 INCREMENT BY 1 START WITH 1 NOCYCLE NOCACHE "},
      {4000000000u, -5, 4294967294u, 1, 100,
       "CREATE SEQUENCE OWNER.R7 INCREMENT BY -5 START WITH 4000000000 MAXVALUE 4294967294 CYCLE "
       "CACHE 100 "},
  };
  for (const Case &c : cases)
    EXPECT_EQ(create_sql(c.start, c.increment, c.maximum, c.cycle, c.cache), c.sql);
}

TEST(SequenceSql, EachClauseIsALineOfItsOwnForPrettySql)
{
  setenv("VLMPRETTYSQL", "1", 1);
  char buffer[512];
  SQLstring sql = db_SQLstring_fixed(buffer, sizeof buffer);
  unsetenv("VLMPRETTYSQL");
  ASSERT_EQ(db_sequence_build_create(&sql, "S", 2, 3, DBS_SEQUENCE_NO_MAXIMUM, 0, 20), 0);
  EXPECT_STREQ(buffer, "CREATE SEQUENCE S \nINCREMENT BY 3 \nSTART WITH 2 \nNOCYCLE \nCACHE 20 \n");
}

TEST(SequenceNames, PerObjectSequences)
{
  VL_LAYERINFO layer{};
  std::snprintf(layer.owner, sizeof layer.owner, "GIS");
  layer.layer_id = 12;
  VL_REGINFO registration{};
  std::snprintf(registration.owner, sizeof registration.owner, "GIS");
  registration.reg_id = 7;
  VL_RASCOLINFO raster{};
  std::snprintf(raster.owner, sizeof raster.owner, "GIS");
  raster.rastercolumn_id = 3;
  char name[DB_QUALIFIED_NAME_SIZE] = "junk";
  DBS_layer_make_sequence_name(nullptr, &layer, name);
  EXPECT_STREQ(name, "GIS.I12");
  DBS_registered_table_make_sequence_name(nullptr, &registration, name);
  EXPECT_STREQ(name, "GIS.R7");
  DBS_rastercolumn_make_sequence_name(nullptr, &raster, DBS_RASTER_ID_SEQUENCE, name);
  EXPECT_STREQ(name, "GIS.VLM_RID_3");
  DBS_rastercolumn_make_sequence_name(nullptr, &raster, DBS_BAND_ID_SEQUENCE, name);
  EXPECT_STREQ(name, "GIS.VLM_BID_3");
  DBS_rastercolumn_make_sequence_name(nullptr, &raster, 3, name);
  EXPECT_STREQ(name, "");
}

} // namespace
