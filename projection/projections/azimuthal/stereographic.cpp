// Stereographic about Latitude_Of_Origin, with its equatorial, polar and
// oblique aspects; on the ellipsoid through the conformal latitude.
#include "kp_projections.h"

#include "projections/azimuthal/polar_stereographic.h"

using namespace kp::projections;

namespace
{

// Constants: ellipsoid {2 a k0, e, m1, Ce, chi0, sin chi0, cos chi0};
// sphere {2 a k0, sin phi0, cos phi0}.
enum : int32_t {
  kDiameter = 0,
  kEccentricity = 1,
  kOriginScale = 2,
  kConformalFactor = 3,
  kOriginChi = 4,
  kSinOriginChi = 5,
  kCosOriginChi = 6,
};
enum : int32_t { kSinOrigin = 1, kCosOrigin = 2 };
constexpr int32_t kMostConstants = 7;

int32_t compute_constants(const double *spheroid, const double *parameters, double *values)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  const double phi0 = parameters[kLatitudeOfOrigin];
  values[kDiameter] = 2.0 * a * parameters[kScaleFactor];
  if (is_sphere(e2)) {
    values[kSinOrigin] = std::sin(phi0);
    values[kCosOrigin] = std::cos(phi0);
    return 3;
  }
  const double e = std::sqrt(e2);
  const double chi0 = kp_phi_to_chi(e2, phi0);
  values[kEccentricity] = e;
  values[kOriginScale] = std::cos(phi0) / kp_w(e2, phi0);
  values[kConformalFactor] = stereographic_conformal_factor(e);
  values[kOriginChi] = chi0;
  values[kSinOriginChi] = std::sin(chi0);
  values[kCosOriginChi] = std::cos(chi0);
  return kMostConstants;
}

enum class Aspect { equatorial, north, south, oblique };

Aspect aspect_of(double phi0)
{
  if (near_equal(phi0, 0.0))
    return Aspect::equatorial;
  if (near_equal(phi0, kHalfPi))
    return Aspect::north;
  if (near_equal(phi0, -kHalfPi))
    return Aspect::south;
  return Aspect::oblique;
}

struct Setting {
  PolarSetting polar;  // e2, lambda0, 2 a k0, Ce (1 on the sphere), phi0
  double origin_scale; // m1 on the ellipsoid, 1 on the sphere
  double sin0;         // sin chi0 on the ellipsoid, sin phi0 on the sphere
  double cos0;
};

template <bool sphere> double conformal(const Setting &s, double phi)
{
  return sphere ? phi : kp_phi_to_chi(s.polar.e2, phi);
}

template <bool sphere> double geodetic(const Setting &s, double chi)
{
  return sphere ? chi : kp_chi_to_phi(s.polar.e2, chi);
}

// d, the denominator of the radial factor, vanishes at the origin's
// antipode, which has no image.
bool at_antipode(double d, double *point)
{
  if (!near_equal(d, 0.0))
    return false;
  set_no_image(point);
  return true;
}

template <bool sphere> bool forward_equatorial(const Setting &s, double *point)
{
  const double chi = conformal<sphere>(s, point[1]);
  const double l = longitude_offset(point[0], s.polar.lambda0);
  const double cos_chi = std::cos(chi);
  const double d = 1.0 + cos_chi * std::cos(l);
  if (at_antipode(d, point))
    return false;
  const double a = s.polar.diameter / d;
  point[0] = a * cos_chi * std::sin(l);
  point[1] = a * std::sin(chi);
  return true;
}

template <bool sphere> bool forward_oblique(const Setting &s, double *point)
{
  const double chi = conformal<sphere>(s, point[1]);
  const double l = longitude_offset(point[0], s.polar.lambda0);
  const double sin_chi = std::sin(chi);
  const double cos_chi = std::cos(chi);
  const double cos_l = std::cos(l);
  const double d = 1.0 + s.sin0 * sin_chi + s.cos0 * cos_chi * cos_l;
  if (at_antipode(d, point))
    return false;
  const double a = sphere ? s.polar.diameter / d : s.polar.diameter * s.origin_scale / (s.cos0 * d);
  point[0] = a * cos_chi * std::sin(l);
  point[1] = a * (s.cos0 * sin_chi - s.sin0 * cos_chi * cos_l);
  return true;
}

template <bool sphere, bool south> bool forward_polar(const Setting &s, double *point)
{
  return polar_stereographic_forward<sphere, south>(s.polar, point);
}

// The point whose direction from the centre of the (conformal) sphere has
// the components east, north (toward the pole along the origin's meridian)
// and up (along the axis), all scaled alike: the latitude by atan2, which
// keeps its precision near the poles where an arcsine would lose it (or
// reach past 1).
template <bool sphere>
void set_direction(const Setting &s, double east, double north, double up, double *point)
{
  point[0] = longitude_from(s.polar.lambda0, std::atan2(east, north));
  point[1] = geodetic<sphere>(s, std::atan2(up, std::sqrt(east * east + north * north)));
}

// Inverse about the origin (sin0, cos0): c is the angular distance of the
// point from the origin on the sphere or the conformal sphere.
template <bool sphere> void inverse_oblique(const Setting &s, double *point)
{
  const double x = point[0];
  const double y = point[1];
  const double rho = std::sqrt(x * x + y * y);
  const double c = sphere ? 2.0 * std::atan(rho / s.polar.diameter)
                          : 2.0 * std::atan(rho * s.cos0 / (s.polar.diameter * s.origin_scale));
  if (near_equal(rho, 0.0)) {
    point[0] = kp_delta(s.polar.lambda0);
    point[1] = s.polar.origin_latitude;
    return;
  }
  const double sin_c = std::sin(c);
  const double cos_c = std::cos(c);
  set_direction<sphere>(s, x * sin_c, rho * s.cos0 * cos_c - y * s.sin0 * sin_c,
                        rho * cos_c * s.sin0 + y * sin_c * s.cos0, point);
}

template <bool sphere> void inverse_equatorial(const Setting &s, double *point)
{
  const double x = point[0];
  const double y = point[1];
  const double rho = std::sqrt(x * x + y * y);
  const double c = 2.0 * std::atan(rho / s.polar.diameter);
  if (near_equal(rho, 0.0)) {
    point[0] = kp_delta(s.polar.lambda0);
    point[1] = s.polar.origin_latitude;
    return;
  }
  const double sin_c = std::sin(c);
  set_direction<sphere>(s, x * sin_c, rho * std::cos(c), y * sin_c, point);
}

template <bool sphere, bool south> void inverse_polar(const Setting &s, double *point)
{
  polar_stereographic_inverse<sphere, south>(s.polar, point);
}

template <bool sphere> struct Forward {
  static int32_t run(Aspect aspect, const Setting &s, int32_t n, double *points)
  {
    switch (aspect) {
    case Aspect::equatorial:
      return convert_each<forward_equatorial<sphere>>(s, n, points);
    case Aspect::north:
      return convert_each<forward_polar<sphere, false>>(s, n, points);
    case Aspect::south:
      return convert_each<forward_polar<sphere, true>>(s, n, points);
    case Aspect::oblique:
      break;
    }
    return convert_each<forward_oblique<sphere>>(s, n, points);
  }
};

template <bool sphere> struct Inverse {
  static int32_t run(Aspect aspect, const Setting &s, int32_t n, double *points)
  {
    switch (aspect) {
    case Aspect::equatorial:
      return convert_each<inverse_equatorial<sphere>>(s, n, points);
    case Aspect::north:
      return convert_each<inverse_polar<sphere, false>>(s, n, points);
    case Aspect::south:
      return convert_each<inverse_polar<sphere, true>>(s, n, points);
    case Aspect::oblique:
      break;
    }
    return convert_each<inverse_oblique<sphere>>(s, n, points);
  }
};

template <template <bool> typename Direction>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points,
                const double *dvals)
{
  if (n < 1)
    return 0;
  double local[kMostConstants];
  const double *c = record_or_inline(dvals, local, spheroid, parameters, compute_constants);
  const double e2 = spheroid[1];
  const double phi0 = parameters[kLatitudeOfOrigin];
  const Aspect aspect = aspect_of(phi0);
  const PolarSetting polar{e2, parameters[kCentralMeridian], c[kDiameter], 1.0, phi0};
  if (is_sphere(e2))
    return Direction<true>::run(aspect, {polar, 1.0, c[kSinOrigin], c[kCosOrigin]}, n, points);
  Setting s{polar, c[kOriginScale], c[kSinOriginChi], c[kCosOriginChi]};
  s.polar.conformal = c[kConformalFactor];
  return Direction<false>::run(aspect, s, n, points);
}

} // namespace

extern "C" int32_t kp_stereographic_fwd(const double *spheroid, const double *parameters, int32_t n,
                                        double *points, const int32_t *, const double *dvals)
{
  return convert<Forward>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_stereographic_inv(const double *spheroid, const double *parameters, int32_t n,
                                        double *points, const int32_t *, const double *dvals)
{
  return convert<Inverse>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_stereographic_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                          const double *parameters)
{
  double values[kMostConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
