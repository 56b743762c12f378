// The growing point lists of the horizon builders: rings longer than any
// fixed working buffer keep every point, and a failed growth leaves the
// list failed with nothing leaked.
#include "core/allocation_faults.h"
#include "horizon/point_buffer.h"

#include <gtest/gtest.h>

namespace point_list_test
{

namespace
{

TEST(PointList, GrowsPastItsFirstCapacity)
{
  kp::PointList list(4);
  for (int32_t i = 0; i < 20000; ++i)
    list.push(i, -i);
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list.size(), 20000);
  for (int32_t i = 0; i < 20000; ++i) {
    ASSERT_EQ(list.x(i), i);
    ASSERT_EQ(list.y(i), -i);
  }
  KP_HORIZON *record = list.ring_record(0, 3);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->vertex_count, 20000);
  EXPECT_EQ(record->vertices[2 * 19999], 19999);
  kp_horizon_del(record);
}

TEST(PointList, FailedGrowthFailsTheList)
{
  kp::PointList list(2);
  kp::fail_allocations_after(0);
  for (int32_t i = 0; i < 5; ++i)
    list.push(i, i);
  kp::fail_allocations_after(-1);
  EXPECT_FALSE(list.ok());
  EXPECT_EQ(list.ring_record(1, 0), nullptr);
}

} // namespace

} // namespace point_list_test
