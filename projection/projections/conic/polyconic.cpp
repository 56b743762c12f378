// The American polyconic projection about Central_Meridian and
// Latitude_Of_Origin: every parallel a circle of its own cone, true to scale
// along the central meridian. The inverse finds the latitude by Newton's
// method and gives up on the call when a point does not settle.
#include "kp_projections.h"

#include "projections/projection_rules.h"

using namespace kp::projections;

namespace
{

// Constants: M0 (a phi0 on the sphere) and, on the ellipsoid, the
// coefficients of the meridian arc's derivative M'(phi)/a = D0 - D2 cos 2phi
// + D4 cos 4phi - D6 cos 6phi.
enum : int32_t { kOriginArc = 0, kD0 = 1, kD2 = 2, kD4 = 3, kD6 = 4 };
constexpr int32_t kMostConstants = 5;

constexpr double kTwoPi = 2.0 * kPi;
constexpr int32_t kMostSteps = 500;
// From this step on, a step below kLooseStep ends the iteration.
constexpr int32_t kFirstLooseStep = 471;
constexpr double kLooseStep = 3e-08;

int32_t compute_constants(const double *spheroid, const double *parameters, double *values)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  const double phi0 = parameters[kLatitudeOfOrigin];
  if (is_sphere(e2)) {
    values[kOriginArc] = a * phi0;
    return 1;
  }
  const double e4 = e2 * e2;
  const double e6 = e4 * e2;
  values[kOriginArc] = kp_q(a, e2, phi0);
  values[kD0] = 1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0;
  values[kD2] = 3.0 * e2 / 4.0 + 3.0 * e4 / 16.0 + 45.0 * e6 / 512.0;
  values[kD4] = 15.0 * e4 / 64.0 + 45.0 * e6 / 256.0;
  values[kD6] = 35.0 * e6 / 512.0;
  return kMostConstants;
}

struct Setting {
  double a;
  double e2;
  double lambda0;
  double phi0;
  const double *c;
};

template <bool sphere> void forward(const Setting &s, double *point)
{
  const double l = longitude_offset(point[0], s.lambda0);
  const double phi = point[1];
  const double m0 = s.c[kOriginArc];
  if (near_equal(std::fabs(phi), kHalfPi)) {
    point[0] = 0.0;
    point[1] = sphere ? s.a * (std::copysign(kHalfPi, phi) - s.phi0) : kp_q(s.a, s.e2, phi) - m0;
    return;
  }
  if (near_equal(phi, 0.0)) {
    point[0] = s.a * l;
    point[1] = -m0;
    return;
  }
  const double e = l * std::sin(phi);
  if (sphere) {
    const double t = std::tan(phi);
    point[0] = s.a * std::sin(e) / t;
    point[1] = s.a * ((1.0 - std::cos(e)) / t + phi - s.phi0);
    return;
  }
  const double n_cot = kp_n(s.a, s.e2, phi) / std::tan(phi);
  point[0] = n_cot * std::sin(e);
  point[1] = kp_q(s.a, s.e2, phi) - m0 + n_cot * (1.0 - std::cos(e));
}

// The truncating remainder by 2 pi, then folded into [-pi/2, pi/2] twice.
double fold_latitude(double phi)
{
  phi = std::fmod(phi, kTwoPi);
  for (int pass = 0; pass < 2; ++pass) {
    if (phi > kHalfPi)
      phi = kPi - phi;
    else if (phi < -kHalfPi)
      phi = -kPi - phi;
  }
  return phi;
}

// Snyder's Newton step for the latitude whose parallel passes through the
// point: A and B from the point, phi the current latitude.
template <bool sphere> double newton_step(const Setting &s, double big_a, double big_b, double phi)
{
  if (sphere) {
    const double t = std::tan(phi);
    return phi - (big_a * (phi * t + 1.0) - phi - 0.5 * (phi * phi + big_b) * t) /
                     ((phi - big_a) / t - 1.0);
  }
  const double t = std::tan(phi) * kp_w(s.e2, phi);
  const double ma = kp_q(s.a, s.e2, phi) / s.a;
  const double mp = s.c[kD0] - s.c[kD2] * std::cos(2.0 * phi) + s.c[kD4] * std::cos(4.0 * phi) -
                    s.c[kD6] * std::cos(6.0 * phi);
  const double sin2 = std::sin(2.0 * phi);
  return phi - (big_a * (t * ma + 1.0) - ma - 0.5 * (ma * ma + big_b) * t) /
                   (s.e2 * sin2 * (ma * ma + big_b - 2.0 * big_a * ma) / (4.0 * t) +
                    (big_a - ma) * (t * mp - 2.0 / sin2) - mp);
}

enum class Outcome { converted, no_image, gave_up };

template <bool sphere> Outcome inverse(const Setting &s, double *point)
{
  const double x = point[0];
  const double y = point[1];
  // A point that is not a number has no latitude to look for.
  if (!std::isfinite(x) || !std::isfinite(y)) {
    set_no_image(point);
    return Outcome::no_image;
  }
  const double m0 = s.c[kOriginArc];
  const double big_a = sphere ? y / s.a + s.phi0 : (m0 + y) / s.a;
  const double xa = x / s.a;
  if (near_equal(y + m0, 0.0)) {
    point[0] = longitude_from(s.lambda0, xa);
    point[1] = 0.0;
    return Outcome::converted;
  }
  const double big_b = big_a * big_a + xa * xa;
  const bool south = y + m0 < 0.0;
  double phi = big_a / (1.0 + xa * xa);
  for (int32_t step = 1;; ++step) {
    if (step > kMostSteps)
      return Outcome::gave_up;
    phi = off_pole(phi);
    double next = fold_latitude(newton_step<sphere>(s, big_a, big_b, phi));
    if (std::isnan(next)) {
      set_no_image(point);
      return Outcome::no_image;
    }
    if (near_equal(phi, next) || (step >= kFirstLooseStep && std::fabs(phi - next) <= kLooseStep)) {
      phi = next;
      break;
    }
    if ((next < 0.0) != south)
      next = -next;
    phi = next;
  }

  double l = 0.0;
  if (!near_equal(std::fabs(phi), kHalfPi)) {
    const double t = std::tan(phi);
    if (sphere) {
      l = std::atan2(xa * t, 1.0 - (big_a - phi) * t) / std::sin(phi);
    } else {
      const double n = kp_n(s.a, s.e2, phi);
      const double m = kp_q(s.a, s.e2, phi);
      l = std::atan2(x * t / n, 1.0 - (y - m + m0) * t / n) / std::sin(phi);
    }
    // A point on the antimeridian stays on the side of its x.
    if (near_equal(std::fabs(l), kPi)) {
      const double magnitude = std::fmin(std::fabs(l), kPi);
      l = x < 0.0 ? -magnitude : magnitude;
    }
  }
  point[0] = longitude_from(s.lambda0, l);
  point[1] = phi;
  return Outcome::converted;
}

// Converts the points in order; a point that does not settle ends the call
// with 0, leaving it and the points after it as they were.
template <bool sphere> int32_t inverse_all(const Setting &s, int32_t n, double *points)
{
  int32_t count = 0;
  for (int32_t i = 0; i < n; ++i) {
    switch (inverse<sphere>(s, points + 2 * i)) {
    case Outcome::converted:
      ++count;
      break;
    case Outcome::no_image:
      break;
    case Outcome::gave_up:
      return 0;
    }
  }
  return count;
}

Setting setting_of(const double *spheroid, const double *parameters, const double *dvals,
                   double *local)
{
  return {spheroid[0], spheroid[1], parameters[kCentralMeridian], parameters[kLatitudeOfOrigin],
          record_or_inline(dvals, local, spheroid, parameters, compute_constants)};
}

} // namespace

extern "C" int32_t kp_polyconic_fwd(const double *spheroid, const double *parameters, int32_t n,
                                    double *points, const int32_t *, const double *dvals)
{
  if (n < 1)
    return 0;
  double local[kMostConstants];
  const Setting s = setting_of(spheroid, parameters, dvals, local);
  return convert_by_form<forward<true>, forward<false>>(s.e2, s, n, points);
}

extern "C" int32_t kp_polyconic_inv(const double *spheroid, const double *parameters, int32_t n,
                                    double *points, const int32_t *, const double *dvals)
{
  if (n < 1)
    return 0;
  double local[kMostConstants];
  const Setting s = setting_of(spheroid, parameters, dvals, local);
  return is_sphere(s.e2) ? inverse_all<true>(s, n, points) : inverse_all<false>(s, n, points);
}

extern "C" int32_t kp_polyconic_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                      const double *parameters)
{
  double values[kMostConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
