// Projected horizons of the normal cylindrical projections: boxes computed
// directly in metres, a micrometre inside the anti-meridian.
#include "horizon/projected/outline_builders.h"
#include "kp_geodetic.h"
#include "kp_horizons.h"

namespace
{

using namespace kp;

constexpr double kInsetX = 1e-6;
constexpr double kLatitude89 = 1.5533430342749532;
constexpr double kHalfDegree = 0.5 * kHorizonDegree;
constexpr double kCos30 = 0.8660254037844386;
constexpr double kSin30 = 0.5;

// The box of half-width x by the northings south .. north.
KP_HORIZON *centred_box(double x, double south, double north)
{
  if (!all_finite({x, south, north}))
    return nullptr;
  return box_horizon(-x + kInsetX, south, x - kInsetX, north, 0);
}

// The equal-area cylinder cut at the standard parallel of cosine c and
// sine s.
KP_HORIZON *equal_area_box(const double *spheroid, double c, double s)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  if (horizon_on_sphere(spheroid))
    return centred_box(a * c * kHorizonPi, -a / c, a / c);
  const double k0 = c / std::sqrt(1.0 - e2 * s * s);
  const double e = std::sqrt(e2);
  const double y =
      a / (2.0 * k0) * (1.0 - (1.0 - e2) * std::log((1.0 - e) / (1.0 + e)) / (2.0 * e));
  return centred_box(a * k0 * kHorizonPi, -y, y);
}

} // namespace

extern "C" KP_HORIZON *kp_horizon_pcs_plate_carree(const double *spheroid, double *)
{
  const double a = spheroid[0];
  return centred_box(kHorizonPi * a, -kHorizonHalfPi * a, kHorizonHalfPi * a);
}

extern "C" KP_HORIZON *kp_horizon_pcs_equidistant_cylindrical(const double *spheroid,
                                                              double *parameters)
{
  const double a = spheroid[0];
  return centred_box(kHorizonPi * a * std::cos(parameters[3]), -kHorizonHalfPi * a,
                     kHorizonHalfPi * a);
}

extern "C" KP_HORIZON *kp_horizon_pcs_miller_cylindrical(const double *spheroid, double *)
{
  const double a = spheroid[0];
  return centred_box(kHorizonPi * a, a * std::log(std::tan(0.15707963267948966)) / 0.8,
                     a * std::log(std::tan(1.413716694115407)) / 0.8);
}

extern "C" KP_HORIZON *kp_horizon_pcs_gall_stereographic(const double *spheroid, double *)
{
  const double a = spheroid[0];
  const double root2 = 1.4142135623730951;
  const double y = (a + a / root2) * std::tan(kHorizonPi / 4.0);
  return centred_box(kHorizonPi * a / root2, -y, y);
}

extern "C" KP_HORIZON *kp_horizon_pcs_mercator(const double *spheroid, double *parameters)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  const double phi1 = parameters[3];
  if (horizon_on_sphere(spheroid)) {
    const double scale = a * std::cos(phi1);
    return centred_box(kHorizonPi * scale, scale * std::log(std::tan(kHalfDegree)),
                       scale * std::log(std::tan(kHorizonHalfPi - kHalfDegree)));
  }
  const double scale = a * std::cos(phi1) / kp_w(e2, phi1);
  auto northing = [&](double phi) {
    return scale * std::log(std::tan(kp_phi_to_chi(e2, phi) / 2.0 + kHorizonPi / 4.0));
  };
  return centred_box(kHorizonPi * scale, northing(-kLatitude89), northing(kLatitude89));
}

extern "C" KP_HORIZON *kp_horizon_pcs_behrmann(const double *spheroid, double *)
{
  return equal_area_box(spheroid, kCos30, kSin30);
}

extern "C" KP_HORIZON *kp_horizon_pcs_cylindrical_eqarea(const double *spheroid, double *parameters)
{
  const double phis = parameters[3];
  if (!all_finite({phis}) || kp_eq(std::fabs(phis), kHorizonHalfPi))
    return nullptr;
  return equal_area_box(spheroid, std::cos(phis), std::sin(phis));
}
