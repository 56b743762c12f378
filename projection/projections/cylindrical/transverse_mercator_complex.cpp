// The exact ellipsoidal Transverse Mercator (Transverse_Mercator_Complex)
// about Central_Meridian, Scale_Factor and Latitude_Of_Origin: the ellipsoid's
// isometric coordinates w = psi + i dlambda are the function q(u) = atanh(sn
// u) - e atanh(e sn u) of an elliptic argument u, and the plane the function
// zeta(u) = E(u) - e2 sn u cd u. Both directions solve for u by Newton's
// method; a point that does not settle in 50 steps has no image. On the sphere
// it is Transverse_Mercator's exact spherical form.
#include "kp_complex.h"
#include "kp_projections.h"

#include "projections/projection_rules.h"

using namespace kp::projections;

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

KP_DCOMPLEX operator+(KP_DCOMPLEX z, KP_DCOMPLEX w)
{
  return kp_dcomp_add(z, w);
}
KP_DCOMPLEX operator-(KP_DCOMPLEX z, KP_DCOMPLEX w)
{
  return kp_dcomp_sub(z, w);
}
KP_DCOMPLEX operator*(KP_DCOMPLEX z, KP_DCOMPLEX w)
{
  return kp_dcomp_mult(z, w);
}
KP_DCOMPLEX operator/(KP_DCOMPLEX z, KP_DCOMPLEX w)
{
  return kp_dcomp_div(z, w);
}
KP_DCOMPLEX real(double v)
{
  return {v, 0.0};
}
double magnitude(KP_DCOMPLEX z)
{
  return kp_dcomp_abs(z.re, z.im);
}

struct Setting {
  double e2;
  double lambda0;
  const double *c;
  double quarter_period;   // K(e2)
  double quarter_meridian; // a k0 E(e2), the northing of the pole
};

// q(u) = atanh(s) - e atanh(e s) for s = sn u.
KP_DCOMPLEX isometric(const Setting &s, KP_DCOMPLEX sn)
{
  const KP_DCOMPLEX e = real(s.c[kEccentricity]);
  return kp_dcomp_atanh(sn) - e * kp_dcomp_atanh(e * sn);
}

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
  for (int32_t i = 0; i < kMostSteps; ++i) {
    const Residual r = equation(u);
    KP_DCOMPLEX step = r.value / r.slope;
    for (int32_t h = 0; h < kMostHalvings && std::fabs(u.re - step.re) >= s.quarter_period; ++h)
      step = step * real(0.5);
    const KP_DCOMPLEX next = u - step;
    const bool settled =
        magnitude(next - u) / 2.0 < magnitude(next) * s.c[kTwoEpsilon] + s.c[kRootEpsilon];
    u = next;
    if (settled)
      return true;
  }
  return false;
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
  const double chi = kp_phi_to_chi(s.e2, phi);
  const double psi = chi == 0.0 ? 0.0 : std::log(std::tan(chi / 2.0 + kQuarterPi));
  const KP_DCOMPLEX w{psi, l};
  const KP_DCOMPLEX one = real(1.0);
  const KP_DCOMPLEX e = real(s.c[kEccentricity]);
  KP_DCOMPLEX u = kp_dcomp_asin(kp_dcomp_tanh(w));
  const bool settled = solve(s, u, [&](KP_DCOMPLEX v) {
    const KP_DCOMPLEX sn = kp_dcomp_sn(v, s.e2);
    const KP_DCOMPLEX cn = kp_dcomp_sqrt((one + sn) * (one - sn));
    const KP_DCOMPLEX dn = kp_dcomp_sqrt((one + e * sn) * (one - e * sn));
    return Residual{isometric(s, sn) - w, real(s.c[kOneLessE2]) / (cn * dn)};
  });
  if (!settled)
    return false;
  const KP_DCOMPLEX sn = kp_dcomp_sn(u, s.e2);
  const KP_DCOMPLEX p = (one + sn) * (one - sn);
  const KP_DCOMPLEX d = (one + e * sn) * (one - e * sn);
  const KP_DCOMPLEX zeta = kp_dcomp_iellint2(u, s.e2) - real(s.e2) * sn * kp_dcomp_sqrt(p / d);
  x = s.c[kRadius] * zeta.im;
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

bool inverse(const Setting &s, double *point)
{
  // Beyond the pole's image: the mirror of the point on the near side.
  double northing = point[1] + s.c[kOriginNorthing];
  const bool far_side = std::fabs(northing) > s.quarter_meridian;
  if (far_side)
    northing = std::copysign(2.0 * s.quarter_meridian, northing) - northing;
  const KP_DCOMPLEX target{northing / s.c[kRadius], point[0] / s.c[kRadius]};
  const KP_DCOMPLEX one = real(1.0);
  const KP_DCOMPLEX e2 = real(s.e2);
  KP_DCOMPLEX u = target;
  const bool settled = solve(s, u, [&](KP_DCOMPLEX v) {
    const KP_DCOMPLEX sn = kp_dcomp_sn(v, s.e2);
    const KP_DCOMPLEX s2 = sn * sn;
    const KP_DCOMPLEX p = one - s2;
    const KP_DCOMPLEX d = one - e2 * s2;
    const KP_DCOMPLEX zeta = kp_dcomp_iellint2(v, s.e2) - e2 * sn * kp_dcomp_sqrt(p / d);
    const KP_DCOMPLEX slope = d - e2 * (p - real(s.c[kOneLessE2]) * s2 / d);
    return Residual{zeta - target, slope};
  });
  if (!settled) {
    set_no_image(point);
    return false;
  }
  const KP_DCOMPLEX w = isometric(s, kp_dcomp_sn(u, s.e2));
  const double chi = 2.0 * std::atan(std::exp(w.re)) - kHalfPi;
  const double l = far_side ? std::copysign(kPi - std::fabs(w.im), point[0]) : w.im;
  point[0] = longitude_from(s.lambda0, l);
  point[1] = kp_chi_to_phi(s.e2, chi);
  return true;
}

Setting setting_of(double e2, const double *parameters, const double *c)
{
  return {e2, parameters[kCentralMeridian], c, kp_ellint1(e2), kp_q90(c[kRadius], e2)};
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
