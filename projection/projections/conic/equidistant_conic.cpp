// Equidistant Conic with one or two standard parallels: true to scale along
// every meridian, through the meridian arc on the ellipsoid. Parallels
// symmetric about the equator make the cone a cylinder, computed here as the
// equidistant cylindrical form.
#include "kp_projections.h"

#include "projections/projection_rules.h"

using namespace kp::projections;

namespace
{

// Constants of the conic: {n, G, rho0}; of the cylinder: {a m1, M0} on the
// ellipsoid, {a cos phi1} on the sphere.
enum : int32_t { kCone = 0, kG = 1, kOriginRadius = 2 };
enum : int32_t { kWidth = 0, kOriginArc = 1 };
constexpr int32_t kMostConstants = 3;

bool cylindrical(const double *parameters)
{
  return near_equal(parameters[kStandardParallel1], -parameters[kStandardParallel2]);
}

int32_t cylinder_constants(double a, double e2, const double *parameters, double *values)
{
  const double phi1 = parameters[kStandardParallel1];
  if (is_sphere(e2)) {
    values[kWidth] = a * std::cos(phi1);
    return 1;
  }
  values[kWidth] = a * (std::cos(phi1) / kp_w(e2, phi1));
  values[kOriginArc] = kp_q(a, e2, parameters[kLatitudeOfOrigin]);
  return 2;
}

int32_t compute_constants(const double *spheroid, const double *parameters, double *values)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  if (cylindrical(parameters))
    return cylinder_constants(a, e2, parameters, values);
  const double phi0 = parameters[kLatitudeOfOrigin];
  const double phi1 = parameters[kStandardParallel1];
  const double phi2 = parameters[kStandardParallel2];
  double n = 0.0;
  if (is_sphere(e2)) {
    n = near_equal(phi1, phi2) ? std::sin(phi1) : (std::cos(phi1) - std::cos(phi2)) / (phi2 - phi1);
    const double g = std::cos(phi1) / n + phi1;
    values[kG] = g;
    values[kOriginRadius] = a * (g - phi0);
  } else {
    const double m0 = kp_q(a, e2, phi0);
    const double arc1 = kp_q(a, e2, phi1);
    const double arc2 = kp_q(a, e2, phi2);
    const double m1 = std::cos(phi1) / kp_w(e2, phi1);
    const double m2 = std::cos(phi2) / kp_w(e2, phi2);
    n = near_equal(arc1, arc2) ? std::sin(phi1) : a * (m1 - m2) / (arc2 - arc1);
    const double g = arc1 / a + m1 / n;
    values[kG] = g;
    values[kOriginRadius] = a * g - m0;
  }
  values[kCone] = n;
  return kMostConstants;
}

struct Setting {
  double a;
  double e2;
  double lambda0;
  double quarter_meridian; // the ellipsoid's inverses only
  const double *c;
};

// The latitude whose meridian arc from the equator is `arc`.
double latitude_of_arc(const Setting &s, double arc)
{
  return kp_mu_to_phi(s.e2, arc * kHalfPi / s.quarter_meridian);
}

template <bool sphere> void forward_conic(const Setting &s, double *point)
{
  const double n = s.c[kCone];
  const double phi = point[1];
  const double rho = sphere ? s.a * (s.c[kG] - phi) : s.a * s.c[kG] - kp_q(s.a, s.e2, phi);
  const double theta = n * longitude_offset(point[0], s.lambda0);
  point[0] = rho * std::sin(theta);
  point[1] = s.c[kOriginRadius] - rho * std::cos(theta);
}

template <bool sphere> void inverse_conic(const Setting &s, double *point)
{
  const double n = s.c[kCone];
  const double x = point[0];
  const double d = s.c[kOriginRadius] - point[1];
  double rho = std::hypot(x, d);
  if (n < 0.0)
    rho = -rho;
  double theta = 0.0;
  if (!near_equal(rho, 0.0))
    theta = n >= 0.0 ? std::atan2(x, d) : std::atan2(-x, -d);
  point[0] = longitude_from(s.lambda0, theta / n);
  point[1] = sphere ? s.c[kG] - rho / s.a : latitude_of_arc(s, s.a * s.c[kG] - rho);
}

// The cylinder: on the sphere y = a phi, whatever the latitude of origin.
template <bool sphere> void forward_cylinder(const Setting &s, double *point)
{
  const double phi = point[1];
  point[0] = s.c[kWidth] * longitude_offset(point[0], s.lambda0);
  point[1] = sphere ? s.a * phi : kp_q(s.a, s.e2, phi) - s.c[kOriginArc];
}

template <bool sphere> void inverse_cylinder(const Setting &s, double *point)
{
  const double y = point[1];
  point[0] = longitude_from(s.lambda0, point[0] / s.c[kWidth]);
  point[1] = sphere ? y / s.a : latitude_of_arc(s, y + s.c[kOriginArc]);
}

using PointConversion = void (*)(const Setting &, double *);

template <PointConversion conic_sphere, PointConversion conic_ellipsoid,
          PointConversion cylinder_sphere, PointConversion cylinder_ellipsoid>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points,
                const double *dvals)
{
  if (n < 1)
    return 0;
  double local[kMostConstants];
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  const Setting s{a, e2, parameters[kCentralMeridian], is_sphere(e2) ? 0.0 : kp_q90(a, e2),
                  record_or_inline(dvals, local, spheroid, parameters, compute_constants)};
  if (cylindrical(parameters))
    return convert_by_form<cylinder_sphere, cylinder_ellipsoid>(e2, s, n, points);
  return convert_by_form<conic_sphere, conic_ellipsoid>(e2, s, n, points);
}

} // namespace

extern "C" int32_t kp_equidistant_conic_fwd(const double *spheroid, const double *parameters,
                                            int32_t n, double *points, const int32_t *,
                                            const double *dvals)
{
  return convert<forward_conic<true>, forward_conic<false>, forward_cylinder<true>,
                 forward_cylinder<false>>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_equidistant_conic_inv(const double *spheroid, const double *parameters,
                                            int32_t n, double *points, const int32_t *,
                                            const double *dvals)
{
  return convert<inverse_conic<true>, inverse_conic<false>, inverse_cylinder<true>,
                 inverse_cylinder<false>>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_equidistant_conic_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                              const double *parameters)
{
  double values[kMostConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
