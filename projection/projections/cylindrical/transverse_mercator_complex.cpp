// The exact ellipsoidal Transverse Mercator (Transverse_Mercator_Complex)
// about Central_Meridian, Scale_Factor and Latitude_Of_Origin: the ellipsoid's
// isometric coordinates w = psi + i dlambda are the function q(u) = atanh(sn
// u) - e atanh(e sn u) of an elliptic argument u, and the plane the function
// zeta(u) = E(u) - e2 sn u cd u. Both directions solve for u by Newton's
// method, started from the series of u in e2 to its fourth order, so that
// one step settles it; a point that does not settle in 50 steps, or settles
// on a root of another sheet, has no image. On the sphere it is
// Transverse_Mercator's exact spherical form. sn, cn, dn and E come from
// their theta series (elliptic_theta.h), the conformal latitude from its
// closed form and the geodetic latitude from its series in the third
// flattening.
#include "kp_complex.h"
#include "kp_projections.h"

#include "geodesy/complex_arithmetic.h"
#include "geodesy/geodetic_series.h"
#include "projections/cylindrical/elliptic_theta.h"
#include "projections/projection_rules.h"

#include <optional>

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
// u = (2 K / pi) a + c1 sin 2a + c2 sin 4a + c3 sin 6a + c4 sin 8a, the
// series of u in m = e2 to its fourth order. It leaves u some m^5 / 10
// (1e-12) off, so that the first Newton step meets the convergence test.
struct Seed {
  double linear;  // 2 K / pi
  double sine[4]; // c1 .. c4
  KP_DCOMPLEX at(KP_DCOMPLEX a) const
  {
    const auto [sin2, cos2] = sine_cosine(2.0 * a);
    return at(a, sin2, cos2);
  }
  // With sin 2a and cos 2a = c known: sin 4a = sin 2a 2c, sin 6a = sin 2a
  // (4c^2 - 1), sin 8a = sin 2a (8c^3 - 4c).
  KP_DCOMPLEX at(KP_DCOMPLEX a, KP_DCOMPLEX sin2, KP_DCOMPLEX c) const
  {
    const KP_DCOMPLEX sum =
        real(sine[0] - sine[2]) +
        c * (real(2.0 * sine[1] - 4.0 * sine[3]) + c * (real(4.0 * sine[2]) + (8.0 * sine[3]) * c));
    return linear * a + sin2 * sum;
  }
};

// What depends on the ellipsoid alone, made once per thread for the last
// e2 converted (a projected system's points mostly come in one call, or
// many calls on one ellipsoid).
struct EllipsoidTerms {
  double e2;
  EllipticTheta theta; // sn and E of m = e2, and K(e2)
  // u of the complex conformal latitude asin(tanh w): the geodetic latitude's
  // series in it, then F(phi | m).
  Seed from_conformal;
  // u of the complex rectifying latitude pi zeta / (2 E(m)): the footpoint
  // latitude's series in it, then F(phi | m).
  Seed from_rectifying;
  // phi - chi = b1 sin 2chi + ... + b6 sin 12chi, in the third flattening n
  // to its sixth order.
  double geodetic_of_conformal[6];

  explicit EllipsoidTerms(double m);
};

EllipsoidTerms::EllipsoidTerms(double m)
    : e2(m), theta(m), from_conformal{}, from_rectifying{}, geodetic_of_conformal{}
{
  const double linear = 2.0 * theta.quarter_period() / kPi;
  const double m2 = m * m, m3 = m2 * m, m4 = m3 * m;
  from_conformal = {linear,
                    {3.0 * m / 8.0 + 23.0 * m2 / 96.0 + 153.0 * m3 / 1024.0 + 18647.0 * m4 / 184320.0,
                     73.0 * m2 / 768.0 + 507.0 * m3 / 5120.0 + 11261.0 * m4 / 147456.0,
                     177.0 * m3 / 5120.0 + 4307.0 * m4 / 86016.0, 603793.0 * m4 / 41287680.0}};
  from_rectifying = {linear,
                     {m / 4.0 + 3.0 * m2 / 16.0 + 141.0 * m3 / 1024.0 + 427.0 * m4 / 4096.0,
                      3.0 * m2 / 64.0 + 15.0 * m3 / 256.0 + 689.0 * m4 / 12288.0,
                      13.0 * m3 / 1024.0 + 91.0 * m4 / 4096.0, 197.0 * m4 / 49152.0}};
  const double n = kp::third_flattening(m), n2 = n * n;
  double *b = geodetic_of_conformal;
  b[0] = n * (2.0 + n * (-2.0 / 3.0 + n * (-2.0 + n * (116.0 / 45.0 + n * (26.0 / 45.0 + n * (-2854.0 / 675.0))))));
  b[1] = n2 * (7.0 / 3.0 + n * (-8.0 / 5.0 + n * (-227.0 / 45.0 + n * (2704.0 / 315.0 + n * (2323.0 / 945.0)))));
  b[2] = n2 * n * (56.0 / 15.0 + n * (-136.0 / 35.0 + n * (-1262.0 / 105.0 + n * (73814.0 / 2835.0))));
  b[3] = n2 * n2 * (4279.0 / 630.0 + n * (-332.0 / 35.0 + n * (-399572.0 / 14175.0)));
  b[4] = n2 * n2 * n * (4174.0 / 315.0 + n * (-144838.0 / 6237.0));
  b[5] = n2 * n2 * n2 * (601676.0 / 22275.0);
}

const EllipsoidTerms &terms_of(double e2)
{
  thread_local std::optional<EllipsoidTerms> last;
  if (!last || last->e2 != e2)
    last.emplace(e2);
  return *last;
}

// The geodetic latitude of the conformal latitude chi with tan chi = t: chi
// and Clenshaw's sum of the series in sin 2k chi, from sin 2chi = 2t / (1 +
// t^2) and cos 2chi = (1 - t^2) / (1 + t^2).
double geodetic_latitude(const EllipsoidTerms &terms, double t)
{
  const double t2 = t * t;
  const double sin2 = 2.0 * t / (1.0 + t2), twice_cos2 = 2.0 * (1.0 - t2) / (1.0 + t2);
  double next = 0.0, after = 0.0;
  for (int32_t k = 5; k >= 0; --k) {
    const double here = terms.geodetic_of_conformal[k] + twice_cos2 * next - after;
    after = next;
    next = here;
  }
  return std::atan(t) + next * sin2;
}

struct Setting {
  double e2;
  double lambda0;
  const double *c;
  const EllipsoidTerms &terms;
  const EllipticTheta &theta;
  double quarter_meridian; // a k0 E(e2), the northing of the pole
  double rectifying_scale; // pi / (2 E(m))
};

// atanh x and sinh x of the small arguments of the conformal latitude (e
// sin phi below e, e atanh(e sin phi) below e2) by their series to their
// tenth and fifth terms, after which the next term lies below 2^-60 of the
// first for |x| <= 1/8 and |x| <= 1/64; larger arguments through the
// library's functions.
double small_atanh(double x)
{
  if (std::fabs(x) > 0.125)
    return std::atanh(x);
  const double x2 = x * x;
  double sum = 1.0 / 19.0;
  for (int32_t k = 8; k >= 0; --k)
    sum = 1.0 / (2 * k + 1) + x2 * sum;
  return x * sum;
}

double small_sinh(double x)
{
  if (std::fabs(x) > 1.0 / 64.0)
    return std::sinh(x);
  const double x2 = x * x;
  return x * (1.0 + x2 / 6.0 * (1.0 + x2 / 20.0 * (1.0 + x2 / 42.0 * (1.0 + x2 / 72.0))));
}

// atanh z for |z| <= 1/8 by its series z (1 + z^2 / 3 + z^4 / 5 + ...) to
// its tenth term; the next lies below 2^-60 of the first.
KP_DCOMPLEX atanh_near_zero(KP_DCOMPLEX z)
{
  const KP_DCOMPLEX z2 = z * z;
  KP_DCOMPLEX sum = real(1.0 / 19.0);
  for (int32_t k = 8; k >= 0; --k)
    sum = real(1.0 / (2 * k + 1)) + z2 * sum;
  return z * sum;
}

// q(u) = atanh(s) - e atanh(e s) for s = sn u; e s is mostly small, where
// its series is cheaper than the logarithm.
KP_DCOMPLEX isometric(const Setting &s, KP_DCOMPLEX sn)
{
  const double e = s.c[kEccentricity];
  const KP_DCOMPLEX es = e * sn;
  const bool small = es.re * es.re + es.im * es.im <= 1.0 / 64.0;
  return kp_dcomp_atanh(sn) - e * (small ? atanh_near_zero(es) : kp_dcomp_atanh(es));
}

// zeta(u) = E(u) - e2 sn u cd u and its derivative zeta'(u) = D - e2 (P -
// (1 - e2) sn^2 / D), with P = 1 - sn^2 and D = 1 - e2 sn^2 = dn^2.
struct Plane {
  KP_DCOMPLEX value, slope;
};
Plane plane(const Setting &s, const EllipticTheta::Values &at_u)
{
  const KP_DCOMPLEX one = real(1.0);
  const KP_DCOMPLEX sd = at_u.sn / at_u.dn;
  const KP_DCOMPLEX s2 = at_u.sn * at_u.sn;
  return {at_u.e - s.e2 * (sd * at_u.cn),
          (one - s.e2 * s2) - s.e2 * ((one - s2) - s.c[kOneLessE2] * (sd * sd))};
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
    const Plane p = plane(s, at_v);
    return p.value + p.slope * (u - v);
  }
};

// Newton's steps u' = u - f(u) / f'(u), the step of u given by `step`,
// until |u' - u| / 2 < |u'| 2 epsilon + sqrt epsilon; false after
// kMostSteps steps without it (NaN never passes).
// A step that would carry the real part of u past the quarter period K is
// halved until it does not: next to a pole the forward's f has a
// logarithmic singularity at K, mirrored beyond it, which a full step from
// the spherical start overshoots into the mirrored root.
template <typename NewtonStep> bool solve(const Setting &s, KP_DCOMPLEX &u, NewtonStep newton_step)
{
  constexpr int32_t kMostHalvings = 60;
  // K and rounding: the image of the meridian 90 degrees from the central
  // one lies on Re u = K itself.
  const double past_quarter_period = s.theta.quarter_period() * (1.0 + 4.0 * kTolerance);
  for (int32_t i = 0; i < kMostSteps; ++i) {
    KP_DCOMPLEX step = newton_step(u);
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
  // tan chi = (sqrt(1 + sigma^2) sin phi - sigma) / cos phi, sigma =
  // sinh(e atanh(e sin phi)); it stays below 1e6 outside the polar cap.
  const double sin_phi = std::sin(phi), cos_phi = std::cos(phi);
  const double e = s.c[kEccentricity];
  const double sigma = small_sinh(e * small_atanh(e * sin_phi));
  const double conformal = (std::sqrt(1.0 + sigma * sigma) * sin_phi - sigma) / cos_phi;
  const KP_DCOMPLEX w{std::asinh(conformal), l};
  // a = asin(tanh w), the spherical transverse Mercator of the conformal
  // sphere: Re a = atan2(T, C) and sinh Im a = S / r, with T = tan chi, C
  // = cos l, S = sin l and r^2 = T^2 + C^2; so sin a = (T H + i C S) / r^2
  // and cos a = (C H - i T S) / r^2, H = sqrt(1 + T^2), and the seed's
  // multiple angles need no further function.
  const double sin_l = std::sin(l), cos_l = std::cos(l);
  const double r2 = conformal * conformal + cos_l * cos_l;
  const double h = std::sqrt(1.0 + conformal * conformal);
  const KP_DCOMPLEX spherical{std::atan2(conformal, cos_l), std::asinh(sin_l / std::sqrt(r2))};
  const KP_DCOMPLEX sin_a{conformal * h / r2, cos_l * sin_l / r2};
  const KP_DCOMPLEX cos_a{cos_l * h / r2, -conformal * sin_l / r2};
  KP_DCOMPLEX u = s.terms.from_conformal.at(spherical, 2.0 * (sin_a * cos_a),
                                      cos_a * cos_a - sin_a * sin_a);
  if (std::fabs(l) == kHalfPi)
    u.re = std::copysign(s.theta.quarter_period(), phi);
  // q'(u) = (1 - e2) / (cn u dn u)
  const double reciprocal_slope = 1.0 / s.c[kOneLessE2];
  LastEvaluation last{};
  const bool settled = solve(s, u, [&](KP_DCOMPLEX v) {
    last = {v, s.theta.at(v)};
    return (isometric(s, last.at_v.sn) - w) * (reciprocal_slope * (last.at_v.cn * last.at_v.dn));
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
  const double cap = kPolarCap * s.c[kRadius] / std::sqrt(s.c[kOneLessE2]);
  if (std::fabs(below_image) >= cap || std::fabs(x) >= cap)
    return false;
  const double rho = std::sqrt(x * x + below_image * below_image);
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
  KP_DCOMPLEX u = s.terms.from_rectifying.at(s.rectifying_scale * target);
  LastEvaluation last{};
  const bool settled = solve(s, u, [&](KP_DCOMPLEX v) {
    last = {v, s.theta.at(v)};
    const Plane p = plane(s, last.at_v);
    return (p.value - target) / p.slope;
  });
  if (!settled || !on_own_sheet(s, u, northing, point[0])) {
    set_no_image(point);
    return false;
  }
  const KP_DCOMPLEX w = isometric(s, last.sn_at(u));
  const double l = far_side ? std::copysign(kPi - std::fabs(w.im), point[0]) : w.im;
  point[0] = longitude_from(s.lambda0, l);
  point[1] = geodetic_latitude(s.terms, std::sinh(w.re));
  return true;
}

Setting setting_of(double e2, const double *parameters, const double *c)
{
  const EllipsoidTerms &terms = terms_of(e2);
  const double quarter_meridian = kp_q90(c[kRadius], e2);
  return {e2,
          parameters[kCentralMeridian],
          c,
          terms,
          terms.theta,
          quarter_meridian,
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
