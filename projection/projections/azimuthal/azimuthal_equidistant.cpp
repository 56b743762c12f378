// Azimuthal Equidistant about Central_Meridian and Latitude_Of_Origin:
// distances and azimuths from the origin are true. The polar aspects lay off
// the meridian distance from the pole; every other aspect is exact on the
// ellipsoid (the inverse and direct geodesic problems) and Snyder's
// spherical form on the sphere.
#include "kp_projections.h"

#include "projections/azimuthal/spherical_azimuthal.h"

using namespace kp::projections;

namespace
{

// Constants: ellipsoid {quarter meridian}; sphere {sin phi1, cos phi1}.
enum : int32_t { kQuarterMeridian = 0 };
enum : int32_t { kSinOrigin = 0, kCosOrigin = 1 };
constexpr int32_t kMostConstants = 2;

// The angular distance of the origin's antipode on the sphere, pi less 25
// units in the last place, and of a point at the origin.
constexpr double kNearAntipode = 3.141592653589782;
constexpr double kNearOrigin = kTolerance;

enum class Aspect { north, south, general };

Aspect aspect_of(double phi1)
{
  if (near_equal(phi1, kHalfPi))
    return Aspect::north;
  if (near_equal(phi1, -kHalfPi))
    return Aspect::south;
  return Aspect::general;
}

int32_t compute_constants(const double *spheroid, const double *parameters, double *values)
{
  const double phi1 = parameters[kLatitudeOfOrigin];
  if (is_sphere(spheroid[1])) {
    values[kSinOrigin] = std::sin(phi1);
    values[kCosOrigin] = std::cos(phi1);
    return 2;
  }
  values[kQuarterMeridian] = kp_q90(spheroid[0], spheroid[1]);
  return 1;
}

struct Setting {
  double a;
  double e2;
  double lambda0;
  double phi1;
  const double *c;

  AzimuthalCentre centre() const
  {
    return {lambda0, phi1, c[kSinOrigin], c[kCosOrigin]};
  }
};

// rho from the pole towards the point, laid off along its meridian.
template <Aspect aspect> void set_polar(double rho, double l, double *point)
{
  point[0] = rho * std::sin(l);
  point[1] = aspect == Aspect::north ? -rho * std::cos(l) : rho * std::cos(l);
}

template <Aspect aspect> void forward_sphere(const Setting &s, double *point)
{
  const double l = longitude_offset(point[0], s.lambda0);
  const double phi = point[1];
  if (aspect == Aspect::north) {
    set_polar<aspect>(s.a * (kHalfPi - phi), l, point);
    return;
  }
  if (aspect == Aspect::south) {
    set_polar<aspect>(s.a * (kHalfPi + phi), l, point);
    return;
  }
  const AzimuthalView v = azimuthal_view(s.centre(), point);
  double c = 0.0;
  if (v.cos_c >= 1.0)
    c = kNearOrigin;
  else if (v.cos_c <= -1.0)
    c = kNearAntipode;
  else
    c = std::acos(v.cos_c);
  const double k = s.a * c / std::sin(c);
  point[0] = k * v.east;
  point[1] = k * v.north;
}

template <Aspect aspect> void forward_ellipsoid(const Setting &s, double *point)
{
  const double l = longitude_offset(point[0], s.lambda0);
  const double phi = point[1];
  const double mp = s.c[kQuarterMeridian];
  if (aspect == Aspect::north) {
    set_polar<aspect>(mp - kp_q(s.a, s.e2, phi), l, point);
    return;
  }
  if (aspect == Aspect::south) {
    set_polar<aspect>(mp + kp_q(s.a, s.e2, phi), l, point);
    return;
  }
  double distance = 0.0;
  double azimuth = 0.0;
  kp_geodesic_distance(s.a, s.e2, 0.0, s.phi1, l, phi, &distance, &azimuth, nullptr);
  point[0] = distance * std::sin(azimuth);
  point[1] = distance * std::cos(azimuth);
}

// The latitude at angular distance c from a pole, pi/2 - c written without
// the cancellation of asin(cos c) near the pole; beyond the antipodal pole
// the arc folds back as asin(cos c) does.
double colatitude_to_latitude(double c)
{
  return c <= kPi ? kHalfPi - c : std::asin(std::cos(c));
}

template <bool sphere, Aspect aspect> void inverse(const Setting &s, double *point)
{
  const double x = point[0];
  const double y = point[1];
  const double rho = std::hypot(x, y);
  if (near_equal(rho, 0.0)) {
    point[0] = kp_delta(s.lambda0);
    point[1] = s.phi1;
    return;
  }
  double phi = 0.0;
  double l = 0.0;
  if (aspect == Aspect::north || aspect == Aspect::south) {
    const bool north = aspect == Aspect::north;
    if (sphere)
      phi = colatitude_to_latitude(rho / s.a);
    else
      phi = kp_mu_to_phi(s.e2, (1.0 - rho / s.c[kQuarterMeridian]) * kHalfPi);
    phi = north ? phi : -phi;
    l = north ? std::atan2(x, -y) : std::atan2(x, y);
  } else if (sphere) {
    const double c = rho / s.a;
    set_at_distance(s.centre(), x, y, rho, std::sin(c), std::cos(c), point);
    return;
  } else {
    kp_geodesic_coordinate(s.a, s.e2, 0.0, s.phi1, rho, std::atan2(x, y), &l, &phi);
  }
  point[0] = longitude_from(s.lambda0, l);
  point[1] = phi;
}

template <bool sphere> struct Forward {
  template <Aspect aspect> static void run(const Setting &s, double *point)
  {
    if (sphere)
      forward_sphere<aspect>(s, point);
    else
      forward_ellipsoid<aspect>(s, point);
  }
};

template <bool sphere> struct Inverse {
  template <Aspect aspect> static void run(const Setting &s, double *point)
  {
    inverse<sphere, aspect>(s, point);
  }
};

template <template <bool> typename Direction, bool sphere>
int32_t convert_aspect(const Setting &s, int32_t n, double *points)
{
  switch (aspect_of(s.phi1)) {
  case Aspect::north:
    return convert_each<Direction<sphere>::template run<Aspect::north>>(s, n, points);
  case Aspect::south:
    return convert_each<Direction<sphere>::template run<Aspect::south>>(s, n, points);
  case Aspect::general:
    break;
  }
  return convert_each<Direction<sphere>::template run<Aspect::general>>(s, n, points);
}

template <template <bool> typename Direction>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points,
                const double *dvals)
{
  if (n < 1)
    return 0;
  double local[kMostConstants];
  const Setting s{spheroid[0], spheroid[1], parameters[kCentralMeridian],
                  parameters[kLatitudeOfOrigin],
                  record_or_inline(dvals, local, spheroid, parameters, compute_constants)};
  return is_sphere(s.e2) ? convert_aspect<Direction, true>(s, n, points)
                         : convert_aspect<Direction, false>(s, n, points);
}

} // namespace

extern "C" int32_t kp_azimuthal_equidistant_fwd(const double *spheroid, const double *parameters,
                                                int32_t n, double *points, const int32_t *,
                                                const double *dvals)
{
  return convert<Forward>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_azimuthal_equidistant_inv(const double *spheroid, const double *parameters,
                                                int32_t n, double *points, const int32_t *,
                                                const double *dvals)
{
  return convert<Inverse>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_azimuthal_equidistant_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                                  const double *parameters)
{
  double values[kMostConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
