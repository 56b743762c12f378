// Van der Grinten I on the sphere of radius a: the world in a circle, by the
// spherical formulas and their algebraic inverse.
#include "kp_projections.h"

#include "projections/conversion_pair.h"

using namespace kp::projections;

namespace
{

struct Setting {
  double r;
  double lambda0;
};

Setting setting(const double *spheroid, const double *parameters, const double *)
{
  return {spheroid[0], parameters[kCentralMeridian]};
}

void forward(const Setting &s, double *point)
{
  const double offset = longitude_offset(point[0], s.lambda0), phi = point[1];
  if (near_equal(phi, 0.0)) {
    point[0] = s.r * offset;
    point[1] = 0.0;
    return;
  }
  const double theta = std::asin(std::fmin(std::fabs(2.0 * phi / kPi), 1.0));
  if (near_equal(offset, 0.0) || near_equal(std::fabs(phi), kHalfPi)) {
    point[0] = 0.0;
    point[1] = std::copysign(kPi * s.r * std::tan(theta / 2.0), phi);
    return;
  }
  const double a = std::fabs(kPi / offset - offset / kPi) / 2.0;
  const double g = std::cos(theta) / (std::sin(theta) + std::cos(theta) - 1.0);
  const double p = g * (2.0 / std::sin(theta) - 1.0);
  const double q = a * a + g;
  const double p2 = p * p, a2 = a * a;
  const double x = kPi * s.r *
                   (a * (g - p2) + std::sqrt(a2 * (g - p2) * (g - p2) - (p2 + a2) * (g * g - p2))) /
                   (p2 + a2);
  const double y = kPi * s.r * (p * q - a * std::sqrt((a2 + 1.0) * (p2 + a2) - q * q)) / (p2 + a2);
  point[0] = offset < 0.0 ? -x : x;
  point[1] = std::copysign(y, phi);
}

bool inverse(const Setting &s, double *point)
{
  const double x = point[0] / (kPi * s.r), y = point[1] / (kPi * s.r);
  const double x2 = x * x, y2 = y * y, sum = x2 + y2;
  const double c1 = -std::fabs(y) * (1.0 + sum);
  const double c2 = c1 - 2.0 * y2 + x2;
  const double c3 = -2.0 * c1 + 1.0 + 2.0 * y2 + sum * sum;
  const double a1 = (c1 - c2 * c2 / (3.0 * c3)) / c3;
  const double m1 = 2.0 * std::sqrt(std::fabs(a1) / 3.0);
  // On the equator the cubic's root cancels to rounding: y = 0 is phi = 0.
  double phi = 0.0;
  if (!near_equal(m1, 0.0) && !near_equal(y, 0.0)) {
    const double ratio = c2 / c3;
    const double d = y2 / c3 + ratio * (2.0 * ratio * ratio - 9.0 * c1 / c3) / 27.0;
    const double theta1 = std::acos(clamp_unit(3.0 * d / (a1 * m1))) / 3.0;
    phi = kPi * (-m1 * std::cos(theta1 + kPi / 3.0) - c2 / (3.0 * c3));
    if (point[1] < 0.0)
      phi = -phi;
  }
  const double offset =
      near_equal(x, 0.0)
          ? 0.0
          : kPi * (sum - 1.0 + std::sqrt(1.0 + 2.0 * (x2 - y2) + sum * sum)) / (2.0 * x);
  point[0] = longitude_from(s.lambda0, offset);
  point[1] = phi;
  return image_on_globe(point);
}

} // namespace

KP_CONVERSION_PAIR(kp_van_der_grinten_i, setting, forward, inverse)
