// Lambert Azimuthal Equal Area about Latitude_Of_Origin in its north polar,
// south polar, equatorial and oblique aspects; on the ellipsoid through the
// authalic latitude, on the sphere of equal area (radius Rq) in the inverse.
#include "kp_projections.h"

#include "projections/projection_rules.h"

#include <algorithm>

using namespace kp::projections;

namespace
{

// Constants: ellipsoid {qp, Rq, sin beta1, cos beta1, D, e}; sphere
// {2 R, cos phi1, sin phi1}.
enum : int32_t {
  kPolarQ = 0,
  kAuthalicRadius = 1,
  kSinOriginBeta = 2,
  kCosOriginBeta = 3,
  kStretch = 4,
  kEccentricity = 5,
};
enum : int32_t { kDiameter = 0, kCosOrigin = 1, kSinOrigin = 2 };
constexpr int32_t kMostConstants = 6;

enum class Aspect { north, south, equatorial, oblique };

// The equatorial aspect is chosen by an absolute bound, not near-equality.
Aspect aspect_of(double phi1)
{
  if (near_equal(phi1, kHalfPi))
    return Aspect::north;
  if (near_equal(phi1, -kHalfPi))
    return Aspect::south;
  if (std::fabs(phi1) <= kTolerance)
    return Aspect::equatorial;
  return Aspect::oblique;
}

// The authalic function q and the sine of the authalic latitude, bounded to
// [-qp, qp] and [-1, 1]. q is odd in phi and its terms are grouped like qp's,
// so that q at either pole is exactly +-qp.
struct Authalic {
  double q;
  double sin_beta;
};

Authalic authalic(double e, double e2, double qp, double phi)
{
  const double s = std::fabs(std::sin(phi));
  const double one_less_e2 = 1.0 - e2;
  const double q = one_less_e2 * s / (1.0 - e2 * s * s) -
                   (one_less_e2 / (2.0 * e)) * std::log((1.0 - e * s) / (1.0 + e * s));
  const double sin_beta = q / qp;
  if (sin_beta > 1.0)
    return {std::copysign(qp, phi), std::copysign(1.0, phi)};
  return {std::copysign(q, phi), std::copysign(sin_beta, phi)};
}

double polar_q(double e, double e2)
{
  return 1.0 - ((1.0 - e2) / (2.0 * e)) * std::log((1.0 - e) / (1.0 + e));
}

// cos beta from 1 - sin beta = (qp - q) / qp, with qp - q in terms of
// 1 - |sin phi|: near a pole q / qp rounds so close to 1 that
// cos(asin(q / qp)) keeps few digits, and D, which divides by it, moves
// every point by metres.
double cos_authalic(double e, double e2, double qp, double phi)
{
  const double half_colatitude = (kHalfPi - std::fabs(phi)) / 2.0;
  const double t = 2.0 * std::sin(half_colatitude) * std::sin(half_colatitude); // 1 - |sin phi|
  const double s = 1.0 - t;
  const double gap = t * (1.0 + e2 * s) / (1.0 - e2 * s * s) +
                     ((1.0 - e2) / e) * std::atanh(e * t / (1.0 - e2 * s));
  const double d = std::clamp(gap / qp, 0.0, 1.0); // 1 - sin beta
  return std::sqrt(d * (2.0 - d));
}

int32_t compute_constants(const double *spheroid, const double *parameters, double *values)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  const double phi1 = parameters[kLatitudeOfOrigin];
  if (is_sphere(e2)) {
    values[kDiameter] = 2.0 * a;
    values[kCosOrigin] = std::cos(phi1);
    values[kSinOrigin] = std::sin(phi1);
    return 3;
  }
  const double e = std::sqrt(e2);
  const double qp = polar_q(e, e2);
  const double sin_beta1 = authalic(e, e2, qp, phi1).sin_beta;
  const double cos_beta1 = cos_authalic(e, e2, qp, phi1);
  const double rq = a * std::sqrt(qp / 2.0);
  double d = 0.0;
  switch (aspect_of(phi1)) {
  case Aspect::north:
  case Aspect::south:
    break;
  case Aspect::equatorial:
    d = a / rq;
    break;
  case Aspect::oblique:
    d = a * (std::cos(phi1) / kp_w(e2, phi1)) / (rq * cos_beta1);
    break;
  }
  values[kPolarQ] = qp;
  values[kAuthalicRadius] = rq;
  values[kSinOriginBeta] = sin_beta1;
  values[kCosOriginBeta] = cos_beta1;
  values[kStretch] = d;
  values[kEccentricity] = e;
  return kMostConstants;
}

struct Setting {
  double a;
  double e2;
  double lambda0;
  double phi1;
  const double *c;
};

// The sine and cosine of the (authalic) latitude, and q on the ellipsoid.
struct Latitude {
  double sin_lat;
  double cos_lat;
  double q;
};

template <bool sphere> Latitude latitude(const Setting &s, double phi)
{
  if (sphere)
    return {std::sin(phi), std::cos(phi), 0.0};
  const Authalic au = authalic(s.c[kEccentricity], s.e2, s.c[kPolarQ], phi);
  return {au.sin_beta, std::cos(std::asin(au.sin_beta)), au.q};
}

// d, the denominator of the radial factor, vanishes at the origin's
// antipode, which has no image.
bool at_antipode(double d, double *point)
{
  if (std::fabs(d) > kTolerance)
    return false;
  set_no_image(point);
  return true;
}

template <bool sphere, bool south> bool forward_polar(const Setting &s, double *point)
{
  const double l = longitude_offset(point[0], s.lambda0);
  double rho = 0.0;
  if (sphere) {
    const double half_colatitude = kQuarterPi - point[1] / 2.0;
    rho = s.c[kDiameter] * (south ? std::cos(half_colatitude) : std::sin(half_colatitude));
  } else {
    const double q = latitude<false>(s, point[1]).q;
    rho = s.a * std::sqrt(south ? s.c[kPolarQ] + q : s.c[kPolarQ] - q);
  }
  point[0] = rho * std::sin(l);
  point[1] = south ? rho * std::cos(l) : -rho * std::cos(l);
  return true;
}

template <bool sphere> bool forward_equatorial(const Setting &s, double *point)
{
  const double l = longitude_offset(point[0], s.lambda0);
  const Latitude lat = latitude<sphere>(s, point[1]);
  const double d = 1.0 + lat.cos_lat * std::cos(l);
  if (at_antipode(d, point))
    return false;
  const double k = std::sqrt(2.0 / d);
  if (sphere) {
    const double r = s.a * k;
    point[0] = r * lat.cos_lat * std::sin(l);
    point[1] = r * lat.sin_lat;
  } else {
    const double rq = s.c[kAuthalicRadius];
    point[0] = s.a * lat.cos_lat * std::sin(l) * k;
    point[1] = (rq * rq / s.a) * lat.sin_lat * k;
  }
  return true;
}

template <bool sphere> bool forward_oblique(const Setting &s, double *point)
{
  const double l = longitude_offset(point[0], s.lambda0);
  const Latitude lat = latitude<sphere>(s, point[1]);
  const double sin0 = sphere ? s.c[kSinOrigin] : s.c[kSinOriginBeta];
  const double cos0 = sphere ? s.c[kCosOrigin] : s.c[kCosOriginBeta];
  const double cos_l = std::cos(l);
  const double d = 1.0 + sin0 * lat.sin_lat + cos0 * lat.cos_lat * cos_l;
  if (at_antipode(d, point))
    return false;
  const double north = cos0 * lat.sin_lat - sin0 * lat.cos_lat * cos_l;
  if (sphere) {
    const double r = s.a * std::sqrt(2.0 / d);
    point[0] = r * lat.cos_lat * std::sin(l);
    point[1] = r * north;
  } else {
    const double b = s.c[kAuthalicRadius] * std::sqrt(2.0 / d);
    const double stretch = s.c[kStretch];
    point[0] = b * stretch * lat.cos_lat * std::sin(l);
    point[1] = (b / stretch) * north;
  }
  return true;
}

// The inverse works on the sphere of the projection (radius R, or Rq on the
// ellipsoid, with x and y unstretched by D) and gives the point's direction;
// the latitude comes by atan2 from its components, or as the complement of
// the angular distance c from a polar origin, keeping its precision near the
// poles.
struct Plane {
  double x, y;     // on the sphere of the projection
  double diameter; // 2 R or 2 Rq
  double sin0, cos0;
};

template <bool sphere> Plane plane_of(const Setting &s, Aspect aspect, const double *point)
{
  const bool equatorial = aspect == Aspect::equatorial;
  if (sphere)
    return {point[0], point[1], s.c[kDiameter], equatorial ? 0.0 : s.c[kSinOrigin],
            equatorial ? 1.0 : s.c[kCosOrigin]};
  const double stretch = s.c[kStretch];
  const bool polar = aspect == Aspect::north || aspect == Aspect::south;
  return {polar ? point[0] : point[0] / stretch, polar ? point[1] : point[1] * stretch,
          2.0 * s.c[kAuthalicRadius], equatorial ? 0.0 : s.c[kSinOriginBeta],
          equatorial ? 1.0 : s.c[kCosOriginBeta]};
}

// The angular distance from the origin; points beyond the disc take the
// antipode's.
double distance_angle(double rho, double diameter)
{
  return 2.0 * std::asin(std::min(1.0, rho / diameter));
}

template <bool sphere> void set_point(const Setting &s, double offset, double lat, double *point)
{
  point[0] = longitude_from(s.lambda0, offset);
  point[1] = sphere ? lat : kp_beta_to_phi(s.e2, lat);
}

template <bool sphere, Aspect aspect> void inverse(const Setting &s, double *point)
{
  const double x = point[0];
  const double y = point[1];
  if (std::sqrt(x * x + y * y) <= kTolerance) {
    point[0] = kp_delta(s.lambda0);
    point[1] = s.phi1;
    return;
  }
  const Plane p = plane_of<sphere>(s, aspect, point);
  const double rho = std::hypot(p.x, p.y);
  const double c = distance_angle(rho, p.diameter);
  if (aspect == Aspect::north) {
    set_point<sphere>(s, std::atan2(x, -y), kHalfPi - c, point);
    return;
  }
  if (aspect == Aspect::south) {
    set_point<sphere>(s, std::atan2(x, y), c - kHalfPi, point);
    return;
  }
  const double sin_c = std::sin(c);
  const double cos_c = std::cos(c);
  const double east = p.x * sin_c;
  const double north = rho * p.cos0 * cos_c - p.y * p.sin0 * sin_c;
  const double up = rho * cos_c * p.sin0 + p.y * sin_c * p.cos0;
  set_point<sphere>(s, std::atan2(east, north), std::atan2(up, std::hypot(east, north)), point);
}

template <bool sphere> struct Forward {
  static int32_t run(Aspect aspect, const Setting &s, int32_t n, double *points)
  {
    switch (aspect) {
    case Aspect::north:
      return convert_each<forward_polar<sphere, false>>(s, n, points);
    case Aspect::south:
      return convert_each<forward_polar<sphere, true>>(s, n, points);
    case Aspect::equatorial:
      return convert_each<forward_equatorial<sphere>>(s, n, points);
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
    case Aspect::north:
      return convert_each<inverse<sphere, Aspect::north>>(s, n, points);
    case Aspect::south:
      return convert_each<inverse<sphere, Aspect::south>>(s, n, points);
    case Aspect::equatorial:
      return convert_each<inverse<sphere, Aspect::equatorial>>(s, n, points);
    case Aspect::oblique:
      break;
    }
    return convert_each<inverse<sphere, Aspect::oblique>>(s, n, points);
  }
};

template <template <bool> typename Direction>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points,
                const double *dvals)
{
  if (n < 1)
    return 0;
  double local[kMostConstants];
  const double phi1 = parameters[kLatitudeOfOrigin];
  const Setting s{spheroid[0], spheroid[1], parameters[kCentralMeridian], phi1,
                  record_or_inline(dvals, local, spheroid, parameters, compute_constants)};
  const Aspect aspect = aspect_of(phi1);
  return is_sphere(s.e2) ? Direction<true>::run(aspect, s, n, points)
                         : Direction<false>::run(aspect, s, n, points);
}

} // namespace

extern "C" int32_t kp_lambert_azimuthal_eqarea_fwd(const double *spheroid, const double *parameters,
                                                   int32_t n, double *points, const int32_t *,
                                                   const double *dvals)
{
  return convert<Forward>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_lambert_azimuthal_eqarea_inv(const double *spheroid, const double *parameters,
                                                   int32_t n, double *points, const int32_t *,
                                                   const double *dvals)
{
  return convert<Inverse>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_lambert_azimuthal_eqarea_const(KP_PCSCONSTANTS constants,
                                                     const double *spheroid,
                                                     const double *parameters)
{
  double values[kMostConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
