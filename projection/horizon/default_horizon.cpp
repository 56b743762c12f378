// The normal cylindrical horizon, default of every projection object, and
// release of horizon arrays.
#include "kp_geodetic.h"
#include "kpproj.h"

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kInset = 2e-7;

} // namespace

extern "C" KP_HORIZON *kp_horizon_normal_cylindrical(const double *, double *parameters)
{
  // The band is one turn less two insets, starting just east of the
  // anti-meridian of the central meridian.
  const double d = kp_delta(parameters[2]);
  const double w = d > 0.0 ? d - kPi : d + kPi;
  double west;
  double east;
  int32_t code = 3;
  if (w >= -kInset && w <= kInset) {
    west = w + kInset;
    east = (w + kTwoPi) - kInset;
    code = 1;
  } else if (w < 0.0) {
    west = w + kInset;
    east = (w + kTwoPi) - kInset;
  } else {
    west = (w - kTwoPi) + kInset;
    east = w - kInset;
  }

  auto *horizon = static_cast<KP_HORIZON *>(kp_allocate(sizeof(KP_HORIZON)));
  auto *vertices = static_cast<double *>(kp_allocate(4 * sizeof(double)));
  if (horizon == nullptr || vertices == nullptr) {
    kp_deallocate(horizon);
    kp_deallocate(vertices);
    return nullptr;
  }
  vertices[0] = west;
  vertices[1] = -kHalfPi;
  vertices[2] = east;
  vertices[3] = kHalfPi;
  horizon->count = 1;
  horizon->flag = 0;
  horizon->kind = 1;
  horizon->code = code;
  horizon->vertex_count = 2;
  horizon->vertices = vertices;
  return horizon;
}

extern "C" void kp_horizon_del(KP_HORIZON *horizon)
{
  if (horizon == nullptr)
    return;
  for (int32_t i = 0; i < horizon[0].count; ++i)
    kp_deallocate(horizon[i].vertices);
  kp_deallocate(horizon);
}
