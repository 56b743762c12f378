// Sinusoidal: the spherical form on the sphere of radius a, the meridian arc
// and the rectifying latitude on the ellipsoid.
#include "kp_projections.h"

#include "projections/projection_rules.h"

using namespace kp::projections;

namespace
{

struct Setting {
  double a;
  double e2;
  double lambda0;
  double quarter_meridian; // ellipsoidal inverse only
};

void sphere_forward(const Setting &s, double *point)
{
  const double phi = point[1];
  point[0] = s.a * longitude_offset(point[0], s.lambda0) * std::cos(phi);
  point[1] = s.a * phi;
}

void ellipsoid_forward(const Setting &s, double *point)
{
  const double phi = point[1];
  point[0] = s.a * longitude_offset(point[0], s.lambda0) * std::cos(phi) / kp_w(s.e2, phi);
  point[1] = kp_q(s.a, s.e2, phi);
}

bool finish_inverse(const Setting &s, double phi, double offset, double *point)
{
  point[0] = longitude_from(s.lambda0, at_or_past_pole(phi) ? 0.0 : offset);
  point[1] = phi;
  return image_on_globe(point);
}

bool sphere_inverse(const Setting &s, double *point)
{
  const double phi = point[1] / s.a;
  return finish_inverse(s, phi, point[0] / (s.a * std::cos(phi)), point);
}

bool ellipsoid_inverse(const Setting &s, double *point)
{
  const double phi = kp_mu_to_phi(s.e2, kHalfPi * point[1] / s.quarter_meridian);
  return finish_inverse(s, phi, point[0] * kp_w(s.e2, phi) / (s.a * std::cos(phi)), point);
}

Setting setting(const double *spheroid, const double *parameters, bool inverse)
{
  const double a = spheroid[0], e2 = spheroid[1];
  return {a, e2, parameters[kCentralMeridian], inverse && !is_sphere(e2) ? kp_q90(a, e2) : 0.0};
}

} // namespace

extern "C" int32_t kp_sinusoidal_fwd(const double *spheroid, const double *parameters, int32_t n,
                                     double *points, const int32_t *, const double *)
{
  if (n < 1)
    return 0;
  return convert_by_form<sphere_forward, ellipsoid_forward>(
      spheroid[1], setting(spheroid, parameters, false), n, points);
}

extern "C" int32_t kp_sinusoidal_inv(const double *spheroid, const double *parameters, int32_t n,
                                     double *points, const int32_t *, const double *)
{
  if (n < 1)
    return 0;
  return convert_by_form<sphere_inverse, ellipsoid_inverse>(
      spheroid[1], setting(spheroid, parameters, true), n, points);
}
