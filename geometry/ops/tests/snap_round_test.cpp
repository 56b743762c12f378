#include "ops/snap_round.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace snap_round_test
{

namespace
{

struct CrossingCase {
  const char *name;
  GkSysPoint a, b, c, d, expected;
};

class RoundedCrossing : public testing::TestWithParam<CrossingCase>
{
};

TEST_P(RoundedCrossing, IsThePixelHoldingTheExactCrossing)
{
  const CrossingCase &k = GetParam();
  const GkSysPoint p = gkops::roundedCrossing(k.a, k.b, k.c, k.d);
  EXPECT_EQ(p.x, k.expected.x);
  EXPECT_EQ(p.y, k.expected.y);
  const GkSysPoint q = gkops::roundedCrossing(k.c, k.d, k.a, k.b);
  EXPECT_EQ(q.x, k.expected.x) << "either segment first";
  EXPECT_EQ(q.y, k.expected.y);
}

/* Expected pixels computed with exact fractions. */
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundedCrossing,
    testing::Values(CrossingCase{"halves_round_up", {0, 0}, {3, 1}, {0, 1}, {3, 0}, {2, 1}},
                    CrossingCase{"large_half",
                                 {0, 0},
                                 {9007199254740992, 9007199254740991},
                                 {0, 9007199254740991},
                                 {9007199254740992, 0},
                                 {4503599627370496, 4503599627370496}},
                    /* x lies 4.1e-5 below a half, finer than long double resolves there. */
                    CrossingCase{"just_below_a_half",
                                 {1295600276935501, 3889829286313208},
                                 {3593763814785944, 279463377769576},
                                 {1331701920739676, 1979290990470135},
                                 {3196691654594048, 4399370099064821},
                                 {1977945193724602, 2817879973364126}}),
    [](const testing::TestParamInfo<CrossingCase> &info) { return info.param.name; });

/* Pixels hold their left and bottom sides, not their right and top ones. */
TEST(PassesPixel, HalfOpenSides)
{
  const GkSysPoint o{0, 0}, diagonalEnd{3, 3}, antiStart{0, 3}, antiEnd{3, 0};
  /* The diagonal runs through the shared corner (1.5, 1.5). */
  EXPECT_TRUE(gkops::passesPixel(o, diagonalEnd, {1, 1}));
  EXPECT_TRUE(gkops::passesPixel(o, diagonalEnd, {2, 2}));
  EXPECT_FALSE(gkops::passesPixel(o, diagonalEnd, {1, 2}));
  EXPECT_FALSE(gkops::passesPixel(o, diagonalEnd, {2, 1}));
  /* The other diagonal meets (1, 1) only at its open corner. */
  EXPECT_FALSE(gkops::passesPixel(antiStart, antiEnd, {1, 1}));
  EXPECT_TRUE(gkops::passesPixel(antiStart, antiEnd, {2, 2}));
  EXPECT_TRUE(gkops::passesPixel(antiStart, antiEnd, {1, 2}));
  EXPECT_TRUE(gkops::passesPixel(antiStart, antiEnd, {2, 1}));
  /* A row of pixels: only the one the segment runs through the middle of. */
  EXPECT_TRUE(gkops::passesPixel({0, 1}, {4, 1}, {2, 1}));
  EXPECT_FALSE(gkops::passesPixel({0, 1}, {4, 1}, {2, 0}));
  EXPECT_FALSE(gkops::passesPixel({0, 1}, {4, 1}, {2, 2}));
  EXPECT_TRUE(gkops::passesPixel({0, 1}, {4, 1}, {4, 1}));
  EXPECT_FALSE(gkops::passesPixel({0, 1}, {4, 1}, {5, 1}));
}

} // namespace

} // namespace snap_round_test
