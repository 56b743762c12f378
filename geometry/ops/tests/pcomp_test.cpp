#include "ops/pcomp.h"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

namespace pcomp_test
{

namespace {

TEST(PComp, OrdersByXThenY) {
  const GkSysPoint a{1, 5}, b{1, 7}, c{2, 0}, d{1, 9};
  EXPECT_EQ(GksPComp(&a, &b), -1);
  EXPECT_EQ(GksPComp(&c, &d), 1);
  EXPECT_EQ(GksPComp(&a, &a), 0);
  const GkSysPoint big{int64_t{1} << 53, 0}, small{1, int64_t{1} << 53};
  EXPECT_EQ(GksPComp(&small, &big), -1) << "no overflow on large differences";
}

TEST(PCompMask, MaskSelectsZAndMeasure) {
  const GkSysPoint3M a{1, 1, 5, 9}, b{1, 1, 6, 2};
  EXPECT_EQ(GksPCompMask(&a, &b, 0), 0);
  EXPECT_EQ(GksPCompMask(&a, &b, GK_COMPARE_Z), -1);
  EXPECT_EQ(GksPCompMask(&a, &b, GK_COMPARE_M), 1);
  EXPECT_EQ(GksPCompMask(&a, &b, GK_COMPARE_Z | GK_COMPARE_M), -1);
  const GkSysPoint3M c{1, 1, 5, 2};
  EXPECT_EQ(GksPCompMask(&a, &c, GK_COMPARE_Z | GK_COMPARE_M), 1);
  EXPECT_EQ(GksPComp3M(&a, &c), 1);
}

TEST(SegmentComparators, ForwardAndBackwardKeys) {
  struct Seg {
    GkSysPoint from, to;
  };
  const Seg a{{0, 0}, {5, 5}}, b{{0, 0}, {3, 9}}, c{{1, 0}, {3, 9}};
  EXPECT_EQ(GksLFComp(&a, &b), 1);
  EXPECT_EQ(GksLineComp(&a, &c), -1);
  EXPECT_EQ(GksLBComp(&b, &c), -1) << "equal ends, then starts";
  EXPECT_EQ(GksLBComp(&a, &c), 1);
}

TEST(SortKeyComparators, DescendingAscendingAndNaN) {
  struct Rec {
    double key;
    int id;
  };
  Rec recs[] = {{0.5, 1}, {2.0, 2}, {-1.0, 3}};
  qsort(recs, 3, sizeof(Rec), GksVComp);
  EXPECT_EQ(recs[0].id, 2);
  EXPECT_EQ(recs[2].id, 3);
  qsort(recs, 3, sizeof(Rec), GksVAComp3M);
  EXPECT_EQ(recs[0].id, 3);
  const Rec nan{std::nan(""), 4};
  EXPECT_EQ(GksVComp(&nan, &recs[0]), 0);
  EXPECT_EQ(GksVAComp(&recs[1], &nan), 0);
}

} // namespace

} // namespace pcomp_test
