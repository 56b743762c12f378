// A query that selects a raster column: each row's raster value carries the
// band records of its raster.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/stream/stream.h"
#include "query/layer_query/query_setup.h"
#include "tables/rasters/tests/database/raster_fixture.h"
#include "vlm_dbquery.h"
#include "vlm_dbstream.h"
#include "vlm_row.h"

namespace vlmdb::test
{
namespace raster_column_query_test
{

class RasterColumnQuery : public RasterFixture
{
protected:
  std::map<int32_t, std::vector<int32_t>> bands_by_row(int32_t array_size);
};

// The band records each row of the query carries, by row id (a row with a
// null raster has none), with fetch arrays of `array_size` rows.
std::map<int32_t, std::vector<int32_t>> RasterColumnQuery::bands_by_row(int32_t array_size)
{
  std::map<int32_t, std::vector<int32_t>> bands;
  VL_STREAM_SPEC spec{};
  spec.max_array_size = array_size;
  DB_STREAM *stream = nullptr;
  EXPECT_EQ(DB_stream_init(&stream, db.get(), test_user(), "q", spec), 0);
  if (!stream)
    return bands;
  std::strcpy(stream->raster_owner, test_user());
  std::strcpy(stream->raster_table, "PHOTOS");
  std::strcpy(stream->raster_column, "IMAGE");
  EXPECT_EQ(DB_stream_set_rastercolumn_id(stream, kColumn), 0);
  EXPECT_EQ(DB_stream_prepare_sql(stream, "SELECT id, image FROM photos ORDER BY id", 0), 0);
  Row_Pointers row{};
  VL_COLUMN_DEF *columns = nullptr;
  EXPECT_EQ(DB_stream_describe_sql(stream, nullptr, &row.num_columns, &columns, nullptr), 0)
      << log.text();
  EXPECT_EQ(row.num_columns, 2);
  if (row.num_columns == 2) {
    EXPECT_EQ(columns[1].vlm_type, VL_RASTER_TYPE);
    row.columns = columns;
    EXPECT_EQ(VLS_allocate_row_pointers(&row, 100), 0);
    EXPECT_EQ(DB_stream_execute_query(stream, 0, 0, nullptr, nullptr), 0) << log.text();
    int16_t shape = 0;
    int32_t row_id = 0, status;
    while ((status = DB_stream_fetch_row(stream, 0, row.values, row.indicators, &shape, &row_id)) ==
           0) {
      const int32_t id = *static_cast<int32_t *>(row.values[0]);
      if (row.indicators[1] == 1)
        continue;
      const auto *raster = static_cast<VL_ROW_RASTER *>(row.values[1]);
      std::vector<int32_t> &ids = bands[id];
      for (int32_t b = 0; b < raster->num_bands; ++b) {
        EXPECT_EQ(raster->bands[b].raster_id, id == 3 ? 2 : id == 4 ? 5 : 1);
        ids.push_back(raster->bands[b].band_id);
      }
    }
    EXPECT_EQ(status, -4) << log.text();
    VLS_free_row_pointers(&row);
  }
  DB_stream_free(stream);
  std::free(stream);
  return bands;
}

TEST_F(RasterColumnQuery, EachRowCarriesTheBandsOfItsRaster)
{
  for (VL_RASBANDINFO band : {band_of(11, 1, 2), band_of(12, 1, 2), band_of(13, 2, 1)})
    ASSERT_EQ(DB_rasterband_def_insert(db.get(), &band), 0) << log.text();
  for (const char *values : {"1, 1", "2, NULL", "3, 2", "4, 5", "5, 1"})
    ASSERT_EQ(run(std::string("INSERT INTO photos VALUES (") + values + ")"), 0);
  // One array for every row, then arrays of two rows: the bands of a raster
  // reach every row that names it, whichever array it comes in.
  const std::map<int32_t, std::vector<int32_t>> expected{
      {1, {11, 12}}, {3, {13}}, {4, {}}, {5, {11, 12}}};
  for (const int32_t array_size : {0, 2, 1})
    EXPECT_EQ(bands_by_row(array_size), expected) << array_size;
}

// PHOTOS is registered with a raster column.
int32_t find_photos(void *, const char *table, VL_REGINFO *registration)
{
  if (std::string(table).find("PHOTOS") == std::string::npos)
    return -220;
  *registration = VL_REGINFO{};
  registration->reg_id = 5;
  registration->flags = VL_REG_RASTER;
  return 0;
}

TEST_F(RasterColumnQuery, ALayerQueryTakesTheRasterColumnItSelects)
{
  db->init.registration_find_by_name = find_photos;
  VL_SERVERINFO config{};
  config.DisableDC = 1;
  db->server_info = &config;
  DB_STREAM *stream = nullptr;
  ASSERT_EQ(DB_stream_init(&stream, db.get(), test_user(), "q", VL_STREAM_SPEC{}), 0);
  char photos[8] = "PHOTOS";
  char *tables[] = {photos};
  VL_SQL_CONSTRUCT construct{1, tables, nullptr};
  const struct {
    const char *column;
    int32_t raster_column_id;
  } cases[] = {{"IMAGE", kColumn}, {"ID", 0}};
  for (const auto &c : cases) {
    char column[8];
    std::strcpy(column, c.column);
    char *columns[] = {column};
    VL_QUERYINFO query{};
    query.num_columns = 1;
    query.columns = columns;
    query.construct = &construct;
    ASSERT_EQ(DB_stream_init_query_layer(stream, &query, nullptr, nullptr, nullptr), 0)
        << log.text();
    EXPECT_EQ(stream->raster_column_id, c.raster_column_id) << c.column;
    EXPECT_STREQ(stream->raster_table, c.raster_column_id ? "PHOTOS" : "") << c.column;
  }
  DB_stream_free(stream);
  std::free(stream);
}

} // namespace raster_column_query_test
} // namespace vlmdb::test
