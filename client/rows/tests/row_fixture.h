// A row record owned by a test, with storage for its columns.
#ifndef VLM_ROWS_TESTS_ROW_FIXTURE_H
#define VLM_ROWS_TESTS_ROW_FIXTURE_H

#include "util/geometry/geometry_services.h"
#include "vlm_compressed_feature.h"
#include "vlm_row.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

struct TestRow {
  std::vector<VL_COLUMN_DEF> columns;
  std::vector<int32_t> row_ids;
  Row_Pointers row{};

  TestRow(std::initializer_list<VL_COLUMN_TYPE> types, int16_t row_id_count = 0,
          int32_t size = 40)
      : row_ids(static_cast<size_t>(row_id_count))
  {
    for (VL_COLUMN_TYPE type : types) {
      VL_COLUMN_DEF column{};
      column.vlm_type = type;
      column.size = size;
      columns.push_back(column);
    }
    row.num_columns = static_cast<int16_t>(columns.size());
    row.columns = columns.data();
    row.num_row_ids = row_id_count;
    row.row_ids = row_ids.data();
    EXPECT_EQ(VLS_allocate_row_pointers(&row, 0), 0);
    for (int16_t c = 0; c < row.num_columns; ++c)
      row.indicators[c] = VL_IND_VALUE;
  }
  ~TestRow() { VLS_free_row_pointers(&row); }
  TestRow(const TestRow &) = delete;
  TestRow &operator=(const TestRow &) = delete;

  template <typename T> T *own(int c) { return static_cast<T *>(row.storage[c]); }
  template <typename T> T *value(int c) { return static_cast<T *>(row.values[c]); }
};

// Gives a shape record a line of `count` points in its compressed form.
inline void compress_line(VL_SHAPE *shape, int32_t count, int64_t seed)
{
  GkShape &g = shape->geometry;
  std::memcpy(g.tag, "HiL", 4);
  ASSERT_EQ(GksShapeAllocate(&g, count, 0, 0), GK_SUCCESS);
  g.numPoints = count;
  g.kind = GK_SHAPE_LINE;
  for (int32_t i = 0; i < count; ++i)
    g.points[i] = GkSysPoint{seed + i * 1000, seed - i * 700};
  ASSERT_EQ(VLS_feature_compress(shape, 0), 0);
}

#endif
