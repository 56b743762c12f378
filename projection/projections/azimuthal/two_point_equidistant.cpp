// Two-Point Equidistant: great-circle distances from the two control points
// (Latitude_ and Longitude_Of_1st_Point and _2nd_Point) are true, on the
// sphere of radius a whatever the flattening. The first point maps to
// (-a z0 / 2, 0) and the second to (a z0 / 2, 0), z0 the angle between them.
// Equal points give the spherical Azimuthal Equidistant about them;
// antipodal points fix no plane, and nothing is converted.
#include "kp_projections.h"

#include "projections/projection_rules.h"

using namespace kp::projections;

namespace
{

struct ControlPoints {
  double lambda1, phi1, lambda2, phi2;
  double z0;      // angular distance between them
  double azimuth; // of the second, seen from the first
};

ControlPoints control_points(double a, const double *parameters)
{
  ControlPoints p{parameters[kLongitudeOf1stPoint],
                  parameters[kStandardParallel1],
                  parameters[kLongitudeOf2ndPoint],
                  parameters[kStandardParallel2],
                  0.0,
                  0.0};
  double distance = 0.0;
  kp_geodesic_distance(a, 0.0, p.lambda1, p.phi1, p.lambda2, p.phi2, &distance, &p.azimuth,
                       nullptr);
  p.z0 = distance / a;
  return p;
}

// Exactly 0 at exactly a pole.
double polar_cos(double phi)
{
  return phi == kHalfPi || phi == -kHalfPi ? 0.0 : std::cos(phi);
}

struct ForwardSetting {
  double a;
  ControlPoints p;
  double cos1, sin1, cos2, sin2;
  double sin_between; // sin(lambda2 - lambda1)
};

bool forward(const ForwardSetting &s, double *point)
{
  const double lambda = point[0];
  const double phi = point[1];
  double d1 = 0.0;
  double d2 = 0.0;
  kp_geodesic_distance(s.a, 0.0, lambda, phi, s.p.lambda1, s.p.phi1, &d1, nullptr, nullptr);
  kp_geodesic_distance(s.a, 0.0, lambda, phi, s.p.lambda2, s.p.phi2, &d2, nullptr, nullptr);
  const double z0 = s.p.z0;
  const double z1 = d1 / s.a;
  const double z2 = d2 / s.a;
  const double x = s.a * (z1 - z2) * (z1 + z2) / (2.0 * z0);
  const double height =
      (s.a / (2.0 * z0)) *
      std::sqrt(std::fabs((z1 + z2 + z0) * (z1 + z2 - z0) * (z1 - z2 - z0) * (z2 - z1 - z0)));
  // The side of the great circle from the first control point to the second.
  const double side = s.cos1 * s.cos2 * std::sin(phi) * s.sin_between -
                      s.cos1 * s.sin2 * std::cos(phi) * std::sin(kp_delta(lambda - s.p.lambda1)) +
                      s.sin1 * s.cos2 * std::cos(phi) * std::sin(kp_delta(lambda - s.p.lambda2));
  point[0] = x;
  point[1] = side < 0.0 ? -height : height;
  return true;
}

// The oblique frame whose equator is the great circle through the control
// points: its pole's latitude (sine and cosine) and longitude, and the frame
// longitude of the midpoint between the control points.
struct InverseSetting {
  double a;
  double half;     // z0 / 2
  double tan_half; // tan(z0 / 2)
  double sin_half;
  double sin_pole, cos_pole, lambda_pole;
  double theta0;
};

double bounded(double v)
{
  return std::fmin(1.0, std::fmax(-1.0, v));
}

InverseSetting inverse_setting(double a, const ControlPoints &p)
{
  const double cos1 = std::cos(p.phi1);
  const double sin1 = std::sin(p.phi1);
  const double cos2 = std::cos(p.phi2);
  const double sin2 = std::sin(p.phi2);
  const double half = p.z0 / 2.0;
  const double pole_north = cos1 * sin2 * std::cos(p.lambda1) - sin1 * cos2 * std::cos(p.lambda2);
  const double pole_east = sin1 * cos2 * std::sin(p.lambda2) - cos1 * sin2 * std::sin(p.lambda1);
  InverseSetting s{a, half, std::tan(half), std::sin(half), 0.0, 0.0, 0.0, 0.0};
  if (pole_north == 0.0 && pole_east == 0.0) {
    // Both control points on the equator: the frame's pole is a pole of the
    // earth, whose longitude is undefined. Frame longitudes are then the
    // earth's, counted from the midpoint, eastward or westward.
    const bool eastward = std::sin(p.azimuth) > 0.0;
    s.sin_pole = eastward ? 1.0 : -1.0;
    s.lambda_pole = eastward ? p.lambda1 + half : p.lambda1 - half - kPi;
    return s;
  }
  s.sin_pole = bounded(std::sin(p.azimuth) * cos1);
  s.cos_pole = std::cos(std::asin(s.sin_pole));
  s.lambda_pole = std::atan2(pole_north, pole_east);
  s.theta0 = kp_delta(std::atan2(cos1 * std::cos(p.azimuth), sin1) - half);
  return s;
}

bool inverse(const InverseSetting &s, double *point)
{
  const double x = point[0] / s.a;
  const double y = point[1] / s.a;
  const double r1 = std::hypot(x + s.half, y);
  const double r2 = std::hypot(x - s.half, y);
  const double d = std::cos(r2) - std::cos(r1);
  const double sum = s.tan_half * (std::cos(r1) + std::cos(r2));
  const double omega = std::atan2(d, sum);
  const double m = bounded(std::hypot(sum, d) / (2.0 * s.sin_half));
  const double v = y < 0.0 ? -std::acos(m) : std::acos(m);
  const double w = omega - s.theta0;
  point[1] = std::asin(bounded(std::cos(w) * s.cos_pole * m + s.sin_pole * std::sin(v)));
  point[0] = kp_delta(s.lambda_pole + std::atan2(std::sin(w) * m, std::cos(w) * s.sin_pole * m -
                                                                      s.cos_pole * std::sin(v)));
  return true;
}

enum class ControlCase { distinct, equal, antipodal };

ControlCase case_of(const ControlPoints &p)
{
  if (near_equal(p.z0, kPi))
    return ControlCase::antipodal;
  if (std::fabs(p.z0) <= kTolerance)
    return ControlCase::equal;
  return ControlCase::distinct;
}

// Equal control points: the spherical Azimuthal Equidistant about them.
int32_t about_the_point(KP_PROJECTION_FUNC conversion, double a, const ControlPoints &p, int32_t n,
                        double *points, const int32_t *ivals, const double *dvals)
{
  const double sphere[] = {a, 0.0};
  double parameters[KP_PARAMETER_SLOTS] = {};
  parameters[kCentralMeridian] = p.lambda1;
  parameters[kLatitudeOfOrigin] = p.phi1;
  return conversion(sphere, parameters, n, points, ivals, dvals);
}

ForwardSetting forward_setting(double a, const ControlPoints &p)
{
  return {a,
          p,
          polar_cos(p.phi1),
          std::sin(p.phi1),
          polar_cos(p.phi2),
          std::sin(p.phi2),
          std::sin(kp_delta(p.lambda2 - p.lambda1))};
}

// The cases of the control points; distinct ones convert by `conversion`
// in the frame that `setting_of` builds from them.
template <auto conversion, auto setting_of, KP_PROJECTION_FUNC about>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points,
                const int32_t *ivals, const double *dvals)
{
  if (n < 1)
    return 0;
  const double a = spheroid[0];
  const ControlPoints p = control_points(a, parameters);
  switch (case_of(p)) {
  case ControlCase::antipodal:
    return 0;
  case ControlCase::equal:
    return about_the_point(about, a, p, n, points, ivals, dvals);
  case ControlCase::distinct:
    break;
  }
  return convert_each<conversion>(setting_of(a, p), n, points);
}

} // namespace

extern "C" int32_t kp_two_point_equidistant_fwd(const double *spheroid, const double *parameters,
                                                int32_t n, double *points, const int32_t *ivals,
                                                const double *dvals)
{
  return convert<forward, forward_setting, kp_azimuthal_equidistant_fwd>(spheroid, parameters, n,
                                                                         points, ivals, dvals);
}

extern "C" int32_t kp_two_point_equidistant_inv(const double *spheroid, const double *parameters,
                                                int32_t n, double *points, const int32_t *ivals,
                                                const double *dvals)
{
  return convert<inverse, inverse_setting, kp_azimuthal_equidistant_inv>(spheroid, parameters, n,
                                                                         points, ivals, dvals);
}
