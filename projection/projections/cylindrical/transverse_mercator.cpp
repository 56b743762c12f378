// Transverse Mercator (Gauss_Kruger, Transverse_Mercator): Krüger's series
// in the third flattening on the ellipsoid, true to a few nanometres near the
// central meridian and to 20 nanometres across the whole horizon of 45
// degrees on either side; the exact spherical form on the sphere.
#include "kp_projections.h"

#include "projections/cylindrical/kruger_series.h"
#include "projections/projection_rules.h"

using namespace kp::projections;

namespace
{

// Constants: ellipsoid {e'2, M0, Q, the northing of the origin, Krüger's
// terms}, sphere {a k0, a k0 / 2}. The first three keep their places for
// readers of the record; the series reads the rest.
enum : int32_t {
  kSecondEccentricity = 0,
  kOriginArc = 1,
  kQuarterMeridian = 2,
  kOriginNorthing = 3,
  kKruger = 4
};
enum : int32_t { kRadius = 0, kHalfRadius = 1 };
constexpr int32_t kEllipsoidConstants = kKruger + kKrugerValues;
constexpr int32_t kSphereConstants = 2;
// 1 - 2^-48: the sine of the longitude offset on the equator 90 degrees from
// the central meridian, where the easting would be infinite.
constexpr double kLargestB = 0.9999999999999964;

int32_t compute_constants(const double *spheroid, const double *parameters, double *values)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  if (is_sphere(e2)) {
    values[kRadius] = a * parameters[kScaleFactor];
    values[kHalfRadius] = a * parameters[kScaleFactor] / 2.0;
    return kSphereConstants;
  }
  values[kSecondEccentricity] = e2 / (1.0 - e2);
  values[kOriginArc] = kp_q(a, e2, parameters[kLatitudeOfOrigin]);
  values[kQuarterMeridian] = kp_q90(a, e2);
  kruger_terms(a, e2, parameters[kScaleFactor], values + kKruger);
  double x = 0.0;
  kruger_forward(values + kKruger, off_pole(parameters[kLatitudeOfOrigin]), 0.0, x,
                 values[kOriginNorthing]);
  return kEllipsoidConstants;
}

struct Setting {
  double lambda0;
  double phi0;
  const double *c;
};

void forward_ellipsoid(const Setting &s, double *point)
{
  double x = 0.0, y = 0.0;
  kruger_forward(s.c + kKruger, off_pole(point[1]), longitude_offset(point[0], s.lambda0), x, y);
  point[0] = x;
  point[1] = y - s.c[kOriginNorthing];
}

void forward_sphere(const Setting &s, double *point)
{
  const double phi = off_pole(point[1]);
  const double l = longitude_offset(point[0], s.lambda0);
  double b = std::cos(phi) * std::sin(l);
  if (near_equal(std::fabs(b), 1.0))
    b = std::copysign(kLargestB, b);
  point[0] = s.c[kHalfRadius] * std::log((1.0 + b) / (1.0 - b));
  point[1] = s.c[kRadius] * (std::atan2(std::tan(phi), std::cos(l)) - s.phi0);
}

void inverse_ellipsoid(const Setting &s, double *point)
{
  double phi = 0.0, l = 0.0;
  kruger_inverse(s.c + kKruger, point[0], point[1] + s.c[kOriginNorthing], phi, l);
  point[0] = longitude_from(s.lambda0, l);
  point[1] = phi;
}

void inverse_sphere(const Setting &s, double *point)
{
  const double d = point[1] / s.c[kRadius] + s.phi0;
  const double ep = std::exp(point[0] / s.c[kRadius]);
  const double em = std::exp(-point[0] / s.c[kRadius]);
  double v = 2.0 * std::sin(d) / (ep + em);
  if (v > 1.0)
    v = 1.0;
  else if (v < -1.0)
    v = -1.0;
  point[0] = longitude_from(s.lambda0, std::atan2(ep - em, 2.0 * std::cos(d)));
  point[1] = std::asin(v);
}

using PointConversion = void (*)(const Setting &, double *);

template <PointConversion on_sphere, PointConversion on_ellipsoid>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points,
                const double *dvals)
{
  if (n < 1)
    return 0;
  double local[kEllipsoidConstants];
  const Setting s{parameters[kCentralMeridian], parameters[kLatitudeOfOrigin],
                  record_or_inline(dvals, local, spheroid, parameters, compute_constants)};
  return convert_by_form<on_sphere, on_ellipsoid>(spheroid[1], s, n, points);
}

} // namespace

extern "C" int32_t kp_gauss_kruger_fwd(const double *spheroid, const double *parameters, int32_t n,
                                       double *points, const int32_t *, const double *dvals)
{
  return convert<forward_sphere, forward_ellipsoid>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_gauss_kruger_inv(const double *spheroid, const double *parameters, int32_t n,
                                       double *points, const int32_t *, const double *dvals)
{
  return convert<inverse_sphere, inverse_ellipsoid>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_gauss_kruger_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                         const double *parameters)
{
  double values[kEllipsoidConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
