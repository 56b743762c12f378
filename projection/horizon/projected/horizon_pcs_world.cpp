// Projected horizons of the world projections: the outline of the whole
// globe around Greenwich, its sides a hair inside the anti-meridian, drawn
// to pointed poles, to flat poles or as seven vertices.
#include "horizon/projected/outline_builders.h"
#include "kp_horizons.h"
#include "kp_projections.h"

namespace
{

using namespace kp;

constexpr double kInset = 2e-13;
constexpr double kMollweideInset = 2.2e-12;
constexpr double kLatitude89 = 1.5533430342749532;
constexpr int32_t kSideSteps = 712; // 0.25-degree steps over 178 degrees

enum class Poles { pointed, flat };

// One side of the outline at `longitude`: from the south pole up (or from
// the north pole down), 0.1-degree steps within a degree of the poles and
// 0.25-degree steps between, the poles themselves left out.
void side(double longitude, bool up, PointList &ring)
{
  const double sign = up ? 1.0 : -1.0;
  const double start = -sign * kHorizonHalfPi;
  for (int32_t i = 1; i <= 10; ++i)
    ring.push(longitude, start + sign * i * kFineOutlineStep);
  for (int32_t j = 1; j <= kSideSteps; ++j)
    ring.push(longitude, -sign * kLatitude89 + sign * j * kOutlineStep);
  const double last = -sign * kLatitude89 + sign * kSideSteps * kOutlineStep;
  for (int32_t i = 1; i <= 9; ++i)
    ring.push(longitude, last + sign * i * kFineOutlineStep);
}

KP_HORIZON *world_outline(KP_PROJECTION_FUNC forward, const double *spheroid, double *parameters,
                          Poles poles, double inset)
{
  parameters[2] = 0.0;
  const double west = -kHorizonPi + inset;
  const double east = kHorizonPi - inset;
  PointList ring(2 * kSideSteps + 43);
  if (poles == Poles::pointed) {
    ring.push(0.0, -kHorizonHalfPi);
    side(west, true, ring);
    ring.push(0.0, kHorizonHalfPi);
    side(east, false, ring);
    ring.push(0.0, -kHorizonHalfPi);
  } else {
    ring.push(west, -kHorizonHalfPi);
    side(west, true, ring);
    ring.push(west, kHorizonHalfPi);
    ring.push(east, kHorizonHalfPi);
    side(east, false, ring);
    ring.push(east, -kHorizonHalfPi);
    ring.push(west, -kHorizonHalfPi);
  }
  return converted_ring(forward, spheroid, parameters, ring);
}

KP_HORIZON *pointed(KP_PROJECTION_FUNC forward, const double *spheroid, double *parameters)
{
  return world_outline(forward, spheroid, parameters, Poles::pointed, kInset);
}

KP_HORIZON *flat(KP_PROJECTION_FUNC forward, const double *spheroid, double *parameters)
{
  return world_outline(forward, spheroid, parameters, Poles::flat, kInset);
}

// The flat-pole outline by its corners and the ends of the equator.
KP_HORIZON *seven_vertices(KP_PROJECTION_FUNC forward, const double *spheroid, double *parameters)
{
  parameters[2] = 0.0;
  PointList ring(7);
  ring.push(-kInsetPi, -kHorizonHalfPi);
  ring.push(-kInsetPi, 0.0);
  ring.push(-kInsetPi, kHorizonHalfPi);
  ring.push(kInsetPi, kHorizonHalfPi);
  ring.push(kInsetPi, 0.0);
  ring.push(kInsetPi, -kHorizonHalfPi);
  ring.push(-kInsetPi, -kHorizonHalfPi);
  return converted_ring(forward, spheroid, parameters, ring);
}

} // namespace

#define POINTED_OUTLINE(name)                                                                      \
  extern "C" KP_HORIZON *kp_horizon_pcs_##name(const double *spheroid, double *parameters)         \
  {                                                                                                \
    return pointed(kp_##name##_fwd, spheroid, parameters);                                         \
  }
#define FLAT_OUTLINE(name)                                                                         \
  extern "C" KP_HORIZON *kp_horizon_pcs_##name(const double *spheroid, double *parameters)         \
  {                                                                                                \
    return flat(kp_##name##_fwd, spheroid, parameters);                                            \
  }

POINTED_OUTLINE(aitoff)
POINTED_OUTLINE(craster_parabolic)
POINTED_OUTLINE(hammer_aitoff)
POINTED_OUTLINE(polyconic)
POINTED_OUTLINE(quartic_authalic)
POINTED_OUTLINE(sinusoidal)
POINTED_OUTLINE(van_der_grinten_i)

FLAT_OUTLINE(eckert_iii)
FLAT_OUTLINE(eckert_iv)
FLAT_OUTLINE(eckert_v)
FLAT_OUTLINE(eckert_vi)
FLAT_OUTLINE(flat_polar_quartic)
FLAT_OUTLINE(loximuthal)
FLAT_OUTLINE(robinson)
FLAT_OUTLINE(robinson_kv)
FLAT_OUTLINE(times)
FLAT_OUTLINE(winkel_i)
FLAT_OUTLINE(winkel_ii)
FLAT_OUTLINE(winkel_tripel)

extern "C" KP_HORIZON *kp_horizon_pcs_mollweide(const double *spheroid, double *parameters)
{
  return world_outline(kp_mollweide_fwd, spheroid, parameters, Poles::pointed, kMollweideInset);
}

extern "C" KP_HORIZON *kp_horizon_pcs_eckert_i(const double *spheroid, double *parameters)
{
  return seven_vertices(kp_eckert_i_fwd, spheroid, parameters);
}

extern "C" KP_HORIZON *kp_horizon_pcs_eckert_ii(const double *spheroid, double *parameters)
{
  return seven_vertices(kp_eckert_ii_fwd, spheroid, parameters);
}
