// Cassini: the ellipsoidal series (accurate within a few degrees of the
// central meridian) and the exact spherical form, with an overall scale
// factor.
#include "kp_projections.h"

#include "projections/projection_rules.h"

using namespace kp::projections;

namespace
{

struct Setting {
  double a;
  double e2;
  double k0;
  double lambda0;
  double phi0;
  double origin_arc;       // M0, ellipsoid only
  double quarter_meridian; // ellipsoid only
};

void forward_ellipsoid(const Setting &s, double *point)
{
  const double phi = off_pole(point[1]);
  const double cs = std::cos(phi);
  const double tn = std::tan(phi);
  const double a1 = longitude_offset(point[0], s.lambda0) * cs;
  const double a2 = a1 * a1;
  const double t = tn * tn;
  const double h = s.e2 * cs * cs / (1.0 - s.e2);
  const double nu = kp_n(s.a, s.e2, phi);
  const double x = nu * (a1 - t * a1 * a2 / 6.0 - (8.0 - t + 8.0 * h) * t * a1 * a2 * a2 / 120.0);
  const double y = kp_q(s.a, s.e2, phi) - s.origin_arc +
                   nu * tn * (a2 / 2.0 + (5.0 - t + 6.0 * h) * a2 * a2 / 24.0);
  point[0] = s.k0 * x;
  point[1] = s.k0 * y;
}

void forward_sphere(const Setting &s, double *point)
{
  const double phi = off_pole(point[1]);
  const double l = longitude_offset(point[0], s.lambda0);
  point[0] = s.k0 * (s.a * std::asin(std::cos(phi) * std::sin(l)));
  point[1] = s.k0 * (s.a * (std::atan2(std::tan(phi), std::cos(l)) - s.phi0));
}

void inverse_ellipsoid(const Setting &s, double *point)
{
  const double x = point[0] / s.k0;
  const double y = point[1] / s.k0;
  const double mu = (s.origin_arc + y) * kHalfPi / s.quarter_meridian;
  const double phi1 = kp_mu_to_phi(s.e2, mu);
  const double tn = std::tan(phi1);
  const double t = tn * tn;
  const double nu = kp_n(s.a, s.e2, phi1);
  const double rho = kp_m(s.a, s.e2, phi1);
  const double d = x / nu;
  const double d2 = d * d;
  point[1] = phi1 - (nu * tn / rho) * (d2 / 2.0 - (1.0 + 3.0 * t) * d2 * d2 / 24.0);
  point[0] =
      longitude_from(s.lambda0, (d - t * d * d2 / 3.0 + (1.0 + 3.0 * t) * t * d * d2 * d2 / 15.0) /
                                    std::cos(phi1));
}

void inverse_sphere(const Setting &s, double *point)
{
  const double x = point[0] / s.k0 / s.a;
  const double d = point[1] / s.k0 / s.a + s.phi0;
  point[1] = std::asin(std::sin(d) * std::cos(x));
  point[0] = longitude_from(s.lambda0, std::atan2(std::tan(x), std::cos(d)));
}

using PointConversion = void (*)(const Setting &, double *);

template <PointConversion on_sphere, PointConversion on_ellipsoid>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points)
{
  if (n < 1)
    return 0;
  Setting s{spheroid[0],
            spheroid[1],
            parameters[kScaleFactor],
            parameters[kCentralMeridian],
            parameters[kLatitudeOfOrigin],
            0.0,
            0.0};
  if (!is_sphere(s.e2)) {
    s.origin_arc = kp_q(s.a, s.e2, s.phi0);
    s.quarter_meridian = kp_q90(s.a, s.e2);
  }
  return convert_by_form<on_sphere, on_ellipsoid>(s.e2, s, n, points);
}

} // namespace

extern "C" int32_t kp_cassini_fwd(const double *spheroid, const double *parameters, int32_t n,
                                  double *points, const int32_t *, const double *)
{
  return convert<forward_sphere, forward_ellipsoid>(spheroid, parameters, n, points);
}

extern "C" int32_t kp_cassini_inv(const double *spheroid, const double *parameters, int32_t n,
                                  double *points, const int32_t *, const double *)
{
  return convert<inverse_sphere, inverse_ellipsoid>(spheroid, parameters, n, points);
}
