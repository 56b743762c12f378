// The exact ellipsoidal Transverse Mercator (Transverse_Mercator_Complex)
// about Central_Meridian, Scale_Factor and Latitude_Of_Origin: the ellipsoid's
// isometric coordinates w = psi + i dlambda are the function q(u) = atanh(sn
// u) - e atanh(e sn u) of an elliptic argument u, and the plane the function
// zeta(u) = E(u) - e2 sn u cd u. Both directions solve for u by Newton's
// method, started from the series of u in e2 to its third order, so that one
// step mostly settles it; a point that does not settle in 50 steps has no
// image. On the sphere it is Transverse_Mercator's exact spherical form. sn,
// cn, dn and E come from their theta series (elliptic_theta.h), the
// conformal latitude from its closed form.
#include "kp_complex.h"
#include "kp_projections.h"

#include "geodesy/complex_arithmetic.h"
#include "geodesy/conformal_latitude.h"
#include "projections/cylindrical/elliptic_theta.h"
#include "projections/projection_rules.h"

using namespace kp::projections;
using namespace kp::complex_arithmetic;

namespace
{

// Constants: ellipsoid {a k0, 1 - e2, e, epsilon, 2 epsilon, sqrt epsilon,
// y0}; sphere {a k0, a k0 / 2}, Transverse_Mercator's record.
enum : int32_t {
  kRadius = 0,
  kOneLessE2 = 1,
  kEccentricity = 2,
  kEpsilon = 3,
  kTwoEpsilon = 4,
  kRootEpsilon = 5,
  kOriginNorthing = 6,
};
constexpr int32_t kEllipsoidConstants = 7;
constexpr int32_t kSphereConstants = 2;
// 2^-64, the unit of the 64-bit mantissa; the convergence test is
// |u' - u| / 2 < |u'| 2 epsilon + sqrt epsilon.
constexpr double kEpsilonValue = 5.421010862427522e-20;
constexpr double kRootEpsilonValue = 2.3283064365386963e-10;
constexpr int32_t kMostSteps = 50;
// Within 1e-5 rad (64 m) of a pole the forward uses the pole's
// neighbourhood, whose error there is of the order of 1e-11 m; the iteration
// loses digits closer in (sn u next to 1).
constexpr double kPolarCap = 1e-5;

KP_DCOMPLEX real(double v)
{
  return {v, 0.0};
}
// |z| for the convergence test, whose values lie far from overflow.
double magnitude(KP_DCOMPLEX z)
{
  return std::sqrt(z.re * z.re + z.im * z.im);
}

// A start for u of an angle a of the sphere (the conformal latitude's
// complex form in the forward, the rectifying latitude's in the inverse):
// u = (2 K / pi) a + c1 sin 2a + c2 sin 4a + c3 sin 6a, the series of u in
// m = e2 to its third order. It leaves u some m^4 / 10 (2e-10) off, so that
// the first Newton step already meets the convergence test.
struct Seed {
  double linear; // 2 K / pi
  double sine[3]; // c1, c2, c3
  KP_DCOMPLEX at(KP_DCOMPLEX a) const
  {
    // sin 4a = 2 sin 2a cos 2a, sin 6a = sin 2a (4 cos^2 2a - 1)
    const auto [sin2, cos2] = sine_cosine(2.0 * a);
    const KP_DCOMPLEX sum = real(sine[0] - sine[2]) + cos2 * (real(2.0 * sine[1]) + (4.0 * sine[2]) * cos2);
    return linear * a + sin2 * sum;
  }
};

struct Setting {
  double e2;
  double lambda0;
  const double *c;
  EllipticTheta theta;     // sn and E of m = e2, and K(e2)
  double quarter_meridian; // a k0 E(e2), the northing of the pole
  // u of the complex conformal latitude asin(tanh w): the geodetic latitude's
  // series in it, then F(phi | m).
  Seed from_conformal;
  // u of the complex rectifying latitude pi zeta / (2 E(m)): the footpoint
  // latitude's series in it, then F(phi | m).
  Seed from_rectifying;
  double rectifying_scale; // pi / (2 E(m))
};

// q(u) = atanh(s) - e atanh(e s) for s = sn u.
KP_DCOMPLEX isometric(const Setting &s, KP_DCOMPLEX sn)
{
  const KP_DCOMPLEX e = real(s.c[kEccentricity]);
  return kp_dcomp_atanh(sn) - e * kp_dcomp_atanh(e * sn);
}

// zeta(u) = E(u) - e2 sn u cd u.
KP_DCOMPLEX plane(const Setting &s, const EllipticTheta::Values &at_u)
{
  return at_u.e - s.e2 * (at_u.sn * (at_u.cn / at_u.dn));
}

// zeta'(u) = D - e2 (P - (1 - e2) sn^2 / D), with P = 1 - sn^2 and D = 1 -
// e2 sn^2.
KP_DCOMPLEX plane_slope(const Setting &s, KP_DCOMPLEX sn)
{
  const KP_DCOMPLEX one = real(1.0);
  const KP_DCOMPLEX s2 = sn * sn;
  const KP_DCOMPLEX d = one - s.e2 * s2;
  return d - s.e2 * ((one - s2) - s.c[kOneLessE2] * (s2 / d));
}

// The functions of u at the last point v where the iteration evaluated
// them, carried to the settled u = v + h by their first derivatives: the
// convergence test holds |h| below 5e-10, so the h^2 they leave out lies
// under 1e-19, and no evaluation at u itself is needed.
struct LastEvaluation {
  KP_DCOMPLEX v;
  EllipticTheta::Values at_v;
  KP_DCOMPLEX sn_at(KP_DCOMPLEX u) const
  {
    return at_v.sn + (at_v.cn * at_v.dn) * (u - v);
  }
  KP_DCOMPLEX plane_at(const Setting &s, KP_DCOMPLEX u) const
  {
    return plane(s, at_v) + plane_slope(s, at_v.sn) * (u - v);
  }
};

// The residual f(u) of the equation solved for u, and its derivative.
struct Residual {
  KP_DCOMPLEX value, slope;
};

// Newton's steps u' = u - f(u) / f'(u) until |u' - u| / 2 < |u'| 2 epsilon +
// sqrt epsilon; false after kMostSteps steps without it (NaN never passes).
// A step that would carry the real part of u past the quarter period K is
// halved until it does not: next to a pole the forward's f has a
// logarithmic singularity at K, mirrored beyond it, which a full step from
// the spherical start overshoots into the mirrored root.
template <typename Equation> bool solve(const Setting &s, KP_DCOMPLEX &u, Equation equation)
{
  constexpr int32_t kMostHalvings = 60;
  // K and rounding: the image of the meridian 90 degrees from the central
  // one lies on Re u = K itself.
  const double past_quarter_period = s.theta.quarter_period() * (1.0 + 4.0 * kTolerance);
  for (int32_t i = 0; i < kMostSteps; ++i) {
    const Residual r = equation(u);
    KP_DCOMPLEX step = r.value / r.slope;
    bool halved = false;
    for (int32_t h = 0; h < kMostHalvings && std::fabs(u.re - step.re) > past_quarter_period;
         ++h) {
      step = step * real(0.5);
      halved = true;
    }
    const KP_DCOMPLEX next = u - step;
    // A halved step is no sign of convergence: halving makes any step small.
    const bool settled = !halved && magnitude(next - u) / 2.0 <
                                        magnitude(next) * s.c[kTwoEpsilon] + s.c[kRootEpsilon];
    u = next;
    if (settled)
      return true;
  }
  return false;
}

// Whether u lies in the quarter of the period rectangle, [0, K] x [0, K'],
// that holds the images of the quadrant with the signs of `along` (the
// real part: latitude, northing) and `across` (the imaginary part:
// longitude offset, x). The equations also have roots on the neighbouring
// sheets, which the iteration can settle on far from the central meridian
// near the equator; such a root is no image.
bool on_own_sheet(const Setting &s, KP_DCOMPLEX u, double along, double across)
{
  constexpr double kSlack = 1e-9; // beyond the convergence test's 5e-10
  const auto within = [](double part, double sign, double limit) {
    return (std::signbit(part) == std::signbit(sign) || std::fabs(part) <= kSlack) &&
           std::fabs(part) <= limit + kSlack;
  };
  return within(u.re, along, s.theta.quarter_period()) &&
         within(u.im, across, s.theta.imaginary_quarter_period());
}

// The plane position (x, northing from the equator) of a point within 90
// degrees of the central meridian, l its longitude offset; false where the
// iteration does not settle.
bool forward_near_side(const Setting &s, double l, double phi, double &x, double &northing)
{
  const double from_pole = kHalfPi - std::fabs(phi);
  if (from_pole < kPolarCap) {
    // Next to a pole sn u rounds to 1 and q(u) to an infinity that no
    // Newton step survives. There the projection is the similarity of scale
    // k0 about the pole's image, the end of the central meridian, a k0 E(m)
    // from the equator; a point from_pole away lies a k0 from_pole /
    // sqrt(1 - e2) from it (the meridian's radius of curvature at the pole).
    const double rho = s.c[kRadius] * from_pole / std::sqrt(s.c[kOneLessE2]);
    x = rho * std::sin(l);
    northing = std::copysign(s.quarter_meridian - rho * std::cos(l), phi);
    return true;
  }
  const double conformal = kp::conformal_tangent(std::tan(phi), s.c[kEccentricity]);
  const KP_DCOMPLEX w{std::asinh(conformal), l};
  // asin(tanh w), the spherical transverse Mercator of the conformal sphere
  // (tan chi stays below 1e6 outside the polar cap).
  const double cos_l = std::cos(l);
  const KP_DCOMPLEX spherical{
      std::atan2(conformal, cos_l),
      std::asinh(std::sin(l) / std::sqrt(conformal * conformal + cos_l * cos_l))};
  KP_DCOMPLEX u = s.from_conformal.at(spherical);
  if (std::fabs(l) == kHalfPi)
    u.re = std::copysign(s.theta.quarter_period(), phi);
  const double slope = s.c[kOneLessE2];
  LastEvaluation last{};
  const bool settled = solve(s, u, [&](KP_DCOMPLEX v) {
    last = {v, s.theta.at(v)};
    return Residual{isometric(s, last.at_v.sn) - w,
                    real(slope) / (last.at_v.cn * last.at_v.dn)};
  });
  if (!settled || !on_own_sheet(s, u, phi, l))
    return false;
  const KP_DCOMPLEX zeta = last.plane_at(s, u);
  // The central meridian is the real axis of u; rounding in the iteration
  // leaves it at 1e-30 or so.
  x = l == 0.0 ? 0.0 : s.c[kRadius] * zeta.im;
  northing = s.c[kRadius] * zeta.re;
  return true;
}

// A point more than 90 degrees from the central meridian is the mirror,
// through the pole's image, of the point on the opposite meridian: the
// meridian 180 degrees away continues the central one beyond the pole.
bool forward(const Setting &s, double *point)
{
  const double l = longitude_offset(point[0], s.lambda0);
  const double phi = point[1];
  const bool far_side = std::fabs(l) > kHalfPi;
  double x = 0.0;
  double northing = 0.0;
  if (!forward_near_side(s, far_side ? std::copysign(kPi - std::fabs(l), l) : l, phi, x,
                         northing)) {
    set_no_image(point);
    return false;
  }
  if (far_side)
    northing = std::copysign(2.0 * s.quarter_meridian, phi) - northing;
  point[0] = x;
  point[1] = northing - s.c[kOriginNorthing];
  return true;
}

// The inverse of the pole's neighbourhood of forward_near_side: a point
// rho from the pole's image lies rho sqrt(1 - e2) / (a k0) from the pole,
// on the meridian of its direction from the image. False outside it.
bool inverse_next_to_pole(const Setting &s, double x, double northing, double *point)
{
  const double below_image = s.quarter_meridian - std::fabs(northing);
  const double rho = std::hypot(x, below_image);
  const double from_pole = rho * std::sqrt(s.c[kOneLessE2]) / s.c[kRadius];
  if (from_pole >= kPolarCap)
    return false;
  point[0] = longitude_from(s.lambda0, rho == 0.0 ? 0.0 : std::atan2(x, below_image));
  point[1] = std::copysign(kHalfPi - from_pole, northing);
  return true;
}

bool inverse(const Setting &s, double *point)
{
  double northing = point[1] + s.c[kOriginNorthing];
  // Next to a pole's image sn u rounds to 1, as in the forward.
  if (inverse_next_to_pole(s, point[0], northing, point))
    return true;
  // Beyond the pole's image: the mirror of the point on the near side.
  const bool far_side = std::fabs(northing) > s.quarter_meridian;
  if (far_side)
    northing = std::copysign(2.0 * s.quarter_meridian, northing) - northing;
  const KP_DCOMPLEX target{northing / s.c[kRadius], point[0] / s.c[kRadius]};
  KP_DCOMPLEX u = s.from_rectifying.at(s.rectifying_scale * target);
  LastEvaluation last{};
  const bool settled = solve(s, u, [&](KP_DCOMPLEX v) {
    last = {v, s.theta.at(v)};
    return Residual{plane(s, last.at_v) - target, plane_slope(s, last.at_v.sn)};
  });
  if (!settled || !on_own_sheet(s, u, northing, point[0])) {
    set_no_image(point);
    return false;
  }
  const KP_DCOMPLEX w = isometric(s, last.sn_at(u));
  const double l = far_side ? std::copysign(kPi - std::fabs(w.im), point[0]) : w.im;
  point[0] = longitude_from(s.lambda0, l);
  point[1] = std::atan(kp::geodetic_tangent(std::sinh(w.re), s.e2, s.c[kEccentricity]));
  return true;
}

Setting setting_of(double e2, const double *parameters, const double *c)
{
  const EllipticTheta theta(e2);
  const double linear = 2.0 * theta.quarter_period() / kPi;
  const double m2 = e2 * e2, m3 = m2 * e2;
  const double quarter_meridian = kp_q90(c[kRadius], e2);
  return {e2,
          parameters[kCentralMeridian],
          c,
          theta,
          quarter_meridian,
          {linear,
           {3.0 * e2 / 8.0 + 23.0 * m2 / 96.0 + 153.0 * m3 / 1024.0,
            73.0 * m2 / 768.0 + 507.0 * m3 / 5120.0, 177.0 * m3 / 5120.0}},
          {linear,
           {e2 / 4.0 + 3.0 * m2 / 16.0 + 141.0 * m3 / 1024.0, 3.0 * m2 / 64.0 + 15.0 * m3 / 256.0,
            13.0 * m3 / 1024.0}},
          kPi * c[kRadius] / (2.0 * quarter_meridian)};
}

int32_t compute_constants(const double *spheroid, const double *parameters, double *values)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  const double k0 = parameters[kScaleFactor];
  values[kRadius] = a * k0;
  if (is_sphere(e2)) {
    values[1] = a * k0 / 2.0;
    return kSphereConstants;
  }
  values[kOneLessE2] = 1.0 - e2;
  values[kEccentricity] = std::sqrt(e2);
  values[kEpsilon] = kEpsilonValue;
  values[kTwoEpsilon] = 2.0 * kEpsilonValue;
  values[kRootEpsilon] = kRootEpsilonValue;
  values[kOriginNorthing] = 0.0;
  const double phi0 = parameters[kLatitudeOfOrigin];
  if (std::fabs(phi0) > kTolerance) {
    // The northing of the origin under the same projection with a latitude
    // of origin of 0.
    values[kOriginNorthing] = 0.0;
    const Setting at_equator = setting_of(e2, parameters, values);
    double origin[] = {parameters[kCentralMeridian], phi0};
    forward(at_equator, origin);
    values[kOriginNorthing] = origin[1];
  }
  return kEllipsoidConstants;
}

template <auto conversion, KP_PROJECTION_FUNC on_sphere>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points,
                const int32_t *ivals, const double *dvals)
{
  if (n < 1)
    return 0;
  double local[kEllipsoidConstants];
  const double *c = record_or_inline(dvals, local, spheroid, parameters, compute_constants);
  if (is_sphere(spheroid[1]))
    return on_sphere(spheroid, parameters, n, points, ivals, c);
  return convert_each<conversion>(setting_of(spheroid[1], parameters, c), n, points);
}

} // namespace

extern "C" int32_t kp_tm_complex_fwd(const double *spheroid, const double *parameters, int32_t n,
                                     double *points, const int32_t *ivals, const double *dvals)
{
  return convert<forward, kp_gauss_kruger_fwd>(spheroid, parameters, n, points, ivals, dvals);
}

extern "C" int32_t kp_tm_complex_inv(const double *spheroid, const double *parameters, int32_t n,
                                     double *points, const int32_t *ivals, const double *dvals)
{
  return convert<inverse, kp_gauss_kruger_inv>(spheroid, parameters, n, points, ivals, dvals);
}

extern "C" int32_t kp_tm_complex_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                       const double *parameters)
{
  double values[kEllipsoidConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
