#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gk_coordref.h"
#include "shape/gks_shape.h"
#include "shape/gks_units.h"

namespace units_test
{

namespace {

uint64_t bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

struct TruncationOn {
  TruncationOn() { GkGlobalCoordinateTruncationFlag = 1; }
  ~TruncationOn() { GkGlobalCoordinateTruncationFlag = 0; }
};

struct ToSystemCase {
  double units;
  double value;
  GK_ERROR_CODE rc;
  int64_t system;
};

TEST(ValueToSystem, RoundsHalfUpAndRejectsValuesAtOrBelowZero) {
  const ToSystemCase cases[] = {
      {4, 0.375, GK_SUCCESS, 2},    // 2.0
      {4, 0.3125, GK_SUCCESS, 1},   // 1.75
      {4, -0.0625, GK_SUCCESS, 0},  // 0.25
      {4, -0.125, GK_COORD_OUT_OF_RANGE, 0},
      {1, 9007199254740991.0, GK_SUCCESS, 9007199254740991},  // 2^53 - 0.5
      {1, 9007199254740992.0, GK_COORD_OUT_OF_RANGE, 0},      // 2^53 + 0.5
  };
  for (const auto &c : cases) {
    int64_t s = 0;
    EXPECT_EQ(GksValueToSystem(0.0, c.units, c.value, &s), c.rc) << c.value;
    if (c.rc == GK_SUCCESS) {
      EXPECT_EQ(s, c.system) << c.value;
    }
  }
}

TEST(ValueToSystem, NanIsTheMissingValue) {
  int64_t s = 0;
  EXPECT_EQ(GksValueToSystem(0.0, 1.0, NAN, &s), GK_SUCCESS);
  EXPECT_EQ(s, -1);
}

TEST(ValueToPlane, MissingValueHasTheLibraryNanBits) {
  double v = 0;
  EXPECT_EQ(GksValueToPlane(0.0, 1.0, 1.0, 0.5, -1, &v), GK_SUCCESS);
  EXPECT_EQ(bits(v), 0x7FF8000000000001ULL);
  EXPECT_EQ(GksLFloatValueToPlane(0.0, 1.0, 1.0, 0.5, -1.0, &v), GK_SUCCESS);
  EXPECT_EQ(v, -1.0);
}

TEST(ValueToPlane, TruncationCutsToTheRoundingStep) {
  double v = 0;
  GksValueToPlane(0.0, 1.5, 1.0, 0.5, 4, &v);
  EXPECT_DOUBLE_EQ(v, 4.0 / 1.5);
  TruncationOn on;
  GksValueToPlane(10.0, 1.0, 1.0, 0.5, 7, &v);
  EXPECT_EQ(v, 17.0);
  GksValueToPlane(0.0, 1.5, 1.0, 0.5, 4, &v);
  EXPECT_EQ(v, 3.0);
}

TEST(CalcCRound, StepIsAPowerOfTenFromTheUnits) {
  const struct {
    double units, round;
  } cases[] = {{1.0, 1.0}, {1000.0, 0.001}, {1001.0, 0.0001}, {10.0, 0.1},
               {1.5, 1.0}, {0.5, 10.0},     {0.004, 1000.0}};
  for (const auto &c : cases) {
    double r = 0, h = 0;
    GksCalcCRound(c.units, &r);
    GksCalcHalfSU(r, &h);
    EXPECT_DOUBLE_EQ(r, c.round) << c.units;
    EXPECT_DOUBLE_EQ(h, c.round / 2) << c.units;
  }
}

class PointConversion : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(GkCoordRefCreate(&cr_), GK_SUCCESS); }
  void TearDown() override { GkCoordRefFree(cr_); }
  VL_COORDREF *cr_ = nullptr;
};

TEST_F(PointConversion, LimitDependsOnPrecision) {
  const VL_POINT below{2147483646.25, 1.0}, above{2147483646.75, 1.0};
  GkSysPoint out{};
  ASSERT_EQ(GkCoordRefSetPrecision(cr_, 32), GK_SUCCESS);
  EXPECT_EQ(GksSimplePointsToSystem(cr_, 1, &below, nullptr, nullptr, &out, nullptr, nullptr),
            GK_SUCCESS);
  EXPECT_EQ(out.x, 2147483646);
  EXPECT_EQ(GksSimplePointsToSystem(cr_, 1, &above, nullptr, nullptr, &out, nullptr, nullptr),
            GK_COORD_OUT_OF_RANGE);
  ASSERT_EQ(GkCoordRefSetPrecision(cr_, 0), GK_SUCCESS);
  EXPECT_EQ(GksSimplePointsToSystem(cr_, 1, &above, nullptr, nullptr, &out, nullptr, nullptr),
            GK_SUCCESS);
  EXPECT_EQ(out.x, 2147483647);
}

TEST_F(PointConversion, MissingInputsGiveZeroZAndNoMeasure) {
  const VL_POINT pts[2] = {{1, 2}, {3, 4}};
  const double m[2] = {NAN, 5.0};
  GkSysPoint out[2];
  int64_t z[2] = {7, 7}, outM[2] = {7, 7}, noM[2] = {7, 7};
  ASSERT_EQ(GksSimplePointsToSystem(cr_, 2, pts, nullptr, m, out, z, outM), GK_SUCCESS);
  EXPECT_EQ(z[0], 0);
  EXPECT_EQ(z[1], 0);
  EXPECT_EQ(outM[0], -1);
  EXPECT_EQ(outM[1], 5);
  ASSERT_EQ(GksSimplePointsToSystem(cr_, 2, pts, nullptr, nullptr, out, nullptr, noM),
            GK_SUCCESS);
  EXPECT_EQ(noM[0], -1);
  EXPECT_EQ(noM[1], -1);
}

TEST_F(PointConversion, ToPlaneReversesAndMarksMissingMeasures) {
  const GkSysPoint pts[3] = {{1, 10}, {2, 20}, {3, 30}};
  const int64_t m[3] = {4, -5, 6};
  VL_POINT out[3];
  double outM[3], outZ[3];
  ASSERT_EQ(GksSimplePointsToPlane(cr_, 3, 1, pts, nullptr, m, out, outZ, outM), GK_SUCCESS);
  EXPECT_EQ(out[0].x, 3.0);
  EXPECT_EQ(out[2].y, 10.0);
  EXPECT_EQ(outZ[1], 0.0);
  EXPECT_EQ(outM[0], 6.0);
  EXPECT_TRUE(std::isnan(outM[1]));
  ASSERT_EQ(GksSimplePointsToPlane(cr_, 3, 0, pts, nullptr, nullptr, out, nullptr, outM),
            GK_SUCCESS);
  for (double v : outM) EXPECT_EQ(bits(v), 0x7FF8000000000001ULL);
}

TEST_F(PointConversion, PackedPointsRoundTrip) {
  ASSERT_EQ(GkCoordRefSetXY(cr_, 100.0, 200.0, 1000.0), GK_SUCCESS);
  const double in[8] = {101.5, 202.25, 3.0, NAN, 100.001, 200.002, 4.0, 9.0};
  int64_t sys[8];
  double back[8];
  ASSERT_EQ(GksPointsToSystem(cr_, 2, in, sys), GK_SUCCESS);
  EXPECT_EQ(sys[0], 1500);
  EXPECT_EQ(sys[1], 2250);
  EXPECT_EQ(sys[3], -1);
  ASSERT_EQ(GksPointsToPlane(cr_, 2, 1, sys, back), GK_SUCCESS);
  EXPECT_DOUBLE_EQ(back[0], 100.001);
  EXPECT_DOUBLE_EQ(back[3], 9.0);
  EXPECT_DOUBLE_EQ(back[4], 101.5);
  EXPECT_TRUE(std::isnan(back[7]));
}

TEST_F(PointConversion, EnvelopeEmptyFormsAndRange) {
  const VL_ENVELOPE insideOut{5, 5, 1, 9};
  GkSysEnvelope sys{};
  ASSERT_EQ(GksEnvelopeToSystem(cr_, &insideOut, &sys), GK_SUCCESS);
  EXPECT_EQ(sys.minx, INT64_MAX);
  EXPECT_EQ(sys.miny, INT64_MAX);
  EXPECT_EQ(sys.maxx, 0);
  EXPECT_EQ(sys.maxy, 0);

  VL_ENVELOPE plane{};
  ASSERT_EQ(GksEnvelopeToPlane(cr_, &sys, &plane), GK_SUCCESS);
  EXPECT_EQ(plane.minx, 9223372036854775808.0);
  EXPECT_EQ(plane.miny, 9223372036854775808.0);
  EXPECT_EQ(plane.maxx, 0.0);

  const VL_ENVELOPE bad{-3, 1, 4, 5};
  EXPECT_EQ(GksEnvelopeToSystem(cr_, &bad, &sys), GK_COORD_OUT_OF_RANGE);
  const VL_ENVELOPE good{1, 2, 3, 4};
  ASSERT_EQ(GksEnvelopeToSystem(cr_, &good, &sys), GK_SUCCESS);
  EXPECT_EQ(sys.maxy, 4);
}

}  // namespace

} // namespace units_test
