// Orientation of three plane points and the point-in-triangle test, closed
// and defined for degenerate triangles.
#include "kp_projections.h"

namespace
{

constexpr double kTolerance = 3.552713678800501e-15; // 2^-48

// Twice the signed area of the triangle P U W.
double cross(double ux, double uy, double wx, double wy, double px, double py)
{
  return (ux - px) * (wy - py) - (uy - py) * (wx - px);
}

bool collinear_with_kind(double x0, double y0, double x1, double y1, double px, double py,
                         uint8_t wanted)
{
  int8_t turn;
  uint8_t kind;
  kp_isccw(x0, y0, x1, y1, px, py, &turn, &kind);
  return turn == 0 && kind == wanted;
}

} // namespace

extern "C" void kp_isccw(double x0, double y0, double x1, double y1, double x2, double y2,
                         int8_t *turn, uint8_t *kind)
{
  const double d1x = x1 - x0, d1y = y1 - y0, d2x = x2 - x0, d2y = y2 - y0;
  *turn = 0;
  *kind = 0;
  if (d1x * d2y > d2x * d1y) {
    *turn = 1;
    return;
  }
  if (d1x * d2y < d2x * d1y) {
    *turn = -1;
    return;
  }
  if (d1x * d2x < 0.0 || d1y * d2y < 0.0) {
    *kind = KP_P0_BETWEEN;
    return;
  }
  const double l1 = d1x * d1x + d1y * d1y, l2 = d2x * d2x + d2y * d2y;
  if (l1 < l2)
    *kind = KP_P1_BETWEEN;
  else if (l1 > kTolerance && l2 > kTolerance)
    *kind = KP_P2_BETWEEN;
  else
    *kind = KP_P2_AT_P0;
}

extern "C" int32_t kp_intriangle(double x1, double y1, double x2, double y2, double x3, double y3,
                                 double px, double py)
{
  int8_t turn;
  uint8_t kind;
  kp_isccw(x1, y1, x2, y2, x3, y3, &turn, &kind);
  if (turn != 0)
    return turn * cross(x1, y1, x2, y2, px, py) >= 0.0 &&
                   turn * cross(x2, y2, x3, y3, px, py) >= 0.0 &&
                   turn * cross(x3, y3, x1, y1, px, py) >= 0.0
               ? 1
               : 0;
  switch (kind) {
  case KP_P1_BETWEEN:
    return collinear_with_kind(x1, y1, x3, y3, px, py, KP_P2_BETWEEN) ? 1 : 0;
  case KP_P2_BETWEEN:
    return collinear_with_kind(x1, y1, x2, y2, px, py, KP_P2_BETWEEN) ? 1 : 0;
  case KP_P0_BETWEEN:
    return collinear_with_kind(x2, y2, x3, y3, px, py, KP_P2_BETWEEN) ? 1 : 0;
  case KP_P2_AT_P0:
    return collinear_with_kind(x1, y1, x2, y2, px, py, KP_P2_AT_P0) ? 1 : 0;
  default:
    return 0;
  }
}
