// The row arithmetic of the attribute arrays: array sizes from the buffer,
// the sort lists of a batch, the band lists of raster rows, the array row
// of each row handed out.
#include <gtest/gtest.h>

#include <vector>

#include "core/stream/stream.h"
#include "query/attribute_arrays/array_rows.h"
#include "query/attribute_arrays/attribute_arrays.h"
#include "query/fetch/feature_fetch_state.h"
#include "query/query_fetch.h"

namespace
{

TEST(AttributeArrayRows, TheArraySizeIsWhatTheBufferHoldsWithinItsBounds)
{
  const struct Case {
    int64_t buffer, width;
    int32_t max_rows, rows;
  } cases[] = {
      {100, 200, 250, 1},      // a buffer smaller than one row
      {1 << 20, 16, 250, 250}, // a very large one: the stream's array size
      {1000, 40, 250, 25},     // as many as fit
      {1000, 0, 100, 100},     // no in-buffer column
      {1000, 40, 0, 1},        // no array size set
      {10000, 48, 250, 208},   // columns of 4, 10 and 22 bytes
      {10000, 48, 100, 100},   // the same cut to the array size
  };
  for (const Case &c : cases)
    EXPECT_EQ(db_attr_array_size(c.buffer, c.width, c.max_rows), c.rows)
        << c.buffer << "/" << c.width;
  // Each column takes a multiple of 8 bytes.
  const int32_t sizes[] = {4, 8, 19, 0};
  EXPECT_EQ(db_attr_row_width(sizes, 4), 8 + 8 + 24 + 0);
  const int32_t narrow[] = {4, 10, 22};
  EXPECT_EQ(db_attr_row_width(narrow, 3), 48);
}

TEST(AttributeArrayRows, TheSortListOrdersRowsByIdWithRowsWithoutOneFirst)
{
  const int32_t fids[] = {30, 7, 99, -5, 12};
  const int16_t indicators[] = {0, 0, -1, 0, 0};
  std::vector<DB_ROW_SORT_ENTRY> list{{77, 3}}; // left from an earlier batch
  db_fill_sort_list(list, 8, fids, indicators, 5);
  ASSERT_EQ(list.size(), 8u);
  // The NULL and the negative id both become 0; their order is not fixed.
  EXPECT_EQ(list[0].id, 0);
  EXPECT_EQ(list[1].id, 0);
  EXPECT_EQ(list[0].position + list[1].position, 2 + 3);
  const std::vector<std::pair<int32_t, int32_t>> rest{{7, 1}, {12, 4}, {30, 0}};
  for (size_t i = 0; i < rest.size(); ++i) {
    EXPECT_EQ(list[i + 2].id, rest[i].first);
    EXPECT_EQ(list[i + 2].position, rest[i].second);
  }
  for (size_t i = 5; i < list.size(); ++i)
    EXPECT_EQ(list[i].id, 0) << "entries past the batch are cleared";
}

VL_RASBANDINFO band(int32_t raster, int32_t id)
{
  VL_RASBANDINFO b{};
  b.raster_id = raster;
  b.band_id = id;
  return b;
}

std::vector<int32_t> ids(const std::vector<VL_RASBANDINFO> &list)
{
  std::vector<int32_t> out;
  for (const VL_RASBANDINFO &b : list)
    out.push_back(b.band_id);
  return out;
}

TEST(AttributeArrayRows, EachRasterRowTakesTheBandsOfItsRaster)
{
  // Rows: 0 raster 4, 1 NULL, 2 raster 2, 3 raster 4, 4 raster 9 (no band).
  const int32_t rasters[] = {4, 0, 2, 4, 9};
  const int16_t indicators[] = {0, -1, 0, 0, 0};
  std::vector<DB_ROW_SORT_ENTRY> sorted;
  db_fill_sort_list(sorted, 5, rasters, indicators, 5);
  const std::vector<VL_RASBANDINFO> bands{band(1, 100), band(2, 20), band(2, 21),
                                          band(4, 40),  band(4, 41), band(4, 42)};
  // Lists left from an earlier batch are emptied first.
  std::vector<std::vector<VL_RASBANDINFO>> lists(5, std::vector<VL_RASBANDINFO>{band(8, 80)});
  db_group_bands(sorted, 5, bands, lists);
  const std::vector<std::vector<int32_t>> expected{{40, 41, 42}, {}, {20, 21}, {40, 41, 42}, {}};
  for (size_t row = 0; row < expected.size(); ++row)
    EXPECT_EQ(ids(lists[row]), expected[row]) << "row " << row;
}

// The array rows handed out for a batch of three rows whose fids sort as
// rows 2, 0, 1; -4 once the batch is used up.
TEST(AttributeRowPosition, RowsOfShapesReadApartComeInFidOrder)
{
  const struct Case {
    int32_t plan;
    int32_t shape_selected;
    std::vector<int32_t> rows;
  } cases[] = {
      {DB_PLAN_SEPARATE, 1, {2, 0, 1, -4}},
      {DB_PLAN_JSF, 1, {2, 0, 1, -4}},
      {DB_PLAN_SEPARATE, 0, {0, 1, 2, -4}},
      {DB_PLAN_JFA, 1, {0, 1, 2, -4}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.plan);
    DB_QUERY_FETCH fetch{};
    fetch.rows_in_array = 3;
    DB_FEATURE_FETCH features;
    features.sort_list = {{5, 2}, {8, 0}, {9, 1}};
    DB_STREAM stream{};
    stream.query_fetch = &fetch;
    stream.feature_fetch = &features;
    stream.query_plan = c.plan;
    stream.shape_selected = c.shape_selected;
    std::vector<int32_t> rows;
    for (size_t k = 0; k < c.rows.size(); ++k)
      rows.push_back(db_GetAttrRowPosition(&stream));
    EXPECT_EQ(rows, c.rows);
  }
}

} // namespace
