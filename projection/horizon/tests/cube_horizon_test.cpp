// The Cube horizons: the seam and parallel slivers of each layout, the
// cross outline, the hemisphere boxes and the raster pieces.
#include "horizon/tests/horizon_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace cube_horizon_test
{

using namespace horizon_tests;

namespace
{

constexpr double kE = 2e-7;

Horizon cube(KP_HORIZON_FUNC function, double option, double central_meridian, double a = 1.0,
             std::vector<std::pair<int, double>> more = {})
{
  more.push_back({15, option});
  more.push_back({2, central_meridian});
  return call(function, a, 0.0, more);
}

TEST(CubeHorizon, OneRingAlongTheSeam)
{
  Horizon h = cube(kp_horizon_cube, 0, 0.0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->count, 1);
  EXPECT_EQ(h->flag, 1);
  EXPECT_EQ(h->kind, 0);
  EXPECT_EQ(h->code, 3);
  ASSERT_EQ(h->vertex_count, 19);
  EXPECT_NEAR(x(*h, 0), M_PI - kE, 1e-15);
  EXPECT_NEAR(y(*h, 0), M_PI / 4 - kE, 1e-15);
  EXPECT_EQ(x(*h, 18), x(*h, 0));
  EXPECT_EQ(y(*h, 18), y(*h, 0));
  // Every vertex lies on a sliver: 2e-7 off 45 degrees or off the seam.
  for (int i = 0; i < 19; ++i) {
    const bool on_parallel = std::fabs(std::fabs(std::fabs(y(*h, i)) - M_PI / 4) - kE) < 1e-15;
    EXPECT_TRUE(on_parallel) << i;
  }
}

TEST(CubeHorizon, CodesOfTheOneRing)
{
  struct Case {
    double option;
    double central_meridian_deg;
    int code;
  };
  const Case cases[] = {
      {0, 0, 3},    {0, 90, 2},  {0, -90, 3}, {15, 0, 1},
      {15, -90, 1}, {15, 90, 3}, {5, 170, 3}, {0, -100, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.option << " " << c.central_meridian_deg);
    Horizon h = cube(kp_horizon_cube, c.option, c.central_meridian_deg * kDeg);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->code, c.code);
    EXPECT_EQ(h->vertex_count, 19);
  }
  // A seam far enough west is drawn a turn east (base 240 degrees).
  Horizon shifted = cube(kp_horizon_cube, 0, 60 * kDeg);
  ASSERT_NE(shifted, nullptr);
  EXPECT_EQ(shifted->code, 3);
  EXPECT_NEAR(x(*shifted, 0), 240 * kDeg - kE, 1e-14);
  // A seam on a face corner gets no copy on that side: layout 0 about 90
  // degrees east puts the seam at -90 degrees, the ring's east end at the
  // seam.
  Horizon corner = cube(kp_horizon_cube, 0, 90 * kDeg);
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->code, 2);
}

TEST(CubeHorizon, TwoRingLayouts)
{
  struct Case {
    double option;
    int first;
    int second;
  };
  const Case cases[] = {{2, 9, 13}, {3, 11, 11}, {7, 13, 9}, {8, 9, 13}, {12, 11, 11}, {13, 13, 9}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.option);
    Horizon h = cube(kp_horizon_cube, c.option, M_PI);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->count, 2);
    const KP_HORIZON &second = h.get()[1];
    EXPECT_EQ(h->vertex_count, c.first);
    EXPECT_EQ(second.vertex_count, c.second);
    for (const KP_HORIZON *r : {static_cast<const KP_HORIZON *>(h.get()), &second}) {
      EXPECT_EQ(r->count, 2);
      EXPECT_EQ(r->flag, 1);
      EXPECT_EQ(r->kind, 0);
      EXPECT_EQ(r->code, 2);
      EXPECT_EQ(x(*r, 0), x(*r, r->vertex_count - 1));
    }
  }
  // About Greenwich the rings reach the seam on both sides.
  Horizon greenwich = cube(kp_horizon_cube, 2, 0.0);
  ASSERT_NE(greenwich, nullptr);
  EXPECT_EQ(greenwich->code, 3);
  EXPECT_NEAR(x(*greenwich, 0), -M_PI - 1e-7, 1e-15);
}

TEST(CubeHorizon, OptionsReadAsLayouts)
{
  const std::pair<double, double> same[] = {{-3, 0}, {37, 15}, {903, 15}, {0.9991, 1}, {NAN, 0}};
  for (const auto &[option, layout] : same) {
    SCOPED_TRACE(option);
    for (KP_HORIZON_FUNC function : {kp_horizon_cube, kp_horizon_pcs_cube}) {
      Horizon h = cube(function, option, 0.3);
      Horizon expected = cube(function, layout, 0.3);
      ASSERT_NE(h, nullptr);
      ASSERT_NE(expected, nullptr);
      EXPECT_EQ(all_vertices(h.get()), all_vertices(expected.get()));
      EXPECT_EQ(h->code, expected->code);
    }
  }
}

TEST(CubeHorizon, HemisphereBoxes)
{
  const double a = 6370997.0;
  const double u = a * M_PI / 4;
  struct Case {
    double option;
    std::vector<double> geographic;
    std::vector<double> projected;
  };
  const Case cases[] = {
      {901, {-2 * M_PI - kE, 0, 2 * M_PI + kE, M_PI / 2}, {-5 * u, 0, -u, 4 * u}},
      {902, {-2 * M_PI - kE, -M_PI / 2, 2 * M_PI + kE, 0}, {-3 * u, -4 * u, u, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.option);
    Horizon g = cube(kp_horizon_cube, c.option, 0.5, a);
    Horizon p = cube(kp_horizon_pcs_cube, c.option, 0.5, a);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(p, nullptr);
    for (Horizon *h : {&g, &p}) {
      EXPECT_EQ((*h)->flag, 0);
      EXPECT_EQ((*h)->kind, 1);
      EXPECT_EQ((*h)->code, 0);
      ASSERT_EQ((*h)->vertex_count, 2);
    }
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(g->vertices[i], c.geographic[i], 1e-15) << i;
      EXPECT_NEAR(p->vertices[i], c.projected[i], 1e-8) << i;
    }
  }
}

TEST(CubeHorizon, CrossOutline)
{
  // Layout 6: north square on face 1 (x -2u..0), south on face 2 (0..2u).
  const double u = M_PI / 4;
  Horizon h = cube(kp_horizon_pcs_cube, 6, 0.0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->flag, 1);
  EXPECT_EQ(h->kind, 1);
  EXPECT_EQ(h->code, 0);
  ASSERT_EQ(h->vertex_count, 15);
  const double cross[15][2] = {
      {-4, 1}, {-2, 1}, {-2, 3}, {0, 3},  {0, 1},   {2, 1},   {4, 1},  {4, -1},
      {2, -1}, {2, -3}, {0, -3}, {0, -1}, {-2, -1}, {-4, -1}, {-4, 1},
  };
  for (int i = 0; i < 15; ++i) {
    EXPECT_NEAR(x(*h, i), cross[i][0] * u, 1e-15) << i;
    EXPECT_NEAR(y(*h, i), cross[i][1] * u, 1e-15) << i;
  }
}

TEST(CubeHorizon, RasterPiecesOnlyForLayoutOneAboutGreenwich)
{
  const double u = M_PI / 4;
  Horizon g = cube(kp_horizon_gcs_raster_cube, 1, 0.0);
  Horizon p = cube(kp_horizon_pcs_raster_cube, 1, 0.0, 1.0, {{0, 10.0}, {1, 20.0}});
  ASSERT_NE(g, nullptr);
  ASSERT_NE(p, nullptr);
  const int codes[9] = {3, 2, 2, 1, 1, 2, 2, 1, 1};
  for (int r = 0; r < 9; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(g.get()[r].count, 9);
    EXPECT_EQ(p.get()[r].count, 9);
    EXPECT_EQ(g.get()[r].kind, 1);
    EXPECT_EQ(g.get()[r].code, codes[r]);
    EXPECT_EQ(p.get()[r].code, 0);
    EXPECT_EQ(g.get()[r].vertex_count, 5);
    EXPECT_EQ(p.get()[r].vertex_count, r == 0 ? 5 : 4);
  }
  // The second north cap spans -90..0 degrees; the triangles meet at the
  // centres of the polar squares, false origin added.
  EXPECT_DOUBLE_EQ(g.get()[2].vertices[0], 0.0);
  EXPECT_DOUBLE_EQ(g.get()[2].vertices[2], -M_PI / 2);
  EXPECT_DOUBLE_EQ(p.get()[1].vertices[4], -3 * u + 10.0);
  EXPECT_DOUBLE_EQ(p.get()[1].vertices[5], 2 * u + 20.0);
  EXPECT_DOUBLE_EQ(p.get()[8].vertices[4], -u + 10.0);
  EXPECT_DOUBLE_EQ(p.get()[8].vertices[5], -2 * u + 20.0);
  for (KP_HORIZON_FUNC function : {kp_horizon_gcs_raster_cube, kp_horizon_pcs_raster_cube}) {
    EXPECT_EQ(cube(function, 1, 5 * kDeg), nullptr);
    EXPECT_EQ(cube(function, 2, 0.0), nullptr);
    EXPECT_NE(cube(function, 1, 2 * M_PI), nullptr);
  }
}

} // namespace

} // namespace cube_horizon_test
