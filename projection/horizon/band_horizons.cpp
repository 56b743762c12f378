// Horizons made of the longitude band around the central meridian: the
// normal cylindrical projections (the default of every projection object),
// Mercator and the conics.
#include "horizon/azimuthal_radii.h"
#include "horizon/horizon_record.h"
#include "kp_geodetic.h"
#include "kp_horizons.h"

namespace
{

using namespace kp;

constexpr double kLatitude89 = 1.5533430342749532;
constexpr double kDegrees46 = 0.8028514559173916;

struct Band {
  double west;
  double east;
  int32_t code;
};

// One turn less two insets, starting just east of the anti-meridian of the
// central meridian.
Band longitude_band(double central_meridian)
{
  const double d = kp_delta(central_meridian);
  const double w = d > 0.0 ? d - kHorizonPi : d + kHorizonPi;
  if (w >= -kHorizonInset && w <= kHorizonInset)
    return {w + kHorizonInset, (w + kHorizonTwoPi) - kHorizonInset, 1};
  if (w < 0.0)
    return {w + kHorizonInset, (w + kHorizonTwoPi) - kHorizonInset, 3};
  return {(w - kHorizonTwoPi) + kHorizonInset, w - kHorizonInset, 3};
}

KP_HORIZON *band_box(double central_meridian, double south, double north)
{
  if (!all_finite({central_meridian}))
    return nullptr;
  const Band band = longitude_band(central_meridian);
  return box_horizon(band.west, south, band.east, north, band.code);
}

} // namespace

extern "C" KP_HORIZON *kp_horizon_normal_cylindrical(const double *, double *parameters)
{
  return band_box(parameters[2], -kHorizonHalfPi, kHorizonHalfPi);
}

extern "C" KP_HORIZON *kp_horizon_mercator(const double *, double *parameters)
{
  return band_box(parameters[2], -kLatitude89, kLatitude89);
}

extern "C" KP_HORIZON *kp_horizon_albers(const double *spheroid, double *parameters)
{
  const double phi1 = parameters[3];
  const double phi2 = parameters[4];
  if (!all_finite({phi1, phi2}))
    return nullptr;
  if (kp_eq(phi1, phi2) && at_pole(phi1))
    return box_horizon(-kWholeTurn, -kHorizonHalfPi, kWholeTurn, kHorizonHalfPi, 0);
  return kp_horizon_normal_cylindrical(spheroid, parameters);
}

extern "C" KP_HORIZON *kp_horizon_equidistant_conic(const double *spheroid, double *parameters)
{
  return kp_horizon_albers(spheroid, parameters);
}

extern "C" KP_HORIZON *kp_horizon_lambert_conformal_conic(const double *spheroid,
                                                          double *parameters)
{
  const double phi1 = parameters[3];
  const double phi2 = parameters[4];
  const double k = parameters[5];
  if (!all_finite({phi1, phi2, k}))
    return nullptr;
  if (kp_eq(phi1, phi2) && at_pole(phi1)) {
    // The polar stereographic case.
    return polar_cap_box(phi1 <= 0.0, stereographic_cap_radius(k));
  }
  if (kp_eq(phi1, -phi2))
    return kp_horizon_mercator(spheroid, parameters);
  if (at_pole(phi1) || at_pole(phi2))
    return nullptr;
  // The band, cut off short of the apex beyond the parallel farther from
  // the equator.
  const double far = std::fabs(phi1) <= std::fabs(phi2) ? phi2 : phi1;
  const double mean = (phi1 + phi2) / 2.0;
  const double reach = std::fabs(mean) * kDegrees46 / kHorizonHalfPi + kLatitude89;
  if (far >= 0.0)
    return band_box(parameters[2], mean - reach, kHorizonHalfPi);
  return band_box(parameters[2], -kHorizonHalfPi, mean + reach);
}
