// kp_isccw and kp_intriangle: turns, the kinds of collinear points, closed
// triangles and degenerate ones.
#include "kp_projections.h"

#include <gtest/gtest.h>

namespace triangle_tests_test
{

namespace
{

TEST(TriangleTests, TurnAndKind)
{
  struct Case {
    double x0, y0, x1, y1, x2, y2;
    int8_t turn;
    uint8_t kind;
  } cases[] = {
      {0, 0, 1, 0, 0, 1, 1, 0},
      {0, 0, 0, 1, 1, 0, -1, 0},
      {0, 0, 1, 0, 2, 0, 0, KP_P1_BETWEEN},
      {1, 0, 0, 0, 2, 0, 0, KP_P0_BETWEEN},
      {0, 0, 2, 0, 1, 0, 0, KP_P2_BETWEEN},
      {0, 0, 1, 0, 0, 0, 0, KP_P2_AT_P0},
      {0, 0, 0, 0, 0, 0, 0, KP_P2_AT_P0},
  };
  for (const Case &c : cases) {
    int8_t turn = 9;
    uint8_t kind = 9;
    kp_isccw(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, &turn, &kind);
    EXPECT_EQ(turn, c.turn) << c.x1 << " " << c.x2;
    EXPECT_EQ(kind, c.kind) << c.x1 << " " << c.x2;
  }
}

TEST(TriangleTests, InsideClosedTriangles)
{
  struct Case {
    double px, py;
    int32_t inside;
  } cases[] = {
      {0.2, 0.2, 1}, {0.5, 0.5, 1}, {0.0, 0.0, 1},  {1.0, 0.0, 1},
      {0.5, 0.0, 1}, {0.6, 0.6, 0}, {-0.1, 0.2, 0}, {0.2, -1e-12, 0},
  };
  for (const Case &c : cases) {
    // Both orientations of the triangle.
    EXPECT_EQ(kp_intriangle(0, 0, 1, 0, 0, 1, c.px, c.py), c.inside) << c.px << " " << c.py;
    EXPECT_EQ(kp_intriangle(0, 0, 0, 1, 1, 0, c.px, c.py), c.inside) << c.px << " " << c.py;
  }
}

// A triangle on a line holds the points strictly between its ends; its first
// end point itself is not held.
TEST(TriangleTests, DegenerateTriangles)
{
  EXPECT_EQ(kp_intriangle(0, 0, 1, 0, 2, 0, 1.5, 0), 1);
  EXPECT_EQ(kp_intriangle(0, 0, 1, 0, 2, 0, 0, 0), 0);
  EXPECT_EQ(kp_intriangle(0, 0, 1, 0, 2, 0, 2.5, 0), 0);
  EXPECT_EQ(kp_intriangle(0, 0, 1, 0, 2, 0, 1, 1), 0);
  EXPECT_EQ(kp_intriangle(1, 0, 0, 0, 2, 0, 0.5, 0), 1);
  EXPECT_EQ(kp_intriangle(0, 0, 0, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(kp_intriangle(0, 0, 0, 0, 0, 0, 1, 0), 0);
}

} // namespace

} // namespace triangle_tests_test
