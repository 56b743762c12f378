// Projected horizon of the Fuller projection: the outline of the unfolded
// net, one of its triangles, or the quadrilateral of the cut face 117, in
// units of a.
#include "horizon/fuller_option.h"
#include "horizon/projected/outline_builders.h"
#include "kp_horizons.h"

#include <array>

namespace
{

using namespace kp;

// The odd multiples of the net's half side and of its row height.
constexpr double kX1 = 0.276787179448523;
constexpr double kX3 = 0.830361538345568;
constexpr double kX5 = 1.38393589724261;
constexpr double kX7 = 1.93751025613966;
constexpr double kX9 = 2.4910846150367;
constexpr double kX11 = 3.04465897393375;
constexpr double kY1 = 0.479409457688525;
constexpr double kY3 = 1.43822837306558;

struct NetPoint {
  double x;
  double y;
};

// The vertices of the net (point 0 unused), in units of a.
constexpr std::array<NetPoint, 27> kNet = {{
    {0.0, 0.0},
    {-kX7, kY3},
    {-kX3, kY3},
    {kX1, kY3},
    {kX5, kY3},
    {kX9, kY3},
    {-kX9, kY1},
    {-kX5, kY1},
    {-kX1, kY1},
    {kX3, kY1},
    {kX7, kY1},
    {kX11, kY1},
    {-kX11, -kY1},
    {-kX7, -kY1},
    {-kX3, -kY1},
    {kX1, -kY1},
    {kX5, -kY1},
    {kX9, -kY1},
    {kX11, -kY1},
    {-2.21429743558818, -0.958818915377051},
    {-1.38393589724261, -0.799015762814209},
    {-0.830361538345568, -1.11862206793989},
    {-kX9, -kY3},
    {-kX5, -kY3},
    {-kX1, -kY3},
    {kX3, -kY3},
    {kX7, -kY3},
}};

constexpr std::array<int32_t, 27> kWholeNet = {1,  2,  3,  8,  9,  4,  10, 5,  11,
                                               18, 17, 16, 26, 25, 15, 24, 21, 14,
                                               20, 23, 22, 19, 12, 13, 6,  7,  1};
constexpr std::array<int32_t, 5> kFace117 = {13, 14, 20, 23, 13};

struct Triangle {
  int32_t option;
  std::array<int32_t, 3> corners;
};
constexpr std::array<Triangle, 23> kTriangles = {{
    {1, {1, 2, 7}},      {2, {2, 8, 7}},      {3, {2, 3, 8}},      {4, {4, 10, 9}},
    {5, {5, 11, 10}},    {6, {6, 13, 12}},    {7, {6, 7, 13}},     {8, {7, 14, 13}},
    {9, {7, 8, 14}},     {10, {8, 15, 14}},   {11, {8, 9, 15}},    {12, {9, 16, 15}},
    {13, {9, 10, 16}},   {14, {10, 17, 16}},  {15, {10, 11, 17}},  {16, {13, 23, 22}},
    {17, {13, 14, 23}},  {18, {14, 15, 24}},  {19, {15, 16, 25}},  {20, {16, 26, 25}},
    {106, {11, 18, 17}}, {206, {12, 13, 19}}, {217, {14, 24, 21}},
}};

KP_HORIZON *net_ring(double a, const int32_t *points, int32_t count)
{
  PointList ring(count);
  for (int32_t i = 0; i < count; ++i)
    ring.push(a * kNet[points[i]].x, a * kNet[points[i]].y);
  return ring.ring_record(1, 0);
}

} // namespace

extern "C" KP_HORIZON *kp_horizon_pcs_fuller(const double *spheroid, double *parameters)
{
  const double a = spheroid[0];
  const int32_t option = fuller_face_option(parameters[15]);
  if (option == 0)
    return net_ring(a, kWholeNet.data(), static_cast<int32_t>(kWholeNet.size()));
  if (option == 117)
    return net_ring(a, kFace117.data(), static_cast<int32_t>(kFace117.size()));
  for (const Triangle &triangle : kTriangles) {
    if (triangle.option != option)
      continue;
    const std::array<int32_t, 4> ring = {triangle.corners[0], triangle.corners[1],
                                         triangle.corners[2], triangle.corners[0]};
    return net_ring(a, ring.data(), 4);
  }
  return nullptr;
}
