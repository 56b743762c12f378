// Vertical near-side perspective: the globe seen from Height metres above the
// surface point (Longitude_Of_Center, Latitude_Of_Center), projected onto the
// plane tangent there; on the sphere and on the ellipsoid. Points beyond the
// horizon, and plane points outside the image of the visible region, have no
// image; a height that is not positive leaves no point an image.
#include "kp_projections.h"

#include "projections/azimuthal/spherical_azimuthal.h"

using namespace kp::projections;

namespace
{

// Constants: cos phi1, sin phi1, P, 1/P, then rho_max on the sphere or, on
// the ellipsoid, 0 and B, D, L, G, J, T.
enum : int32_t {
  kCosCenter = 0,
  kSinCenter = 1,
  kDistance = 2,
  kInverseDistance = 3,
  kHorizonRadius = 4,
  kB = 5,
  kD = 6,
  kL = 7,
  kG = 8,
  kJ = 9,
  kT = 10,
};
constexpr int32_t kSphereConstants = 5;
constexpr int32_t kEllipsoidConstants = 11;

constexpr double kLatitudeOfViewSettled = 1e-15;
// The iteration contracts by about e2 per pass and settles in a few; the
// bound ends it where it cannot settle (a centre latitude that is not a
// number).
constexpr int32_t kMostPasses = 50;

bool usable_height(double h)
{
  return h > kTolerance;
}

// P: the distance of the point of view from the centre of the globe, in units
// of a, from the geocentric latitude of the point of view.
double view_distance(double a, double n1, double h, double cos_phi1, double phig)
{
  const double cos_phig = std::cos(phig);
  const double ratio = std::fabs(cos_phig) <= kTolerance ? 1.0 : cos_phi1 / cos_phig;
  return (n1 + h) * ratio / a;
}

int32_t compute_constants(const double *spheroid, const double *parameters, double *values)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  const double h = parameters[kHeightOrOption];
  if (!usable_height(h))
    return 0;
  const double phi1 = parameters[kLatitudeOfCenter];
  const double cos1 = std::cos(phi1);
  const double sin1 = std::sin(phi1);
  values[kCosCenter] = cos1;
  values[kSinCenter] = sin1;
  if (is_sphere(e2)) {
    const double p = 1.0 + h / a;
    values[kDistance] = p;
    values[kInverseDistance] = 1.0 / p;
    values[kHorizonRadius] = a * std::sqrt((p - 1.0) / (p + 1.0));
    return kSphereConstants;
  }
  const double n1 = a / kp_w(e2, phi1);
  double phig = phi1;
  for (int32_t pass = 0; pass < kMostPasses; ++pass) {
    const double p = view_distance(a, n1, h, cos1, phig);
    const double next = phi1 - std::asin(n1 * e2 * sin1 * cos1 / (p * a));
    const bool settled = std::fabs(next - phig) <= kLatitudeOfViewSettled;
    phig = next;
    if (settled)
      break;
  }
  const double p = view_distance(a, n1, h, cos1, phig);
  values[kDistance] = p;
  values[kInverseDistance] = 1.0 / p;
  values[kHorizonRadius] = 0.0;
  values[kB] = p * std::cos(phi1 - phig);
  values[kD] = p * std::sin(phi1 - phig);
  values[kL] = 1.0 - e2 * cos1 * cos1;
  values[kG] = 1.0 - e2 * sin1 * sin1;
  values[kJ] = 2.0 * e2 * sin1 * cos1;
  values[kT] = p * p * (1.0 - e2 * std::cos(phig) * std::cos(phig)) - (1.0 - e2);
  return kEllipsoidConstants;
}

struct Setting {
  double a;
  double e2;
  double h;
  AzimuthalCentre centre;
  const double *c;
};

// Beyond the horizon: the angular distance's cosine below 1/P.
bool beyond_horizon(const Setting &s, const AzimuthalView &v, double *point)
{
  if (!(v.cos_c < s.c[kInverseDistance]))
    return false;
  set_no_image(point);
  return true;
}

bool forward_sphere(const Setting &s, double *point)
{
  const AzimuthalView v = azimuthal_view(s.centre, point);
  if (beyond_horizon(s, v, point))
    return false;
  const double p = s.c[kDistance];
  const double k = s.a * (p - 1.0) / (p - v.cos_c);
  point[0] = k * v.east;
  point[1] = k * v.north;
  return true;
}

bool forward_ellipsoid(const Setting &s, double *point)
{
  const AzimuthalView v = azimuthal_view(s.centre, point);
  if (beyond_horizon(s, v, point))
    return false;
  const double l = longitude_offset(point[0], s.centre.lambda0);
  const double phi = point[1];
  const double w = kp_w(s.e2, phi);
  const double c_phi = std::cos(phi) / w;
  const double s_phi = (1.0 - s.e2) * std::sin(phi) / w;
  const double cos_l = std::cos(l);
  const double cos1 = s.c[kCosCenter];
  const double sin1 = s.c[kSinCenter];
  const double k = s.h / (s.c[kB] - (s_phi * sin1 + c_phi * cos1 * cos_l));
  point[0] = k * c_phi * std::sin(l);
  point[1] = k * (s.c[kD] + s_phi * cos1 - c_phi * sin1 * cos_l);
  return true;
}

bool inverse_sphere(const Setting &s, double *point)
{
  const double x = point[0];
  const double y = point[1];
  const double rho = std::hypot(x, y);
  if (at_azimuthal_origin(s.centre, rho, point))
    return true;
  if (rho > s.c[kHorizonRadius]) {
    set_no_image(point);
    return false;
  }
  const double p = s.c[kDistance];
  const double a = s.a;
  const double sin_c = (p - std::sqrt(1.0 - rho * rho * (p + 1.0) / (a * a * (p - 1.0)))) /
                       (rho / (a * (p - 1.0)) + a * (p - 1.0) / rho);
  const double c = std::asin(sin_c);
  set_at_distance(s.centre, x, y, rho, sin_c, std::cos(c), point);
  return true;
}

// The ray from the point of view through the plane point meets the
// ellipsoid where a quadratic in the ray's parameter E has its root; a plane
// point outside the image of the visible region has none.
bool inverse_ellipsoid(const Setting &s, double *point)
{
  const double x = point[0];
  const double y = point[1];
  const double h = s.h;
  const double e2 = s.e2;
  const double b = s.c[kB];
  const double d = s.c[kD];
  const double big_l = s.c[kL];
  const double g = s.c[kG];
  const double j = s.c[kJ];
  const double t = s.c[kT];
  const double cos1 = s.c[kCosCenter];
  const double sin1 = s.c[kSinCenter];
  const double u = -2.0 * b * big_l * h - 2.0 * d * g * y + b * j * y + d * j * h;
  const double v = big_l * h * h + g * y * y - h * j * y + (1.0 - e2) * x * x;
  const double discriminant = u * u - 4.0 * t * v;
  const double e = (std::sqrt(discriminant) - u) / (2.0 * t);
  const double along = b - h / e;
  const double across = y / e - d;
  const double big_x = s.a * (along * cos1 - across * sin1);
  const double big_y = s.a * x / e;
  const double z = across * cos1 + along * sin1;
  const double meridian = (1.0 - e2 - z * z) * (1.0 - e2);
  if (!(discriminant >= 0.0) || !(meridian >= 0.0)) {
    set_no_image(point);
    return false;
  }
  point[0] = longitude_from(s.centre.lambda0, std::atan2(big_y, big_x));
  point[1] = std::atan(z / std::sqrt(meridian));
  return true;
}

using PointConversion = bool (*)(const Setting &, double *);

template <PointConversion on_sphere, PointConversion on_ellipsoid>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points,
                const double *dvals)
{
  if (n < 1)
    return 0;
  if (!usable_height(parameters[kHeightOrOption]))
    return refuse_all(n, points);
  double local[kEllipsoidConstants];
  const double *c = record_or_inline(dvals, local, spheroid, parameters, compute_constants);
  const Setting s{
      spheroid[0],
      spheroid[1],
      parameters[kHeightOrOption],
      {parameters[kLongitudeOfCenter], parameters[kLatitudeOfCenter], c[kSinCenter], c[kCosCenter]},
      c};
  return convert_by_form<on_sphere, on_ellipsoid>(s.e2, s, n, points);
}

} // namespace

extern "C" int32_t kp_vertical_ns_perspective_fwd(const double *spheroid, const double *parameters,
                                                  int32_t n, double *points, const int32_t *,
                                                  const double *dvals)
{
  return convert<forward_sphere, forward_ellipsoid>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_vertical_ns_perspective_inv(const double *spheroid, const double *parameters,
                                                  int32_t n, double *points, const int32_t *,
                                                  const double *dvals)
{
  return convert<inverse_sphere, inverse_ellipsoid>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_vertical_ns_perspective_const(KP_PCSCONSTANTS constants,
                                                    const double *spheroid,
                                                    const double *parameters)
{
  double values[kEllipsoidConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
