// Column statistics (aggregates, distinct values, the feature table's
// columns, the refused columns) and a layer's shape statistics.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "core/instance.h"
#include "layers/tests/database/parcels_layer_fixture.h"
#include "versions/statistics/stats_query.h"
#include "vlm_dbstatistics.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace
{

class StatisticsTest : public ParcelsLayer
{
protected:
  void TearDown() override
  {
    DB_stats_free_distinct(&stats);
  }
  int32_t column_stats(const char *column, int32_t mask, const char *where = nullptr,
                       int32_t max_distinct = 0)
  {
    DB_stats_free_distinct(&stats);
    char *tables[] = {const_cast<char *>("PARCELS")};
    const VL_SQL_CONSTRUCT construct{1, tables, const_cast<char *>(where)};
    return DB_table_calculate_stats(c.get(), column, mask, &construct, max_distinct, &width,
                                    &stats);
  }
  void parcels(std::initializer_list<int> pops)
  {
    int32_t id = 0;
    for (int pop : pops) {
      ++id;
      ASSERT_EQ(c.sql("INSERT INTO parcels (parcel_id, pop, name, born, shape) VALUES (" +
                      std::to_string(id) + ", " + std::to_string(pop) + ", 'n" +
                      std::to_string(pop) + "', DATE '2020-01-0" + std::to_string(pop % 9 + 1) +
                      "', " + std::to_string(id) + ")"),
                0);
    }
  }

  VL_STATS stats{};
  int32_t width = 0;
};

TEST_F(StatisticsTest, TheAggregateStatement)
{
  c.sql("DROP TABLE cities");
  ASSERT_EQ(c.sql("CREATE TABLE cities (pop INTEGER)"), 0);
  std::string sql = "select " + db_stats_aggregate_list("POP", DB_STATS_MIN | DB_STATS_MAX);
  char *tables[] = {const_cast<char *>("CITIES")};
  const VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  DB_SDA sda;
  db_sda_init(c.get(), &sda);
  StateFilter none{};
  EXPECT_EQ(db_stats_prepare_query(&sda, "POP", &construct, &none, nullptr, false, sql), 0);
  db_sda_free(&sda);
  EXPECT_EQ(sql, "select  min (POP), max (POP) from  CITIES");
  EXPECT_EQ(db_stats_aggregate_list("", DB_STATS_COUNT | DB_STATS_MIN), "count(*)");
}

TEST_F(StatisticsTest, AggregatesOverTheSelectedRows)
{
  parcels({1, 1, 2, 3, 4});
  ASSERT_EQ(column_stats("POP", 0x1f, "pop > 1"), 0) << c->error.err_msg1;
  EXPECT_EQ(stats.count, 3);
  EXPECT_EQ(stats.min, 2);
  EXPECT_EQ(stats.average, 3);
  EXPECT_EQ(stats.max, 4);
  EXPECT_EQ(stats.std_dev, 1);
  EXPECT_EQ(stats.distinct, nullptr);

  // Counting needs no column; the figures do.
  ASSERT_EQ(column_stats("", DB_STATS_COUNT), 0);
  EXPECT_EQ(stats.count, 5);
  EXPECT_EQ(column_stats("", DB_STATS_MIN), -38);
  // Only distinct values asked: no aggregate query.
  ASSERT_EQ(column_stats("POP", DB_STATS_DISTINCT), 0);
  EXPECT_EQ(stats.count, 0);
  // A column that is null in every row.
  ASSERT_EQ(column_stats("PARCEL_ID", DB_STATS_MIN | DB_STATS_COUNT, "parcel_id IS NULL"), 0);
  EXPECT_EQ(stats.count, 0);
  EXPECT_EQ(stats.min, 0);
}

TEST_F(StatisticsTest, DistinctValuesOfEachType)
{
  parcels({1, 1, 2, 3, 4});
  EXPECT_EQ(column_stats("POP", DB_STATS_DISTINCT, nullptr, 3), -1003);
  ASSERT_NE(stats.distinct, nullptr);
  ASSERT_EQ(stats.distinct->count, 3);
  EXPECT_EQ(stats.distinct->type, VL_INT32_TYPE);
  const int32_t values[][2] = {{1, 2}, {2, 1}, {3, 1}};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(stats.distinct->values[i].value.integer, values[i][0]);
    EXPECT_EQ(stats.distinct->values[i].rows, values[i][1]);
  }

  ASSERT_EQ(column_stats("NAME", DB_STATS_DISTINCT), 0) << c->error.err_msg1;
  ASSERT_EQ(stats.distinct->count, 4);
  EXPECT_EQ(stats.distinct->type, VL_STRING_TYPE);
  EXPECT_STREQ(stats.distinct->values[0].value.text, "n1");
  EXPECT_EQ(stats.distinct->values[0].rows, 2);
  EXPECT_STREQ(stats.distinct->values[3].value.text, "n4");
  EXPECT_EQ(width, 20);

  ASSERT_EQ(column_stats("BORN", DB_STATS_DISTINCT, "pop < 3"), 0) << c->error.err_msg1;
  ASSERT_EQ(stats.distinct->count, 2);
  EXPECT_EQ(stats.distinct->type, VL_DATE_TYPE);
  EXPECT_EQ(stats.distinct->values[1].value.date.tm_mday, 3);

  // Nulls only: no entries.
  ASSERT_EQ(column_stats("NOTE", DB_STATS_COUNT), 0);
  ASSERT_EQ(column_stats("PARCEL_ID", DB_STATS_DISTINCT, "parcel_id IS NULL"), 0);
  EXPECT_EQ(stats.distinct->count, 0);
}

TEST_F(StatisticsTest, ColumnsThatCannotBeCounted)
{
  parcels({1, 2});
  add_parcel(9, 9, 0, 0, 1, 1);
  struct Case {
    const char *column;
    int32_t mask;
    int32_t status;
  } cases[] = {
      {"NOTE", DB_STATS_DISTINCT, -104},   // a LONG
      {"SHAPE", DB_STATS_MIN, -103},       // the layer's spatial column
      {"NOSUCH", DB_STATS_MIN, -38},
      {"POP) FROM parcels; --", DB_STATS_MIN, -38},
  };
  for (const Case &k : cases) {
    EXPECT_EQ(column_stats(k.column, k.mask), k.status) << k.column;
    EXPECT_EQ(stats.distinct, nullptr) << k.column;
  }
  EXPECT_EQ(column_stats("POP", DB_STATS_MIN, "1 = 1; DELETE FROM parcels"), -42);
}

TEST_F(StatisticsTest, FeatureTableColumnsThroughTheSpatialColumn)
{
  add_parcel(1, 5, 0, 0, 1, 1, "NULL, NULL", 8, 5, 2.5);
  add_parcel(2, 6, 0, 0, 1, 1, "NULL, NULL", 8, 5, 7.5);
  ASSERT_EQ(column_stats("AREA", DB_STATS_MAX | DB_STATS_COUNT), 0) << c->error.err_msg1;
  EXPECT_EQ(stats.max, 7.5);
  EXPECT_EQ(stats.count, 2);
}

TEST_F(StatisticsTest, ShapeStatisticsOfALayer)
{
  VL_LAYER_STATS s{};
  ASSERT_EQ(DB_layer_get_stats(c.get(), 12, &s), 0) << c->error.err_msg1;
  EXPECT_EQ(s.layer_id, 12);
  EXPECT_EQ(s.TotalFeatures, 0);
  EXPECT_EQ(s.bounds.minx, 0);
  EXPECT_EQ(s.bounds.maxx, -DBL_MAX);
  EXPECT_EQ(s.minFid, 0);
  EXPECT_EQ(s.averagePoints, 0);

  // Two areas, a line, a point and a kind not counted.
  add_parcel(1, 5, 0, 0, 10, 10, "NULL, NULL", 8, 5, 100, 40);
  add_parcel(2, 6, 5, -5, 20, 10, "NULL, NULL", 0x108, 9, 50, 60);
  add_parcel(3, 7, 1, 1, 2, 30, "NULL, NULL", 2, 4, 0, 20);
  add_parcel(4, 8, 3, 3, 3, 3, "NULL, NULL", 1, 2, 0, 0);
  add_parcel(5, 99, -100, -100, 100, 100, "NULL, NULL", 0x55, 1000, 9, 9);
  ASSERT_EQ(DB_layer_get_stats(c.get(), 12, &s), 0) << c->error.err_msg1;
  EXPECT_EQ(s.TotalFeatures, 5);
  EXPECT_EQ(s.AREAs, 1);
  EXPECT_EQ(s.MultiAREAs, 1);
  EXPECT_EQ(s.LINEs, 1);
  EXPECT_EQ(s.POINTs, 1);
  EXPECT_EQ(s.minFid, 5);
  EXPECT_EQ(s.maxFid, 99);
  EXPECT_EQ(s.bounds.minx, 0);
  EXPECT_EQ(s.bounds.miny, -5);
  EXPECT_EQ(s.bounds.maxy, 30);
  EXPECT_EQ(s.minPoints, 2);
  EXPECT_EQ(s.maxPoints, 9);
  EXPECT_EQ(s.minArea, 50);
  EXPECT_EQ(s.maxLength, 60);
  // Each average over the features of its kinds.
  EXPECT_EQ(s.averagePoints, 5);
  EXPECT_EQ(s.averageArea, 75);
  EXPECT_EQ(s.averageLength, 40);

  // The construct's clause selects features.
  char *tables[] = {const_cast<char *>("PARCELS")};
  const VL_SQL_CONSTRUCT construct{1, tables, const_cast<char *>("pop < 30")};
  ASSERT_EQ(DB_layer_get_stats_by_logfile(c.get(), 12, &construct, nullptr, nullptr, &s), 0)
      << c->error.err_msg1;
  EXPECT_EQ(s.TotalFeatures, 2);

  alter_layer("eflags = " + std::to_string(DB_LAYER_STORAGE_SDO | 0x10));
  EXPECT_EQ(DB_layer_get_stats(c.get(), 12, &s), -210);
}

} // namespace
} // namespace vlmdb::test
