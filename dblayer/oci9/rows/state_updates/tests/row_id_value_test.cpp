// The row id a row-id column's value holds, by the column's type.
#include <gtest/gtest.h>

#include <cstdint>

#include "rows/state_updates/row_id_value.h"
#include "vlm_row.h"

namespace
{

TEST(RowIdValue, EachTypeGivesItsIdAndOthersTheFallback)
{
  const int16_t small = -7;
  const int32_t plain = 123456;
  const float single = 41.9f;
  const double twice = -2.75;
  const int64_t wide = (int64_t{3} << 32) + 17;
  const char text[] = "12";
  EXPECT_EQ(db_row_id_of_value(VL_INT16_TYPE, &small, 99), -7);
  EXPECT_EQ(db_row_id_of_value(VL_INT32_TYPE, &plain, 99), 123456);
  EXPECT_EQ(db_row_id_of_value(VL_FLOAT32_TYPE, &single, 99), 41);
  EXPECT_EQ(db_row_id_of_value(VL_FLOAT64_TYPE, &twice, 99), -2);
  EXPECT_EQ(db_row_id_of_value(VL_INT64_TYPE, &wide, 99), 17);
  EXPECT_EQ(db_row_id_of_value(VL_STRING_TYPE, text, 99), 99);
}

} // namespace
