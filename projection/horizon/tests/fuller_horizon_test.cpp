// The geographic horizon of the Fuller projection: the cut bands of the
// whole net, single faces, the quadrilateral of face 117 and the polar
// faces, by Option.
#include "horizon/tests/horizon_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace fuller_horizon_test
{

using namespace horizon_tests;

namespace
{

constexpr double kRad = 1.0 / kDeg;

Horizon fuller(double option, double a = kWgs84A)
{
  return call(kp_horizon_fuller, a, kWgs84E2, {{15, option}});
}

// Angular distance of point p from the great circle through u and v, by
// the unit normal of their plane.
double off_great_circle(double lon, double lat, double ulon, double ulat, double vlon, double vlat)
{
  const auto unit = [](double l, double p) {
    return std::vector<double>{std::cos(p) * std::cos(l), std::cos(p) * std::sin(l), std::sin(p)};
  };
  const auto u = unit(ulon, ulat);
  const auto v = unit(vlon, vlat);
  const auto p = unit(lon, lat);
  const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                       u[0] * v[1] - u[1] * v[0]};
  const double norm = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  return std::fabs(std::asin((n[0] * p[0] + n[1] * p[1] + n[2] * p[2]) / norm));
}

TEST(FullerHorizon, WholeNetBandsAlongTheCutLines)
{
  Horizon h = fuller(0.0);
  ASSERT_NE(h, nullptr);
  const int counts[13] = {543, 543, 543, 543, 543, 543, 531, 531, 531, 531, 531, 531, 531};
  const int codes[13] = {3, 2, 1, 1, 1, 1, 2, 1, 1, 3, 1, 1, 1};
  for (int r = 0; r < 13; ++r) {
    SCOPED_TRACE(r);
    const KP_HORIZON &record = h.get()[r];
    EXPECT_EQ(record.count, 13);
    EXPECT_EQ(record.flag, 1);
    EXPECT_EQ(record.kind, 0);
    EXPECT_EQ(record.code, codes[r]);
    ASSERT_EQ(record.vertex_count, counts[r]);
    EXPECT_EQ(x(record, 0), x(record, counts[r] - 1));
    EXPECT_EQ(y(record, 0), y(record, counts[r] - 1));
  }
  // Cut line 7-11 lies east of the anti-meridian once shifted.
  const KP_HORIZON &line10 = h.get()[10];
  for (int i = 0; i < line10.vertex_count; ++i) {
    EXPECT_GT(x(line10, i) * kRad, 190.5);
    EXPECT_LT(x(line10, i) * kRad, 238.2);
  }
  // Line 0 (points 1 and 2): the sides run 50 m from its great circle.
  const KP_HORIZON &line0 = h.get()[0];
  const double ulon = -0.09154933611831, ulat = 0.04015796681551356;
  const double vlon = 0.6374205915920295, vlat = -0.8744658343327059;
  for (int i : {13, 100, 270, 284, 400, 541})
    EXPECT_NEAR(off_great_circle(x(line0, i), y(line0, i), ulon, ulat, vlon, vlat) * kWgs84A, 50.0,
                1e-3)
        << i;
}

TEST(FullerHorizon, BandWidthScalesWithTheRadius)
{
  Horizon small = fuller(0.0, 1.0);
  Horizon large = fuller(0.0);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  const std::vector<double> a = all_vertices(small.get());
  const std::vector<double> b = all_vertices(large.get());
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i)
    ASSERT_NEAR(a[i], b[i], 1e-12) << i;
}

TEST(FullerHorizon, OptionsReadAsFaceNumbers)
{
  const std::pair<double, double> same[] = {{21.0, 0.0},  {-3.0, 0.0},  {1.9995, 2.0},
                                            {1.998, 1.0}, {1e300, 0.0}, {NAN, 0.0}};
  for (const auto &[option, meaning] : same) {
    SCOPED_TRACE(option);
    Horizon h = fuller(option);
    Horizon expected = fuller(meaning);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(h->count, expected->count);
    EXPECT_EQ(all_vertices(h.get()), all_vertices(expected.get()));
  }
}

TEST(FullerHorizon, SingleFaces)
{
  struct Case {
    double option;
    int vertices;
    int code;
    double first_lon_deg;
    double first_lat_deg;
  };
  const Case cases[] = {
      {1, 778, 3, -5.245390577, 2.300882012},     {6, 778, 1, 36.521509673, -50.103201636},
      {19, 778, 2, -143.478490327, 50.103201636}, {117, 1037, 1, 174.754609423, -2.300882012},
      {217, 778, 1, 137.977584016, 4.530154904},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.option);
    Horizon h = fuller(c.option);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 1);
    EXPECT_EQ(h->flag, 1);
    EXPECT_EQ(h->kind, 1);
    EXPECT_EQ(h->code, c.code);
    ASSERT_EQ(h->vertex_count, c.vertices);
    EXPECT_NEAR(x(*h, 0) * kRad, c.first_lon_deg, 1e-8);
    EXPECT_NEAR(y(*h, 0) * kRad, c.first_lat_deg, 1e-8);
    EXPECT_EQ(x(*h, 0), x(*h, c.vertices - 1));
    EXPECT_EQ(y(*h, 0), y(*h, c.vertices - 1));
    for (int i = 0; i < h->vertex_count; ++i) {
      if (c.code == 1 && c.option != 217) {
        ASSERT_GE(x(*h, i), 0.0) << i;
      }
      if (c.code == 2) {
        ASSERT_LE(x(*h, i), 0.0) << i;
      }
    }
  }
}

TEST(FullerHorizon, PolarFacesOverTwoTurns)
{
  for (const double option : {10.0, 15.0}) {
    SCOPED_TRACE(option);
    const double pole = option == 10.0 ? 90.0 : -90.0;
    Horizon h = fuller(option);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->code, 0);
    EXPECT_EQ(h->kind, 1);
    ASSERT_EQ(h->vertex_count, 1558);
    double west = 0.0, east = 0.0;
    int on_pole = 0;
    for (int i = 0; i < h->vertex_count; ++i) {
      west = std::min(west, x(*h, i) * kRad);
      east = std::max(east, x(*h, i) * kRad);
      on_pole += std::fabs(y(*h, i) * kRad - pole) < 1e-12;
    }
    EXPECT_NEAR(west, -360.0, 5.0);
    EXPECT_NEAR(east, 360.0, 5.0);
    EXPECT_EQ(on_pole, 2);
    EXPECT_EQ(x(*h, 0), x(*h, 1557));
    EXPECT_EQ(y(*h, 0), y(*h, 1557));
    // The second copy is the first shifted by a whole turn.
    EXPECT_NEAR(x(*h, 0) - x(*h, 777), option == 10.0 ? 2 * M_PI : -2 * M_PI, 1e-12);
  }
}

} // namespace

} // namespace fuller_horizon_test
