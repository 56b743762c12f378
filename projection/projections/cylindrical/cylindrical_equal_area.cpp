// Cylindrical Equal Area with true scale along Standard_Parallel_1, and
// Behrmann, the same with the standard parallel at 30 degrees. The ellipsoid
// goes through the authalic function q, inverted by Newton's iteration.
#include "kp_projections.h"

#include "projections/projection_rules.h"

using namespace kp::projections;

namespace
{

// Constants: ellipsoid {e, 2e, a k0, a / (2 k0), 1 - e2, 2 k0, qp, a qp};
// sphere {a cos phis, a / cos phis}.
enum : int32_t {
  kEccentricity = 0,
  kTwiceEccentricity = 1,
  kWidth = 2,
  kHalfHeight = 3,
  kOneLessE2 = 4,
  kTwiceScale = 5,
  kPolarQ = 6,
  kPolarHeight = 7,
};
enum : int32_t { kSphereWidth = 0, kSphereHeight = 1 };
constexpr int32_t kMostConstants = 8;
// cos 30 degrees, Behrmann's standard parallel.
constexpr double kBehrmannCosine = 0.8660254037844386;
constexpr double kBehrmannParallel = kPi / 6.0;
constexpr int32_t kEqualAreaIterations = 15;
constexpr int32_t kBehrmannIterations = 10;

// The values for a standard parallel of cosine `cosine` (its sine taken
// from `parallel`).
int32_t values_for(const double *spheroid, double parallel, double cosine, double *values)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  if (is_sphere(e2)) {
    values[kSphereWidth] = a * cosine;
    values[kSphereHeight] = a / cosine;
    return 2;
  }
  const double e = std::sqrt(e2);
  const double k0 = cosine / kp_w(e2, parallel);
  const double qp = 1.0 - ((1.0 - e2) / (2.0 * e)) * std::log((1.0 - e) / (1.0 + e));
  values[kEccentricity] = e;
  values[kTwiceEccentricity] = 2.0 * e;
  values[kWidth] = a * k0;
  values[kHalfHeight] = a / (2.0 * k0);
  values[kOneLessE2] = 1.0 - e2;
  values[kTwiceScale] = 2.0 * k0;
  values[kPolarQ] = qp;
  values[kPolarHeight] = a * qp;
  return kMostConstants;
}

bool polar_parallel(const double *parameters)
{
  return near_equal(std::fabs(parameters[kStandardParallel1]), kHalfPi);
}

int32_t equal_area_constants(const double *spheroid, const double *parameters, double *values)
{
  if (polar_parallel(parameters))
    return 0;
  const double phis = parameters[kStandardParallel1];
  return values_for(spheroid, phis, std::cos(phis), values);
}

int32_t behrmann_constants(const double *spheroid, const double *, double *values)
{
  return values_for(spheroid, kBehrmannParallel, kBehrmannCosine, values);
}

struct Setting {
  double e2;
  double lambda0;
  int32_t iterations;
  const double *c;
};

void forward_ellipsoid(const Setting &s, double *point)
{
  const double e = s.c[kEccentricity];
  const double sn = std::sin(point[1]);
  const double q = sn / (1.0 - s.e2 * sn * sn) -
                   std::log((1.0 - e * sn) / (1.0 + e * sn)) / s.c[kTwiceEccentricity];
  point[0] = s.c[kWidth] * longitude_offset(point[0], s.lambda0);
  point[1] = s.c[kHalfHeight] * s.c[kOneLessE2] * q;
}

void forward_sphere(const Setting &s, double *point)
{
  point[0] = s.c[kSphereWidth] * longitude_offset(point[0], s.lambda0);
  point[1] = s.c[kSphereHeight] * std::sin(point[1]);
}

// The latitude whose authalic function is q, from asin(q / 2).
double latitude_of_q(const Setting &s, double q)
{
  const double e = s.c[kEccentricity];
  double phi = std::asin(q / 2.0);
  for (int32_t i = 0; i < s.iterations; ++i) {
    const double sn = std::sin(phi);
    const double w2 = 1.0 - s.e2 * sn * sn;
    const double step = (w2 * w2 / (2.0 * std::cos(phi))) *
                        (q / s.c[kOneLessE2] - sn / w2 +
                         std::log((1.0 - e * sn) / (1.0 + e * sn)) / s.c[kTwiceEccentricity]);
    phi += step;
    if (!(std::fabs(step) > 1e-16))
      break;
  }
  return phi;
}

void inverse_ellipsoid(const Setting &s, double *point)
{
  point[0] = longitude_from(s.lambda0, point[0] / s.c[kWidth]);
  // v, the sine of the authalic latitude, is held to [-1, 1]: beyond the
  // projected band the latitude would be undefined.
  const double v = s.c[kTwiceScale] * point[1] / s.c[kPolarHeight];
  if (std::fabs(v) <= kTolerance)
    point[1] = 0.0;
  else if (near_equal(std::fabs(v), 1.0) || std::fabs(v) > 1.0)
    point[1] = v >= 0.0 ? kHalfPi : -kHalfPi;
  else
    point[1] = latitude_of_q(s, s.c[kPolarQ] * v);
}

void inverse_sphere(const Setting &s, double *point)
{
  double v = point[1] / s.c[kSphereHeight];
  if (v > 1.0)
    v = 1.0;
  else if (v < -1.0)
    v = -1.0;
  point[1] = std::asin(v);
  point[0] = longitude_from(s.lambda0, point[0] / s.c[kSphereWidth]);
}

using PointConversion = void (*)(const Setting &, double *);

template <PointConversion on_sphere, PointConversion on_ellipsoid>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points,
                const double *dvals, ConstantsComputation compute, int32_t iterations)
{
  if (n < 1)
    return 0;
  double local[kMostConstants];
  const Setting s{spheroid[1], parameters[kCentralMeridian], iterations,
                  record_or_inline(dvals, local, spheroid, parameters, compute)};
  return convert_by_form<on_sphere, on_ellipsoid>(s.e2, s, n, points);
}

constexpr auto forward = convert<forward_sphere, forward_ellipsoid>;
constexpr auto inverse = convert<inverse_sphere, inverse_ellipsoid>;

} // namespace

extern "C" int32_t kp_cylindrical_eqarea_fwd(const double *spheroid, const double *parameters,
                                             int32_t n, double *points, const int32_t *,
                                             const double *dvals)
{
  if (n >= 1 && polar_parallel(parameters))
    return refuse_all(n, points);
  return forward(spheroid, parameters, n, points, dvals, equal_area_constants,
                 kEqualAreaIterations);
}

extern "C" int32_t kp_cylindrical_eqarea_inv(const double *spheroid, const double *parameters,
                                             int32_t n, double *points, const int32_t *,
                                             const double *dvals)
{
  if (n >= 1 && polar_parallel(parameters))
    return refuse_all(n, points);
  return inverse(spheroid, parameters, n, points, dvals, equal_area_constants,
                 kEqualAreaIterations);
}

extern "C" int32_t kp_cylindrical_eqarea_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                               const double *parameters)
{
  double values[kMostConstants];
  return store_constants(constants, values, equal_area_constants(spheroid, parameters, values));
}

extern "C" int32_t kp_behrmann_fwd(const double *spheroid, const double *parameters, int32_t n,
                                   double *points, const int32_t *, const double *dvals)
{
  return forward(spheroid, parameters, n, points, dvals, behrmann_constants, kBehrmannIterations);
}

extern "C" int32_t kp_behrmann_inv(const double *spheroid, const double *parameters, int32_t n,
                                   double *points, const int32_t *, const double *dvals)
{
  return inverse(spheroid, parameters, n, points, dvals, behrmann_constants, kBehrmannIterations);
}

extern "C" int32_t kp_behrmann_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                     const double *parameters)
{
  double values[kMostConstants];
  return store_constants(constants, values, behrmann_constants(spheroid, parameters, values));
}
