// Albers Equal Area Conic with one or two standard parallels, through the
// authalic latitude on the ellipsoid. Parallels symmetric about the equator
// make the cone a cylinder: that case goes whole to Cylindrical Equal Area,
// with the origin moved to the latitude of origin.
#include "kp_projections.h"

#include "projections/origin_shift.h"
#include "projections/projection_rules.h"

using namespace kp::projections;

namespace
{

// Constants of the conic: {rho0, K, n} and, on the ellipsoid, h = (Rq/a)^2,
// so that q = 2h sin(beta).
enum : int32_t { kOriginRadius = 0, kConeConstant = 1, kCone = 2, kHalfPolarQ = 3 };
constexpr int32_t kMostConstants = 4;

bool cylindrical(const double *parameters)
{
  return near_equal(parameters[kStandardParallel1], -parameters[kStandardParallel2]);
}

double q_of(double e2, double h, double phi)
{
  return 2.0 * h * std::sin(kp_phi_to_beta(e2, phi));
}

int32_t compute_constants(const double *spheroid, const double *parameters, double *values)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  const double phi0 = parameters[kLatitudeOfOrigin];
  const double phi1 = parameters[kStandardParallel1];
  const double phi2 = parameters[kStandardParallel2];
  if (is_sphere(e2)) {
    const double n = (std::sin(phi1) + std::sin(phi2)) / 2.0;
    const double cos1 = std::cos(phi1);
    const double k = cos1 * cos1 + 2.0 * n * std::sin(phi1);
    values[kOriginRadius] = a * std::sqrt(k - 2.0 * n * std::sin(phi0)) / n;
    values[kConeConstant] = k;
    values[kCone] = n;
    return 3;
  }
  const double rq = kp_auth_r(a, e2) / a;
  const double h = rq * rq;
  const double q0 = q_of(e2, h, phi0);
  const double q1 = q_of(e2, h, phi1);
  const double q2 = q_of(e2, h, phi2);
  const double m1 = std::cos(phi1) / kp_w(e2, phi1);
  const double m2 = std::cos(phi2) / kp_w(e2, phi2);
  const double n = near_equal(q1, q2) ? std::sin(phi1) : (m1 * m1 - m2 * m2) / (q2 - q1);
  const double k = m1 * m1 + n * q1;
  values[kOriginRadius] = a * std::sqrt(k - n * q0) / n;
  values[kConeConstant] = k;
  values[kCone] = n;
  values[kHalfPolarQ] = h;
  return kMostConstants;
}

struct Setting {
  double a;
  double e2;
  double lambda0;
  const double *c;
};

// A latitude beyond the reach of the cone gives a negative radicand: NaN,
// counted like every point.
template <bool sphere> void forward(const Setting &s, double *point)
{
  const double n = s.c[kCone];
  const double phi = point[1];
  const double nq = sphere ? 2.0 * n * std::sin(phi) : n * q_of(s.e2, s.c[kHalfPolarQ], phi);
  const double rho = s.a * std::sqrt(s.c[kConeConstant] - nq) / n;
  const double theta = n * longitude_offset(point[0], s.lambda0);
  point[0] = rho * std::sin(theta);
  point[1] = s.c[kOriginRadius] - rho * std::cos(theta);
}

// Points beyond the circle of a pole take that pole.
template <bool sphere> void inverse(const Setting &s, double *point)
{
  const double n = s.c[kCone];
  const double x = point[0];
  const double d = s.c[kOriginRadius] - point[1];
  const double rho = std::hypot(x, d);
  const double theta = n >= 0.0 ? std::atan2(x, d) : std::atan2(-x, -d);
  const double r = rho * n / s.a;
  double sin_beta = sphere ? (s.c[kConeConstant] - r * r) / (2.0 * n)
                           : ((s.c[kConeConstant] - r * r) / n) / (2.0 * s.c[kHalfPolarQ]);
  if (sin_beta > 1.0)
    sin_beta = 1.0;
  else if (sin_beta < -1.0)
    sin_beta = -1.0;
  const double beta = std::asin(sin_beta);
  point[0] = longitude_from(s.lambda0, theta / n);
  point[1] = sphere ? beta : kp_beta_to_phi(s.e2, beta);
}

using PointConversion = void (*)(const Setting &, double *);

template <PointConversion on_sphere, PointConversion on_ellipsoid>
int32_t convert_conic(const double *spheroid, const double *parameters, int32_t n, double *points,
                      const double *dvals)
{
  double local[kMostConstants];
  const Setting s{spheroid[0], spheroid[1], parameters[kCentralMeridian],
                  record_or_inline(dvals, local, spheroid, parameters, compute_constants)};
  return convert_by_form<on_sphere, on_ellipsoid>(s.e2, s, n, points);
}

// The y that the cylinder gives the origin (lambda0, phi0); 0 when phi0 is 0.
double cylinder_origin_y(const double *spheroid, const double *parameters, const int32_t *ivals,
                         const double *dvals)
{
  const double phi0 = parameters[kLatitudeOfOrigin];
  if (phi0 == 0.0)
    return 0.0;
  return projected_y(kp_cylindrical_eqarea_fwd, spheroid, parameters, parameters[kCentralMeridian],
                     phi0, ivals, dvals);
}

} // namespace

extern "C" int32_t kp_albers_fwd(const double *spheroid, const double *parameters, int32_t n,
                                 double *points, const int32_t *ivals, const double *dvals)
{
  if (n < 1)
    return 0;
  if (!cylindrical(parameters))
    return convert_conic<forward<true>, forward<false>>(spheroid, parameters, n, points, dvals);
  const int32_t count = kp_cylindrical_eqarea_fwd(spheroid, parameters, n, points, ivals, dvals);
  shift_y(n, points, -cylinder_origin_y(spheroid, parameters, ivals, dvals));
  return count;
}

extern "C" int32_t kp_albers_inv(const double *spheroid, const double *parameters, int32_t n,
                                 double *points, const int32_t *ivals, const double *dvals)
{
  if (n < 1)
    return 0;
  if (!cylindrical(parameters))
    return convert_conic<inverse<true>, inverse<false>>(spheroid, parameters, n, points, dvals);
  shift_y(n, points, cylinder_origin_y(spheroid, parameters, ivals, dvals));
  return kp_cylindrical_eqarea_inv(spheroid, parameters, n, points, ivals, dvals);
}

extern "C" int32_t kp_albers_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                   const double *parameters)
{
  if (cylindrical(parameters))
    return kp_cylindrical_eqarea_const(constants, spheroid, parameters);
  double values[kMostConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
