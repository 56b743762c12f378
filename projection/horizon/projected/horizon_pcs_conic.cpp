// Projected horizons of the conic projections and Bonne: the whole cone
// around Greenwich, cut a hair inside the anti-meridian and closed near
// the pole beyond its apex.
#include "horizon/azimuthal_radii.h"
#include "horizon/projected/outline_builders.h"
#include "kp_geodetic.h"
#include "kp_horizons.h"
#include "kp_projections.h"

namespace
{

using namespace kp;

constexpr int32_t kTurnSteps = 1440; // 0.25-degree steps in a turn
constexpr double kPoleInset = 2e-6;
constexpr double kLatitude89 = 1.5533430342749532;
constexpr double kApexReach = 0.8028514559173916; // 46 degrees
constexpr int32_t kBonneSteps = 3600;             // 0.05-degree steps from pole to pole
constexpr double kBonneStep = 0.0008726646259971648;
constexpr double kBonnePoleScale = 0.0004;
constexpr double kBonneFlat = 1.5707965267948965; // pi/2 + 2e-7: no pole is reached

double sign_of(double value)
{
  return value <= 0.0 ? -1.0 : 1.0;
}

// The parallel `phi` from sigma * pi westward (sigma 1) or eastward, the
// ends a hair inside the anti-meridian.
void parallel(double sigma, double phi, PointList &ring)
{
  ring.push(sigma * kInsetPi, phi);
  for (int32_t i = 1; i < kTurnSteps; ++i)
    ring.push(sigma * (kHorizonPi - i * kOutlineStep), phi);
  ring.push(-sigma * kInsetPi, phi);
}

// The cone's outline: the far parallel, then either a pole point (a cone
// reaching one pole) or the near parallel back the other way.
void cone(double sigma, double far, double near, bool pointed, PointList &ring)
{
  parallel(sigma, far, ring);
  if (pointed) {
    ring.push(0.0, sigma * kHorizonHalfPi);
  } else {
    ring.push(-sigma * kInsetPi, near);
    for (int32_t i = 1; i < kTurnSteps; ++i)
      ring.push(sigma * (-kHorizonPi + i * kOutlineStep), near);
    ring.push(sigma * kInsetPi, near);
  }
  ring.push(sigma * kInsetPi, far);
}

// Albers and the equidistant conic.
KP_HORIZON *conic_outline(KP_PROJECTION_FUNC forward, const double *spheroid, double *parameters)
{
  parameters[2] = 0.0;
  const double phi1 = parameters[3];
  const double phi2 = parameters[4];
  if (!all_finite({phi1, phi2}))
    return nullptr;
  PointList ring(2 * kTurnSteps + 3);
  if (kp_eq(phi1, phi2) && at_pole(phi1)) {
    // A disc around the pole: its rim is the image of the far pole.
    const double sigma = sign_of(phi1);
    for (int32_t i = 0; i < kTurnSteps; ++i)
      ring.push(sigma * (kHorizonPi - i * kOutlineStep), -sigma * kHorizonHalfPi);
    if (ring.ok())
      ring.push(ring.x(0), ring.y(0));
  } else if (kp_eq(phi1, -phi2)) {
    if (at_pole(phi1))
      return nullptr;
    return converted_box(forward, spheroid, parameters, -kInsetPi, -kHorizonHalfPi, kInsetPi,
                         kHorizonHalfPi);
  } else if (at_pole(phi1) || at_pole(phi2)) {
    const double sigma = sign_of(at_pole(phi1) ? phi1 : phi2);
    cone(sigma, -sigma * kHorizonHalfPi, 0.0, true, ring);
  } else {
    const double sigma = sign_of(std::fabs(phi2) < std::fabs(phi1) ? phi1 : phi2);
    cone(sigma, -sigma * kHorizonHalfPi, sigma * (kHorizonHalfPi - kPoleInset), false, ring);
  }
  return converted_ring(forward, spheroid, parameters, ring);
}

// The side offset of Bonne's outline at latitude phi: a hair near the
// equator, growing towards the pole where the meridians converge.
struct BonneSides {
  double sigma = 1.0;
  double middle = kBonneFlat;
  double upper = kBonneFlat;
  double pole_inset = 0.0;
  double width = 1.0;

  explicit BonneSides(double phi1)
  {
    if (phi1 == 0.0 || at_pole(phi1))
      return;
    sigma = phi1 < 0.0 ? -1.0 : 1.0;
    middle = (kHorizonHalfPi + std::fabs(phi1)) / 2.0;
    pole_inset = std::fabs(phi1) * kBonnePoleScale / (kHorizonPi / 4.0);
    const double s = std::sin(middle);
    upper = kHorizonHalfPi - s * (1.0 - s) * kHorizonHalfPi * 0.25 - s * kHorizonDegree;
    width = kHorizonHalfPi - middle;
  }
  double offset(double phi) const
  {
    const double p = sigma * phi;
    if (p < middle)
      return 2e-12;
    double o = (std::fabs(p - middle) / width + 1.0) * pole_inset;
    if (p >= upper)
      o *= std::tan(std::fabs(phi));
    return o;
  }
};

} // namespace

extern "C" KP_HORIZON *kp_horizon_pcs_albers(const double *spheroid, double *parameters)
{
  return conic_outline(kp_albers_fwd, spheroid, parameters);
}

extern "C" KP_HORIZON *kp_horizon_pcs_equidistant_conic(const double *spheroid, double *parameters)
{
  return conic_outline(kp_equidistant_conic_fwd, spheroid, parameters);
}

extern "C" KP_HORIZON *kp_horizon_pcs_lambert_conformal_conic(const double *spheroid,
                                                              double *parameters)
{
  parameters[2] = 0.0;
  const double phi1 = parameters[3];
  const double phi2 = parameters[4];
  if (!all_finite({phi1, phi2, parameters[5]}))
    return nullptr;
  PointList ring(kTurnSteps + 3);
  if (kp_eq(phi1, phi2) && at_pole(phi1)) {
    // The polar stereographic case.
    if (!kp_horizon_pcs_circle_outline(spheroid[0], 0.0, 0.0, phi1,
                                       stereographic_cap_radius(parameters[5]), 0.25, ring))
      return nullptr;
  } else if (kp_eq(phi1, -phi2)) {
    if (at_pole(phi1))
      return nullptr;
    return converted_box(kp_lambert_conformal_conic_fwd, spheroid, parameters, -kInsetPi,
                         -kLatitude89, kInsetPi, kLatitude89);
  } else if (at_pole(phi1) || at_pole(phi2)) {
    return nullptr;
  } else {
    const double sigma = sign_of(std::fabs(phi1) > std::fabs(phi2) ? phi1 : phi2);
    const double mean = (phi1 + phi2) / 2.0;
    const double limit =
        mean - sigma * (std::fabs(mean) * kApexReach / kHorizonHalfPi + kLatitude89);
    cone(sigma, limit, 0.0, true, ring);
  }
  return converted_ring(kp_lambert_conformal_conic_fwd, spheroid, parameters, ring);
}

extern "C" KP_HORIZON *kp_horizon_pcs_bonne(const double *spheroid, double *parameters)
{
  const double phi1 = parameters[3];
  if (!all_finite({phi1}))
    return nullptr;
  parameters[2] = 0.0;
  const BonneSides sides(phi1);
  PointList ring(2 * kBonneSteps + 1);
  ring.push(0.0, sides.sigma < 0.0 ? -kHorizonHalfPi + sides.pole_inset : -kHorizonHalfPi);
  for (int32_t i = 1; i < kBonneSteps; ++i) {
    const double phi = -kHorizonHalfPi + i * kBonneStep;
    ring.push(-kHorizonPi + sides.offset(phi), phi);
  }
  ring.push(0.0, sides.sigma > 0.0 ? kHorizonHalfPi - sides.pole_inset : kHorizonHalfPi);
  for (int32_t i = 1; i < kBonneSteps; ++i) {
    const double phi = kHorizonHalfPi - i * kBonneStep;
    ring.push(kHorizonPi - sides.offset(phi), phi);
  }
  if (!ring.ok())
    return nullptr;
  ring.push(ring.x(0), ring.y(0));
  return converted_ring(kp_bonne_fwd, spheroid, parameters, ring);
}
