#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ops/gmath.h"
#include "ops/tests/test_shape.h"

namespace primitives_test
{

using gktest::concat;
using gktest::rect;
using gktest::TestShape;

namespace {

TEST(GenParallelLine, MovesRightForPositiveDistance) {
  const GkSysPoint a{0, 0}, b{10, 0};
  GkSysPoint out[2];
  GksGenParallelLine(&a, &b, 3.0, out);
  EXPECT_EQ(out[0], (GkSysPoint{0, -3}));
  EXPECT_EQ(out[1], (GkSysPoint{10, -3}));
  GksGenParallelLine(&a, &b, -2.5, out);
  EXPECT_EQ(out[0], (GkSysPoint{0, 3})) << "halves round away from zero";
  const GkSysPoint c{3, 4}, d{6, 8};
  GksGenParallelLine(&c, &d, 5.0, out);
  EXPECT_EQ(out[0], (GkSysPoint{7, 1}));
  GkSysPoint untouched[2] = {{-7, -7}, {-7, -7}};
  GksGenParallelLine(&a, &a, 3.0, untouched);
  EXPECT_EQ(untouched[0], (GkSysPoint{-7, -7}));
}

TEST(CalcArcCenter, SignOfRadiusPicksTheSide) {
  const GkSysPoint p{0, 0}, q{2, 0};
  double centre[2];
  EXPECT_EQ(GksCalcArcCenter(&p, &q, 1.0, centre), GK_FAILURE) << "radius equals half the chord";
  EXPECT_EQ(GksCalcArcCenter(&p, &p, 5.0, centre), GK_FAILURE) << "no chord";
  ASSERT_EQ(GksCalcArcCenter(&p, &q, 2.0, centre), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(centre[0], 1.0);
  EXPECT_NEAR(centre[1], std::sqrt(3.0), 1e-12) << "left of p->q";
  ASSERT_EQ(GksCalcArcCenter(&p, &q, -2.0, centre), GK_SUCCESS);
  EXPECT_NEAR(centre[1], -std::sqrt(3.0), 1e-12) << "right of p->q";
}

TEST(SideTestAndPerp, OrientationAndFoot) {
  const GkSysPoint a{0, 0}, b{10, 0}, left{5, 5}, right{5, -5}, on{20, 0};
  EXPECT_GT(GksSideTest(&a, &b, &left), 0);
  EXPECT_LT(GksSideTest(&a, &b, &right), 0);
  EXPECT_EQ(GksSideTest(&a, &b, &on), 0);
  const GkSysPoint seg[2] = {{0, 0}, {10, 10}};
  GkSysPoint foot;
  const GkSysPoint inside{0, 10}, beyond{30, 0};
  EXPECT_EQ(GksPerp(seg, &inside, &foot), 1);
  EXPECT_EQ(foot, (GkSysPoint{5, 5}));
  EXPECT_EQ(GksPerp(seg, &beyond, &foot), 0);
  EXPECT_EQ(foot, (GkSysPoint{15, 15}));
  EXPECT_DOUBLE_EQ(GksLineDistance(&a, &left), std::sqrt(50.0));
}

TEST(PseudoVector, ClassPlusSlope) {
  const GkSysPoint o{10, 10};
  struct Case {
    GkSysPoint to;
    int32_t value;
  };
  const Case cases[] = {{{20, 10}, 0}, {{10, 20}, 1}, {{0, 10}, 2}, {{10, 0}, 3}, {{10, 10}, 0}, {{20, 30}, 2}, {{5, 20}, 1}};
  for (const Case &c : cases) EXPECT_EQ(GksPseudoVector(&o, &c.to), c.value) << c.to;
  EXPECT_EQ(GksPseudoVector(nullptr, &o), -1);
}

TEST(PosarcEnvelope, QuadrantsLeftBehindExtendTheBox) {
  const GkSysPoint c{100, 100};
  struct Case {
    const char *name;
    GkSysPoint start, end;
    GkSysEnvelope env;
  };
  const Case cases[] = {
      {"quarter_through_top", {110, 100}, {100, 110}, {100, 100, 110, 111}},
      {"half_through_left", {100, 110}, {100, 90}, {89, 89, 100, 110}},
      {"within_one_quadrant", {110, 101}, {105, 108}, {105, 101, 110, 108}},
      {"full_circle", {110, 100}, {110, 100}, {89, 89, 111, 111}},
      {"nearly_full_in_one_quadrant", {105, 108}, {110, 101}, {89, 89, 111, 111}},
      {"across_angle_zero", {100, 90}, {100, 110}, {100, 90, 111, 111}},
  };
  for (const Case &k : cases) {
    const GkArc arc = {k.start, k.end, c, 10.0};
    GkSysEnvelope env;
    GksCalcPosarcEnvelope(&arc, &env);
    EXPECT_EQ(env.minx, k.env.minx) << k.name;
    EXPECT_EQ(env.miny, k.env.miny) << k.name;
    EXPECT_EQ(env.maxx, k.env.maxx) << k.name;
    EXPECT_EQ(env.maxy, k.env.maxy) << k.name;
  }
}

TEST(CalcPCentroid, LowestSpanOfAUShape) {
  /* The middle of the envelope (x = 5) falls in the gap of the U. */
  TestShape u(GK_SHAPE_AREA, {{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 4}, {3, 4}, {3, 10}, {0, 10}, {0, 0}});
  u->envelope = {0, 0, 10, 10};
  GkSysPoint label;
  ASSERT_EQ(GksCalcPCentroid(u.get(), &label), GK_SUCCESS);
  EXPECT_EQ(label, (GkSysPoint{5, 2}));
}

TEST(CalcPCentroid, MultipartUsesTheFirstPartAndHolesCount) {
  TestShape s(GK_SHAPE_MULTIAREA, concat({rect(0, 0, 10, 10), rect(2, 2, 8, 8, true), {gktest::kSeparator}, rect(50, 50, 60, 60)}));
  s->envelope = {0, 0, 60, 60};
  GkSysPoint label;
  ASSERT_EQ(GksCalcPCentroid(s.get(), &label), GK_SUCCESS);
  EXPECT_EQ(label, (GkSysPoint{5, 1})) << "below the hole, inside the first part";
  TestShape line(GK_SHAPE_LINE, {{0, 0}, {5, 5}});
  EXPECT_EQ(GksCalcPCentroid(line.get(), &label), GK_FAILURE);
  TestShape flat(GK_SHAPE_AREA, rect(0, 0, 10, 10));
  flat->envelope = {20, 0, 30, 10}; /* a stale envelope: the cut misses the ring */
  EXPECT_EQ(GksCalcPCentroid(flat.get(), &label), GK_BAD_SHAPE);
}

TEST(CircleTemplate, CountsAndKeys) {
  std::vector<GkCircleTemplateEntry> entries(12);
  for (int32_t bad : {6, 10, 4}) {
    GkCircleTemplate t{bad, entries.data()};
    EXPECT_EQ(GksGenerateCircleTemplate(&t), GK_FAILURE) << bad;
  }
  for (int32_t good : {8, 12}) {
    GkCircleTemplate t{good, entries.data()};
    ASSERT_EQ(GksGenerateCircleTemplate(&t), GK_SUCCESS) << good;
    EXPECT_EQ(entries[0].key, -1884955592) << "the key of -pi";
    for (int32_t i = 1; i < good; ++i) EXPECT_LT(entries[i - 1].key, entries[i].key);
    EXPECT_DOUBLE_EQ(entries[good / 2].cosine, 1.0);
    EXPECT_NEAR(entries[good / 4].sine, -1.0, 1e-15);
  }
}

class TemplateArc : public testing::Test {
protected:
  std::vector<GkCircleTemplateEntry> entries = std::vector<GkCircleTemplateEntry>(8);
  GkCircleTemplate tmpl{8, entries.data()};
  void SetUp() override { ASSERT_EQ(GksGenerateCircleTemplate(&tmpl), GK_SUCCESS); }
};

TEST_F(TemplateArc, StartEqualToEndIsAFullCircle) {
  const GkSysPoint c{1000, 1000}, s{1100, 1000};
  GkSysPoint out[10];
  const int32_t n = GksTemplateArcSegment(&s, &s, &c, 100.0, &tmpl, out);
  ASSERT_EQ(n, 9);
  EXPECT_EQ(out[0], s);
  EXPECT_EQ(out[8], s);
  EXPECT_EQ(out[2], (GkSysPoint{1000, 1100}));
  EXPECT_EQ(out[4], (GkSysPoint{900, 1000}));
  EXPECT_EQ(out[6], (GkSysPoint{1000, 900}));
}

TEST_F(TemplateArc, EndsBetweenTwoTemplateAnglesGiveTwoPoints) {
  const GkSysPoint c{1000, 1000}, s{1100, 1010}, e{1090, 1040};
  GkSysPoint out[10];
  ASSERT_EQ(GksTemplateArcSegment(&s, &e, &c, 100.5, &tmpl, out), 2);
  EXPECT_EQ(out[0], s);
  EXPECT_EQ(out[1], e);
}

TEST_F(TemplateArc, QuarterArcPassesOneTemplatePoint) {
  const GkSysPoint c{1000, 1000}, s{1100, 1000}, e{1000, 1100};
  GkSysPoint out[10];
  ASSERT_EQ(GksTemplateArcSegment(&s, &e, &c, 100.0, &tmpl, out), 3);
  EXPECT_EQ(out[1], (GkSysPoint{1071, 1071}));
  EXPECT_EQ(out[2], e);
}

} // namespace

} // namespace primitives_test
