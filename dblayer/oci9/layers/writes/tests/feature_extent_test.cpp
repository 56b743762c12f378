// The stream extent a written feature widens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/stream/stream.h"
#include "layers/writes/feature_values.h"

namespace
{

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kEmpty = DB_EXTENT_ZM_START;

class FeatureExtent : public ::testing::Test
{
protected:
  void SetUp() override
  {
    stream.extent = {DB_EXTENT_XY_START, DB_EXTENT_XY_START, 0.0, 0.0,
                     VL_ZMEXTENT{kEmpty, kEmpty, -kEmpty, -kEmpty}};
  }
  DB_STREAM stream{};
};

TEST_F(FeatureExtent, AnEmptyExtentBecomesTheFirstEnvelope)
{
  const DB_FEATURE_RANGES none{kEmpty, kEmpty, -kEmpty, -kEmpty};
  ASSERT_EQ(db_layer_update_extent(&stream, -5, 1, 7, 2, none), 0);
  EXPECT_EQ(stream.extent.xmin, -5);
  EXPECT_EQ(stream.extent.ymin, 1);
  EXPECT_EQ(stream.extent.xmax, 7);
  EXPECT_EQ(stream.extent.ymax, 2);
  EXPECT_GT(stream.extent.zm.minz, stream.extent.zm.maxz); // still empty
  EXPECT_GT(stream.extent.zm.minm, stream.extent.zm.maxm);
  db_layer_update_extent(&stream, -1, -3, 9, 0, none);
  EXPECT_EQ(stream.extent.xmin, -5);
  EXPECT_EQ(stream.extent.ymin, -3);
  EXPECT_EQ(stream.extent.xmax, 9);
  EXPECT_EQ(stream.extent.ymax, 2);
}

// A z range ending at 0.0 merges like any other, and a NaN measure end
// never enters the extent (the other end does).
TEST_F(FeatureExtent, ZAtZeroMergesAndNaNMeasuresStayOut)
{
  struct Case {
    DB_FEATURE_RANGES in;
    double minz, maxz, minm, maxm;
  } cases[] = {
      {{0.0, 4.0, 10.0, kNaN}, 0.0, 10.0, 4.0, 4.0},
      {{-2.0, kNaN, 0.0, 8.0}, -2.0, 10.0, 4.0, 8.0},
      {{kNaN, kNaN, kNaN, kNaN}, -2.0, 10.0, 4.0, 8.0},
      {{kEmpty, kEmpty, -kEmpty, -kEmpty}, -2.0, 10.0, 4.0, 8.0},
  };
  for (const Case &k : cases) {
    db_layer_update_extent(&stream, 0, 0, 1, 1, k.in);
    EXPECT_EQ(stream.extent.zm.minz, k.minz);
    EXPECT_EQ(stream.extent.zm.maxz, k.maxz);
    EXPECT_EQ(stream.extent.zm.minm, k.minm);
    EXPECT_EQ(stream.extent.zm.maxm, k.maxm);
  }
}

} // namespace
