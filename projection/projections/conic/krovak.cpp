// Krovak's oblique conformal conic: the ellipsoid mapped conformally onto a
// sphere (Gauss), the sphere turned so that the cone's axis, Azimuth from
// the pole, becomes the pole, and a conformal conic true to Scale_Factor on
// Pseudo_Standard_Parallel_1. The cone's southing and westing are scaled by
// X_Scale and Y_Scale and turned by XY_Plane_Rotation, so that east-north
// variants share the functions. No constants record: every term is computed
// in the call.
#include "kp_projections.h"

#include "projections/projection_rules.h"

using namespace kp::projections;

namespace
{

struct Setting {
  double e2;
  bool sphere;
  double lambda_c;
  double cos_alpha, sin_alpha;
  double b;  // exponent of the Gauss sphere
  double t0; // its ratio at the centre
  double n;  // the cone's constant
  double r;  // the cone's radius R / tan^n(pi/4 + T/2) at T = 0
  double sx, sy;
  double theta, cos_theta, sin_theta;
};

// The set-up; false for the parameter sets that would divide by zero: a
// pseudo standard parallel at the equator (a flat cone) or a zero scale of
// either axis.
bool set_up(const double *spheroid, const double *parameters, Setting &s)
{
  const double a = spheroid[0];
  const double phi_c = parameters[kLatitudeOfCenter];
  const double phi_p = parameters[kStandardParallel1];
  s.e2 = spheroid[1];
  s.sx = parameters[kXScale];
  s.sy = parameters[kYScale];
  if (std::fabs(phi_p) <= kTolerance || s.sx == 0.0 || s.sy == 0.0)
    return false;
  s.sphere = is_sphere(s.e2);
  s.lambda_c = parameters[kLongitudeOfCenter];
  s.cos_alpha = std::cos(parameters[kAzimuth]);
  s.sin_alpha = std::sin(parameters[kAzimuth]);
  double big_a = a;
  s.b = 1.0;
  s.t0 = 1.0;
  if (!s.sphere) {
    const double sin_c = std::sin(phi_c);
    const double cos_c2 = std::cos(phi_c) * std::cos(phi_c);
    s.b = std::sqrt(1.0 + s.e2 * cos_c2 * cos_c2 / (1.0 - s.e2));
    big_a = a * std::sqrt(1.0 - s.e2) / (1.0 - s.e2 * sin_c * sin_c);
    const double gamma0 = std::asin(sin_c / s.b);
    s.t0 = std::tan(kQuarterPi + gamma0 / 2.0) /
           std::pow(std::tan(kQuarterPi + kp_phi_to_chi(s.e2, phi_c) / 2.0), s.b);
  }
  s.n = std::sin(phi_p);
  s.r = parameters[kScaleFactor] * big_a * std::pow(std::tan(kQuarterPi + phi_p / 2.0), s.n) *
        std::cos(phi_p) / s.n;
  s.theta = parameters[kXYPlaneRotation];
  s.cos_theta = std::cos(s.theta);
  s.sin_theta = std::sin(s.theta);
  return true;
}

void forward(const Setting &s, double *point)
{
  // V grows westward: the centre's longitude less the point's.
  double v = kp_delta(s.lambda_c - point[0]);
  double u = point[1];
  if (!s.sphere) {
    const double chi = kp_phi_to_chi(s.e2, u);
    u = 2.0 * (std::atan(s.t0 * std::pow(std::tan(kQuarterPi + chi / 2.0), s.b)) - kQuarterPi);
    v *= s.b;
  }
  // Latitude and longitude on the turned sphere, then the cone.
  const double t = std::asin(s.cos_alpha * std::sin(u) + s.sin_alpha * std::cos(u) * std::cos(v));
  const double d = std::asin(std::cos(u) * std::sin(v) / std::cos(t));
  const double angle = s.n * d;
  const double rho = s.r / std::pow(std::tan(kQuarterPi + t / 2.0), s.n);
  const double xp = rho * std::cos(angle) * s.sx;
  const double yp = rho * std::sin(angle) * s.sy;
  point[0] = xp * s.cos_theta - yp * s.sin_theta;
  point[1] = xp * s.sin_theta + yp * s.cos_theta;
}

void inverse(const Setting &s, double *point)
{
  double x = point[0];
  double y = point[1];
  if (std::fabs(s.theta) > kTolerance) {
    const double turned_x = x * s.cos_theta + y * s.sin_theta;
    y = y * s.cos_theta - x * s.sin_theta;
    x = turned_x;
  }
  x /= s.sx;
  y /= s.sy;
  const double angle = std::atan2(y, x);
  const double rho = std::hypot(x, y);
  const double t = 2.0 * (std::atan(std::pow(s.r / rho, 1.0 / s.n)) - kQuarterPi);
  const double d = angle / s.n;
  const double u = std::asin(s.cos_alpha * std::sin(t) - s.sin_alpha * std::cos(t) * std::cos(d));
  double v = std::asin(std::cos(t) * std::sin(d) / std::cos(u));
  double phi = u;
  if (!s.sphere) {
    v /= s.b;
    const double chi =
        2.0 * (std::atan(std::pow(std::tan(kQuarterPi + u / 2.0) / s.t0, 1.0 / s.b)) - kQuarterPi);
    phi = kp_chi_to_phi(s.e2, chi);
  }
  point[0] = kp_delta(s.lambda_c - v);
  point[1] = phi;
}

template <void (*conversion)(const Setting &, double *)>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points)
{
  if (n < 1)
    return 0;
  Setting s{};
  if (!set_up(spheroid, parameters, s))
    return refuse_all(n, points);
  return convert_each<conversion>(s, n, points);
}

} // namespace

extern "C" int32_t kp_krovak_fwd(const double *spheroid, const double *parameters, int32_t n,
                                 double *points, const int32_t *, const double *)
{
  return convert<forward>(spheroid, parameters, n, points);
}

extern "C" int32_t kp_krovak_inv(const double *spheroid, const double *parameters, int32_t n,
                                 double *points, const int32_t *, const double *)
{
  return convert<inverse>(spheroid, parameters, n, points);
}
