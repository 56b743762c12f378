// Lambert Conformal Conic with one or two standard parallels, through the
// conformal latitude on the ellipsoid. Its limits go whole to other
// projections: a single standard parallel at a pole to the polar
// Stereographic, parallels symmetric about the equator to Mercator. One
// parallel at a pole and the other elsewhere is refused.
#include "kp_projections.h"

#include "projections/origin_shift.h"
#include "projections/projection_rules.h"

#include <algorithm>

using namespace kp::projections;

namespace
{

// Constants of the conic case: {cos phi1, cos phi2, t0, t1, t2, n, F, a F,
// rho0} and, on the ellipsoid, {m1, m2}.
enum : int32_t {
  kCosParallel1 = 0,
  kCosParallel2 = 1,
  kOriginT = 2,
  kParallel1T = 3,
  kParallel2T = 4,
  kCone = 5,
  kConeFactor = 6,
  kRadius = 7,
  kOriginRadius = 8,
  kParallel1Scale = 9,
  kParallel2Scale = 10,
};
constexpr int32_t kMostConstants = 11;
// How far beyond pi the longitude offset of a point on the antimeridian may
// fall by rounding.
constexpr double kAntimeridianSlack = 1e-15;

enum class Case { polar, mercator, refused, conic };

Case case_of(const double *parameters)
{
  const double phi1 = parameters[kStandardParallel1];
  const double phi2 = parameters[kStandardParallel2];
  const bool polar1 = near_equal(std::fabs(phi1), kHalfPi);
  if (near_equal(phi1, phi2) && polar1)
    return Case::polar;
  if (near_equal(phi1, -phi2))
    return Case::mercator;
  if (polar1 || near_equal(std::fabs(phi2), kHalfPi))
    return Case::refused;
  return Case::conic;
}

// The parameter set handed to a limiting projection: the slots in `copied`
// and the latitude of origin given.
struct Delegate {
  double parameters[KP_PARAMETER_SLOTS] = {};
};

Delegate polar_delegate(const double *parameters)
{
  Delegate d;
  for (const int32_t slot : {0, 1, int32_t{kCentralMeridian}, int32_t{kScaleFactor}})
    d.parameters[slot] = parameters[slot];
  d.parameters[kLatitudeOfOrigin] = parameters[kStandardParallel1];
  return d;
}

Delegate mercator_delegate(const double *parameters)
{
  Delegate d;
  for (int32_t slot = 0; slot <= kStandardParallel1; ++slot)
    d.parameters[slot] = parameters[slot];
  return d;
}

// The scale m and the conformal t of a latitude.
double m_of(double e2, double phi, bool sphere)
{
  return sphere ? std::cos(phi) : std::cos(phi) / kp_w(e2, phi);
}

double t_of(double e2, double phi, bool sphere)
{
  return std::tan(kQuarterPi - (sphere ? phi : kp_phi_to_chi(e2, phi)) / 2.0);
}

int32_t compute_constants(const double *spheroid, const double *parameters, double *values)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  const bool sphere = is_sphere(e2);
  const double phi1 = parameters[kStandardParallel1];
  const double phi2 = parameters[kStandardParallel2];
  const double t0 = std::fabs(t_of(e2, parameters[kLatitudeOfOrigin], sphere));
  const double t1 = t_of(e2, phi1, sphere);
  const double t2 = t_of(e2, phi2, sphere);
  const double m1 = m_of(e2, phi1, sphere);
  const double m2 = m_of(e2, phi2, sphere);
  const double n = near_equal(phi1, phi2)
                       ? std::sin(phi1)
                       : (std::log(m1) - std::log(m2)) / (std::log(t1) - std::log(t2));
  const double f = m1 / (n * std::pow(t1, n));
  values[kCosParallel1] = std::cos(phi1);
  values[kCosParallel2] = std::cos(phi2);
  values[kOriginT] = t0;
  values[kParallel1T] = t1;
  values[kParallel2T] = t2;
  values[kCone] = n;
  values[kConeFactor] = f;
  values[kRadius] = a * f;
  values[kOriginRadius] = a * f * std::pow(t0, n);
  // An origin at a pole is the apex, or on the pole the cone never reaches.
  const double phi0 = parameters[kLatitudeOfOrigin];
  if (near_equal(std::fabs(phi0), kHalfPi))
    values[kOriginRadius] = (phi0 > 0.0) == (n > 0.0) ? 0.0 : HUGE_VAL;
  if (sphere)
    return 9;
  values[kParallel1Scale] = m1;
  values[kParallel2Scale] = m2;
  return kMostConstants;
}

struct Setting {
  double e2;
  double lambda0;
  double k0;
  double n;
  double radius;        // a F
  double origin_radius; // rho0
};

template <bool sphere> void forward(const Setting &s, double *point)
{
  const double l = longitude_offset(point[0], s.lambda0);
  double phi = point[1];
  const bool pole = near_equal(std::fabs(phi), kHalfPi) || std::fabs(phi) > kHalfPi;
  if (pole)
    phi = std::copysign(kPoleSubstitute, phi);
  const double chi = sphere ? phi : kp_phi_to_chi(s.e2, phi);
  // The pole on the apex's side is the apex itself: the substitute's t^n is
  // far from 0 when n is small (standard parallels about the equator).
  const bool apex = pole && (phi > 0.0) == (s.n > 0.0);
  const double rho = apex ? 0.0 : s.radius * std::pow(std::tan(kQuarterPi - chi / 2.0), s.n);
  const double theta = s.n * l;
  point[0] = s.k0 * (rho * std::sin(theta));
  point[1] = s.k0 * (s.origin_radius - rho * std::cos(theta));
}

template <bool sphere> void inverse(const Setting &s, double *point)
{
  const double x = point[0] / s.k0;
  const double d = s.origin_radius - point[1] / s.k0;
  double rho = 0.0;
  if (std::fabs(x) + std::fabs(d) != 0.0) {
    const double larger = std::max(std::fabs(x), std::fabs(d));
    const double smaller = std::min(std::fabs(x), std::fabs(d));
    const double ratio = smaller / larger;
    rho = larger * std::sqrt(1.0 + ratio * ratio);
    if (s.n < 0.0)
      rho = -rho;
  }
  const double theta = s.n > 0.0 ? std::atan2(x, d) : std::atan2(-x, -d);
  const double chi = kHalfPi - 2.0 * std::atan(std::pow(rho / s.radius, 1.0 / s.n));
  double l = theta / s.n;
  // On the antimeridian of a central meridian 0 the offset keeps the side of
  // x instead of wrapping to the other side.
  if (s.lambda0 == 0.0 && std::fabs(l) > kPi && std::fabs(l) - kPi < kAntimeridianSlack)
    l = std::copysign(kPi, l);
  point[0] = longitude_from(s.lambda0, l);
  point[1] = sphere ? chi : kp_chi_to_phi(s.e2, chi);
}

using PointConversion = void (*)(const Setting &, double *);

template <PointConversion on_sphere, PointConversion on_ellipsoid>
int32_t convert_conic(const double *spheroid, const double *parameters, int32_t n, double *points,
                      const double *dvals)
{
  double local[kMostConstants];
  const double *c = record_or_inline(dvals, local, spheroid, parameters, compute_constants);
  const Setting s{
      spheroid[1],     parameters[kCentralMeridian], parameters[kScaleFactor], c[kCone], c[kRadius],
      c[kOriginRadius]};
  if (!std::isfinite(s.origin_radius))
    return refuse_all(n, points);
  return convert_by_form<on_sphere, on_ellipsoid>(s.e2, s, n, points);
}

void multiply(int32_t n, double *points, double factor)
{
  for (int32_t i = 0; i < 2 * n; ++i)
    points[i] *= factor;
}

void divide(int32_t n, double *points, double factor)
{
  for (int32_t i = 0; i < 2 * n; ++i)
    points[i] /= factor;
}

// The polar case puts the origin at (lambda0, phi0): every y is shifted by
// the y of that point, unless phi0 is the pole itself. An origin at the
// opposite pole has no image, so no point has one.
int32_t polar_forward(const double *spheroid, const double *parameters, int32_t n, double *points,
                      const int32_t *ivals, const double *dvals)
{
  const Delegate d = polar_delegate(parameters);
  const double phi0 = parameters[kLatitudeOfOrigin];
  const bool shifted = !near_equal(parameters[kStandardParallel1], phi0);
  double shift = 0.0;
  if (shifted) {
    shift = projected_y(kp_stereographic_fwd, spheroid, d.parameters, parameters[kCentralMeridian],
                        phi0, ivals, dvals);
    if (std::isnan(shift))
      return refuse_all(n, points);
  }
  const int32_t count = kp_stereographic_fwd(spheroid, d.parameters, n, points, ivals, dvals);
  if (shifted)
    shift_y(n, points, -shift);
  return count;
}

int32_t polar_inverse(const double *spheroid, const double *parameters, int32_t n, double *points,
                      const int32_t *ivals, const double *dvals)
{
  const Delegate d = polar_delegate(parameters);
  const double phi0 = parameters[kLatitudeOfOrigin];
  if (!near_equal(parameters[kStandardParallel1], phi0)) {
    const double shift = projected_y(kp_stereographic_fwd, spheroid, d.parameters,
                                     parameters[kCentralMeridian], phi0, ivals, dvals);
    if (std::isnan(shift))
      return refuse_all(n, points);
    shift_y(n, points, shift);
  }
  return kp_stereographic_inv(spheroid, d.parameters, n, points, ivals, dvals);
}

int32_t mercator_forward(const double *spheroid, const double *parameters, int32_t n,
                         double *points, const int32_t *ivals, const double *dvals)
{
  const Delegate d = mercator_delegate(parameters);
  const int32_t count = kp_mercator_fwd(spheroid, d.parameters, n, points, ivals, dvals);
  const double phi0 = parameters[kLatitudeOfOrigin];
  if (phi0 != 0.0)
    shift_y(n, points,
            -projected_y(kp_mercator_fwd, spheroid, d.parameters, parameters[kCentralMeridian],
                         phi0, ivals, dvals));
  multiply(n, points, parameters[kScaleFactor]);
  return count;
}

int32_t mercator_inverse(const double *spheroid, const double *parameters, int32_t n,
                         double *points, const int32_t *ivals, const double *dvals)
{
  const Delegate d = mercator_delegate(parameters);
  divide(n, points, parameters[kScaleFactor]);
  const double phi0 = parameters[kLatitudeOfOrigin];
  if (phi0 != 0.0)
    shift_y(n, points,
            projected_y(kp_mercator_fwd, spheroid, d.parameters, parameters[kCentralMeridian], phi0,
                        ivals, dvals));
  return kp_mercator_inv(spheroid, d.parameters, n, points, ivals, dvals);
}

// The conversion of each case: the limits by their delegates, nothing for
// refused parallels, the conic by its own formulas.
template <KP_PROJECTION_FUNC polar, KP_PROJECTION_FUNC mercator, PointConversion on_sphere,
          PointConversion on_ellipsoid>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points,
                const int32_t *ivals, const double *dvals)
{
  if (n < 1)
    return 0;
  switch (case_of(parameters)) {
  case Case::polar:
    return polar(spheroid, parameters, n, points, ivals, dvals);
  case Case::mercator:
    return mercator(spheroid, parameters, n, points, ivals, dvals);
  case Case::refused:
    return 0;
  case Case::conic:
    break;
  }
  return convert_conic<on_sphere, on_ellipsoid>(spheroid, parameters, n, points, dvals);
}

} // namespace

extern "C" int32_t kp_lambert_conformal_conic_fwd(const double *spheroid, const double *parameters,
                                                  int32_t n, double *points, const int32_t *ivals,
                                                  const double *dvals)
{
  return convert<polar_forward, mercator_forward, forward<true>, forward<false>>(
      spheroid, parameters, n, points, ivals, dvals);
}

extern "C" int32_t kp_lambert_conformal_conic_inv(const double *spheroid, const double *parameters,
                                                  int32_t n, double *points, const int32_t *ivals,
                                                  const double *dvals)
{
  return convert<polar_inverse, mercator_inverse, inverse<true>, inverse<false>>(
      spheroid, parameters, n, points, ivals, dvals);
}

extern "C" int32_t kp_lambert_conformal_conic_const(KP_PCSCONSTANTS constants,
                                                    const double *spheroid,
                                                    const double *parameters)
{
  switch (case_of(parameters)) {
  case Case::polar:
    return kp_stereographic_const(constants, spheroid, polar_delegate(parameters).parameters);
  case Case::mercator:
    return kp_mercator_const(constants, spheroid, mercator_delegate(parameters).parameters);
  case Case::refused:
    return store_constants(constants, nullptr, 0);
  case Case::conic:
    break;
  }
  double values[kMostConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
