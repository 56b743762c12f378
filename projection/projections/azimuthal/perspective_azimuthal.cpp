// Orthographic (the globe seen from infinity) and Gnomonic (seen from its
// centre) about Longitude_Of_Center and Latitude_Of_Center, on the sphere of
// radius a whatever the flattening. The far side of the globe has no
// orthographic image, the horizon and beyond no gnomonic one.
#include "kp_projections.h"

#include "projections/azimuthal/spherical_azimuthal.h"

#include <algorithm>

using namespace kp::projections;

namespace
{

// Constants of both: cos phi1, sin phi1.
enum : int32_t { kCosCenter = 0, kSinCenter = 1 };
constexpr int32_t kConstants = 2;

int32_t compute_constants(const double *, const double *parameters, double *values)
{
  values[kCosCenter] = std::cos(parameters[kLatitudeOfCenter]);
  values[kSinCenter] = std::sin(parameters[kLatitudeOfCenter]);
  return kConstants;
}

struct Setting {
  double r;
  AzimuthalCentre centre;
};

bool orthographic_forward(const Setting &s, double *point)
{
  const AzimuthalView v = azimuthal_view(s.centre, point);
  // The horizon itself has an image even when rounding puts it a few units
  // of the last place behind.
  if (v.cos_c < -kTolerance) {
    set_no_image(point);
    return false;
  }
  point[0] = s.r * v.east;
  point[1] = s.r * v.north;
  return true;
}

bool gnomonic_forward(const Setting &s, double *point)
{
  const AzimuthalView v = azimuthal_view(s.centre, point);
  if (v.cos_c <= kTolerance) {
    set_no_image(point);
    return false;
  }
  point[0] = s.r * v.east / v.cos_c;
  point[1] = s.r * v.north / v.cos_c;
  return true;
}

bool orthographic_inverse(const Setting &s, double *point)
{
  const double x = point[0];
  const double y = point[1];
  const double rho = std::hypot(x, y);
  if (at_azimuthal_origin(s.centre, rho, point))
    return true;
  if (rho > s.r * (1.0 + kTolerance)) {
    set_no_image(point);
    return false;
  }
  const double c = std::asin(std::min(rho / s.r, 1.0));
  set_at_distance(s.centre, x, y, rho, std::sin(c), std::cos(c), point);
  if (near_equal(std::fabs(s.centre.phi1), kHalfPi))
    point[0] = longitude_from(s.centre.lambda0,
                              s.centre.phi1 > 0.0 ? std::atan2(x, -y) : std::atan2(x, y));
  return true;
}

bool gnomonic_inverse(const Setting &s, double *point)
{
  const double x = point[0];
  const double y = point[1];
  const double rho = std::hypot(x, y);
  if (at_azimuthal_origin(s.centre, rho, point))
    return true;
  const double c = std::atan(rho / s.r);
  const double cos_c = std::cos(c);
  // An infinite rho gives a cosine of about 6e-17, not 0.
  if (!(cos_c > 0.0) || !std::isfinite(rho)) {
    set_no_image(point);
    return false;
  }
  set_at_distance(s.centre, x, y, rho, std::sin(c), cos_c, point);
  return true;
}

using PointConversion = bool (*)(const Setting &, double *);

template <PointConversion conversion>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points,
                const double *dvals)
{
  if (n < 1)
    return 0;
  double local[kConstants];
  const double *c = record_or_inline(dvals, local, spheroid, parameters, compute_constants);
  const Setting s{spheroid[0],
                  {parameters[kLongitudeOfCenter], parameters[kLatitudeOfCenter], c[kSinCenter],
                   c[kCosCenter]}};
  return convert_each<conversion>(s, n, points);
}

int32_t store(KP_PCSCONSTANTS constants, const double *spheroid, const double *parameters)
{
  double values[kConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}

} // namespace

extern "C" int32_t kp_orthographic_fwd(const double *spheroid, const double *parameters, int32_t n,
                                       double *points, const int32_t *, const double *dvals)
{
  return convert<orthographic_forward>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_orthographic_inv(const double *spheroid, const double *parameters, int32_t n,
                                       double *points, const int32_t *, const double *dvals)
{
  return convert<orthographic_inverse>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_orthographic_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                         const double *parameters)
{
  return store(constants, spheroid, parameters);
}

extern "C" int32_t kp_gnomonic_fwd(const double *spheroid, const double *parameters, int32_t n,
                                   double *points, const int32_t *, const double *dvals)
{
  return convert<gnomonic_forward>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_gnomonic_inv(const double *spheroid, const double *parameters, int32_t n,
                                   double *points, const int32_t *, const double *dvals)
{
  return convert<gnomonic_inverse>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_gnomonic_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                     const double *parameters)
{
  return store(constants, spheroid, parameters);
}
