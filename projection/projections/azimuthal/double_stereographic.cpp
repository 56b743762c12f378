// Double_Stereographic: the ellipsoid mapped conformally onto the Gauss
// conformal sphere of radius R, which the spherical Stereographic functions
// project. On a sphere it is Stereographic itself.
#include "kp_projections.h"

#include "projections/projection_rules.h"

using namespace kp::projections;

namespace
{

// Constants (ellipsoid): {2 R k0, sin chi0, cos chi0, R, chi0, n lambda0, n,
// K}. The first three are the spherical Stereographic record of the
// conformal sphere, so the whole record passes to those functions.
enum : int32_t {
  kDiameter = 0,
  kSinOriginChi = 1,
  kCosOriginChi = 2,
  kRadius = 3,
  kOriginChi = 4,
  kRotatedMeridian = 5,
  kExponent = 6,
  kScale = 7,
};
constexpr int32_t kConstants = 8;
constexpr int32_t kMostNewtonSteps = 31;

// ((1 - e sin phi) / (1 + e sin phi))^(e / 2).
double eccentricity_term(double e, double sin_phi)
{
  return std::pow((1.0 - e * sin_phi) / (1.0 + e * sin_phi), e / 2.0);
}

int32_t compute_constants(const double *spheroid, const double *parameters, double *values)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  const double e = std::sqrt(e2);
  const double phi0 = parameters[kLatitudeOfOrigin];
  double s, n, chi0, sin_chi0, cos_chi0, k;
  if (near_equal(std::fabs(phi0), kHalfPi)) {
    // The limits at the poles; K at the south pole is the reciprocal of its
    // value at the north pole.
    s = phi0 < 0.0 ? -1.0 : 1.0;
    n = 1.0;
    chi0 = s * kHalfPi;
    sin_chi0 = s;
    cos_chi0 = 0.0;
    k = s > 0.0 ? std::pow((1.0 + e) / (1.0 - e), e / 2.0)
                : std::pow((1.0 - e) / (1.0 + e), e / 2.0);
  } else {
    s = std::sin(phi0);
    const double c = std::cos(phi0);
    const double g = e2 * c * c * c * c / (1.0 - e2); // n^2 - 1
    n = std::sqrt(1.0 + g);
    // chi0 = asin(s / n), with n - |s| summed from its two small parts so
    // that chi0 and the tangents keep their digits next to a pole, where
    // asin of a ratio that rounds close to 1 does not.
    const double half_colatitude = (kHalfPi - std::fabs(phi0)) / 2.0;
    const double one_less_sin = 2.0 * std::sin(half_colatitude) * std::sin(half_colatitude);
    const double n_cos_chi0 = std::sqrt((g / (n + 1.0) + one_less_sin) * (n + std::fabs(s)));
    chi0 = std::atan2(s, n_cos_chi0);
    sin_chi0 = std::sin(chi0);
    cos_chi0 = std::cos(chi0);
    // tan(pi/4 + x/2) = (1 + sin x) / cos x = cos x / (1 - sin x), each where
    // it does not cancel.
    const double tan_chi = s >= 0.0 ? (n + s) / n_cos_chi0 : n_cos_chi0 / (n - s);
    const double tan_phi = s >= 0.0 ? (1.0 + s) / c : c / (1.0 - s);
    k = tan_chi / std::pow(tan_phi * eccentricity_term(e, s), n);
  }
  const double w2 = 1.0 - e2 * s * s;
  const double nu0 = a / std::sqrt(w2);
  const double rho0 = a * (1.0 - e2) / std::pow(w2, 1.5);
  const double r = std::sqrt(rho0 * nu0);
  values[kDiameter] = 2.0 * r * parameters[kScaleFactor];
  values[kSinOriginChi] = sin_chi0;
  values[kCosOriginChi] = cos_chi0;
  values[kRadius] = r;
  values[kOriginChi] = chi0;
  values[kRotatedMeridian] = n * parameters[kCentralMeridian];
  values[kExponent] = n;
  values[kScale] = k;
  return kConstants;
}

struct Setting {
  double e;
  double e2;
  double lambda0;
  double n;
  double k;
  double band; // L: longitude offsets beyond it are folded toward it
};

// The conformal sphere: radius R, and a parameter set with the meridian 0,
// the scale factor and chi0 as latitude of origin.
struct ConformalSphere {
  double spheroid[2];
  double parameters[KP_PARAMETER_SLOTS] = {};
  ConformalSphere(const double *c, double k0) : spheroid{c[kRadius], 0.0}
  {
    parameters[kScaleFactor] = k0;
    parameters[kLatitudeOfOrigin] = c[kOriginChi];
  }
};

void to_conformal_sphere(const Setting &s, double *point)
{
  const double phi = point[1];
  double l = longitude_offset(point[0], s.lambda0);
  if (std::fabs(l) > s.band)
    l = l > 0.0 ? (l + s.band) / 2.0 : (l - s.band) / 2.0;
  double chi = kHalfPi;
  if (!near_equal(phi, kHalfPi)) {
    const double b = std::tan(kQuarterPi + phi / 2.0) * eccentricity_term(s.e, std::sin(phi));
    chi = 2.0 * std::atan(s.k * std::pow(b, s.n)) - kHalfPi;
  }
  point[0] = s.n * l;
  point[1] = chi;
}

// The latitude whose conformal-sphere latitude is chi, by Newton's method
// on K B^n - tan(pi/4 + chi/2).
double latitude_of(const Setting &s, double chi)
{
  if (near_equal(chi, kHalfPi))
    return kHalfPi;
  const double target = std::tan(kQuarterPi + chi / 2.0);
  double phi = chi;
  double next = phi;
  for (int32_t i = 0; i < kMostNewtonSteps; ++i) {
    double step = 0.0;
    if (near_equal(std::fabs(phi), kHalfPi)) {
      next = std::copysign(kHalfPi, phi);
    } else {
      const double sn = std::sin(phi);
      const double tn = std::tan(kQuarterPi + phi / 2.0);
      const double term = eccentricity_term(s.e, sn);
      const double b = tn * term;
      const double f = s.k * std::pow(b, s.n) - target;
      const double cs = std::cos(kQuarterPi + phi / 2.0);
      const double derivative =
          s.n * s.k * std::pow(b, s.n - 1.0) * term *
          (0.5 / (cs * cs) - tn * s.e2 * std::cos(phi) / (1.0 - s.e2 * sn * sn));
      next = phi - f / derivative;
      step = next - phi;
    }
    if (!(std::fabs(step) > kTolerance))
      break;
    phi = next;
  }
  return next;
}

void from_conformal_sphere(const Setting &s, double *point)
{
  double l = point[0] / s.n;
  if (std::fabs(l) > s.band)
    l = l > 0.0 ? l + (std::fabs(l) - s.band) : l - (std::fabs(l) - s.band);
  point[0] = longitude_from(s.lambda0, l);
  point[1] = latitude_of(s, point[1]);
}

Setting setting_of(const double *spheroid, const double *parameters, const double *c)
{
  const double n = c[kExponent];
  return {std::sqrt(spheroid[1]), spheroid[1], parameters[kCentralMeridian], n, c[kScale],
          2.0 * kPi / n - kPi};
}

} // namespace

extern "C" int32_t kp_double_stereographic_fwd(const double *spheroid, const double *parameters,
                                               int32_t n, double *points, const int32_t *ivals,
                                               const double *dvals)
{
  if (n < 1)
    return 0;
  if (is_sphere(spheroid[1]))
    return kp_stereographic_fwd(spheroid, parameters, n, points, ivals, dvals);
  double local[kConstants];
  const double *c = record_or_inline(dvals, local, spheroid, parameters, compute_constants);
  convert_each<to_conformal_sphere>(setting_of(spheroid, parameters, c), n, points);
  const ConformalSphere sphere(c, parameters[kScaleFactor]);
  return kp_stereographic_fwd(sphere.spheroid, sphere.parameters, n, points, ivals, c);
}

extern "C" int32_t kp_double_stereographic_inv(const double *spheroid, const double *parameters,
                                               int32_t n, double *points, const int32_t *ivals,
                                               const double *dvals)
{
  if (n < 1)
    return 0;
  if (is_sphere(spheroid[1]))
    return kp_stereographic_inv(spheroid, parameters, n, points, ivals, dvals);
  double local[kConstants];
  const double *c = record_or_inline(dvals, local, spheroid, parameters, compute_constants);
  const ConformalSphere sphere(c, parameters[kScaleFactor]);
  kp_stereographic_inv(sphere.spheroid, sphere.parameters, n, points, ivals, c);
  return convert_each<from_conformal_sphere>(setting_of(spheroid, parameters, c), n, points);
}

extern "C" int32_t kp_double_stereographic_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                                 const double *parameters)
{
  if (is_sphere(spheroid[1]))
    return kp_stereographic_const(constants, spheroid, parameters);
  double values[kConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
