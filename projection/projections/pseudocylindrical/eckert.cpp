// Eckert I to VI on the sphere of radius a.
#include "kp_projections.h"

#include "projections/conversion_pair.h"

using namespace kp::projections;

namespace
{

constexpr double kEckertI = 0.9213177319235613;         // 2 sqrt(2 / (3 pi))
constexpr double kSqrt6Pi = 4.3416075273496055;         // sqrt(6 pi)
constexpr double kSqrtTwoPiThirds = 1.4472025091165353; // sqrt(2 pi / 3)
constexpr double kP = 4.736662856426298;                // sqrt(pi (4 + pi))
constexpr double kD = 2.267508027238226;                // sqrt(2 + pi)
constexpr double kTwoPlusHalfPi = 3.5707963267948966;
constexpr double kOnePlusHalfPi = 2.5707963267948966;
constexpr double kEckertIVHeight = 0.6632502140885012; // sqrt(pi / (4 + pi))
constexpr double kSqrt4PlusPi = 2.6723758443732786;
constexpr double kSqrtPi = 1.772453850905516;

struct Setting {
  double r;
  double lambda0;
};

Setting setting(const double *spheroid, const double *parameters, const double *)
{
  return {spheroid[0], parameters[kCentralMeridian]};
}

bool finish_inverse(const Setting &s, double phi, double offset, double *point)
{
  point[0] = longitude_from(s.lambda0, offset);
  point[1] = phi;
  return image_on_globe(point);
}

void forward_i(const Setting &s, double *point)
{
  const double phi = point[1];
  point[0] = kEckertI * s.r * longitude_offset(point[0], s.lambda0) * (1.0 - std::fabs(phi) / kPi);
  point[1] = kEckertI * s.r * phi;
}

bool inverse_i(const Setting &s, double *point)
{
  const double phi = point[1] / (kEckertI * s.r);
  return finish_inverse(s, phi, point[0] / (kEckertI * s.r * (1.0 - std::fabs(phi) / kPi)), point);
}

void forward_ii(const Setting &s, double *point)
{
  const double phi = point[1];
  const double root = std::sqrt(4.0 - 3.0 * std::sin(std::fabs(phi)));
  point[0] = 2.0 * s.r * longitude_offset(point[0], s.lambda0) * root / kSqrt6Pi;
  point[1] = std::copysign(kSqrtTwoPiThirds * s.r * (2.0 - root), phi);
}

bool inverse_ii(const Setting &s, double *point)
{
  const double y = point[1];
  const double t = 2.0 - std::fabs(y) / (kSqrtTwoPiThirds * s.r);
  double phi = std::asin(clamp_unit((4.0 - t * t) / 3.0));
  if (y < 0.0)
    phi = -phi;
  return finish_inverse(s, phi, kSqrt6Pi * point[0] / (2.0 * s.r * t), point);
}

// 1 + sqrt(1 - (2 phi / pi)^2), with a latitude past a pole within the
// outline tolerance at the pole.
double eckert_iii_width(double phi)
{
  const double ratio = onto_outline(2.0 * phi / kPi);
  return 1.0 + std::sqrt(1.0 - ratio * ratio);
}

void forward_iii(const Setting &s, double *point)
{
  const double phi = point[1];
  point[0] = (2.0 * s.r / kP) * longitude_offset(point[0], s.lambda0) * eckert_iii_width(phi);
  point[1] = (4.0 * s.r / kP) * phi;
}

bool inverse_iii(const Setting &s, double *point)
{
  const double phi = point[1] / (4.0 * s.r / kP);
  return finish_inverse(s, phi, point[0] / ((2.0 * s.r / kP) * eckert_iii_width(phi)), point);
}

constexpr int32_t kMostNewtonSteps = 12;
constexpr double kNewtonTolerance = 1e-15;

// The root theta on [0, pi/2] of theta + sin theta cos theta + 2 sin theta =
// (2 + pi/2) sin phi, for 0 <= phi <= pi/2, by Newton's method. Up to 1 rad
// of latitude the equation itself is solved from phi / 2. Towards the pole
// its slope 2 cos theta (1 + cos theta) vanishes and the root crowds against
// pi/2, so there it is solved for delta = pi/2 - theta, written with the
// colatitude d = pi/2 - phi so that no digit cancels: delta - sin(2 delta) /
// 2 + 4 sin^2(delta / 2) = 2 (2 + pi/2) sin^2(d / 2), from delta = the root of
// that right-hand side, which the left one matches to second order.
double eckert_iv_angle(double phi)
{
  if (phi <= 1.0) {
    const double k = kTwoPlusHalfPi * std::sin(phi);
    double theta = phi / 2.0;
    for (int32_t i = 0; i < kMostNewtonSteps; ++i) {
      const double c = std::cos(theta);
      const double step =
          (theta + std::sin(theta) * c + 2.0 * std::sin(theta) - k) / (2.0 * c * (1.0 + c));
      theta -= step;
      if (std::fabs(step) <= kNewtonTolerance)
        break;
    }
    return theta;
  }
  const double half_colatitude = std::sin((kHalfPi - phi) / 2.0);
  const double gap = 2.0 * kTwoPlusHalfPi * half_colatitude * half_colatitude;
  double delta = std::sqrt(gap);
  for (int32_t i = 0; i < kMostNewtonSteps && delta > 0.0; ++i) {
    const double half = std::sin(delta / 2.0);
    const double sine = std::sin(delta);
    const double step = (delta - std::sin(2.0 * delta) / 2.0 + 4.0 * half * half - gap) /
                        (2.0 * sine * (1.0 + sine));
    delta -= step;
    if (std::fabs(step) <= kNewtonTolerance * delta)
      break;
  }
  return kHalfPi - delta;
}

void forward_iv(const Setting &s, double *point)
{
  const double theta = std::copysign(eckert_iv_angle(std::fabs(point[1])), point[1]);
  point[0] = 2.0 * s.r * longitude_offset(point[0], s.lambda0) * (1.0 + std::cos(theta)) / kP;
  point[1] = 2.0 * s.r * kEckertIVHeight * std::sin(theta);
}

bool inverse_iv(const Setting &s, double *point)
{
  const double sine = clamp_unit(point[1] * kSqrt4PlusPi / (2.0 * s.r * kSqrtPi));
  const double theta = std::asin(sine);
  const double phi =
      std::asin(clamp_unit((theta + sine * std::cos(theta) + 2.0 * sine) / kTwoPlusHalfPi));
  return finish_inverse(s, phi, kP * point[0] / (2.0 * s.r * (1.0 + std::cos(theta))), point);
}

void forward_v(const Setting &s, double *point)
{
  const double phi = point[1];
  point[0] = s.r * longitude_offset(point[0], s.lambda0) * (1.0 + std::cos(phi)) / kD;
  point[1] = 2.0 * s.r * phi / kD;
}

bool inverse_v(const Setting &s, double *point)
{
  const double phi = kD * point[1] / (2.0 * s.r);
  return finish_inverse(s, phi, kD * point[0] / (s.r * (1.0 + std::cos(phi))), point);
}

// The root of sin theta + theta = k on [0, pi/2] by Newton's method from
// theta = k / 2 (the slope 1 + cos theta stays between 1 and 2).
double eckert_vi_angle(double k)
{
  double theta = k / 2.0;
  for (int32_t i = 0; i < kMostNewtonSteps; ++i) {
    const double step = (std::sin(theta) + theta - k) / (1.0 + std::cos(theta));
    theta -= step;
    if (std::fabs(step) <= kNewtonTolerance)
      break;
  }
  return theta;
}

void forward_vi(const Setting &s, double *point)
{
  const double theta =
      std::copysign(eckert_vi_angle(kOnePlusHalfPi * std::sin(std::fabs(point[1]))), point[1]);
  point[0] = s.r * longitude_offset(point[0], s.lambda0) * (1.0 + std::cos(theta)) / kD;
  point[1] = 2.0 * s.r * theta / kD;
}

bool inverse_vi(const Setting &s, double *point)
{
  const double theta = kD * point[1] / (2.0 * s.r);
  const double phi = std::asin(clamp_unit((theta + std::sin(theta)) / kOnePlusHalfPi));
  return finish_inverse(s, phi, kD * point[0] / (s.r * (1.0 + std::cos(theta))), point);
}

} // namespace

KP_CONVERSION_PAIR(kp_eckert_i, setting, forward_i, inverse_i)
KP_CONVERSION_PAIR(kp_eckert_ii, setting, forward_ii, inverse_ii)
KP_CONVERSION_PAIR(kp_eckert_iii, setting, forward_iii, inverse_iii)
KP_CONVERSION_PAIR(kp_eckert_iv, setting, forward_iv, inverse_iv)
KP_CONVERSION_PAIR(kp_eckert_v, setting, forward_v, inverse_v)
KP_CONVERSION_PAIR(kp_eckert_vi, setting, forward_vi, inverse_vi)
