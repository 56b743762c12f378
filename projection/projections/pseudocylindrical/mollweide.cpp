// Mollweide on the sphere of radius a: the auxiliary angle theta of
// 2 theta + sin 2 theta = pi sin phi by Brent's method.
#include "kp_projections.h"

#include "projections/conversion_pair.h"

using namespace kp::projections;

namespace
{

constexpr double kSqrt2 = 1.4142135623730951;

// Constants: sqrt 2 a (the pole's y), sqrt 2 a / (pi / 2).
enum : int32_t { kHeight = 0, kWidth = 1 };
constexpr int32_t kConstants = 2;

int32_t compute_constants(const double *spheroid, const double *, double *values)
{
  values[kHeight] = kSqrt2 * spheroid[0];
  values[kWidth] = kSqrt2 * spheroid[0] / kHalfPi;
  return kConstants;
}

struct Setting {
  double lambda0;
  double height;
  double width;
};

Setting setting(const double *spheroid, const double *parameters, const double *dvals)
{
  double local[kConstants];
  const double *c = record_or_inline(dvals, local, spheroid, parameters, compute_constants);
  return {parameters[kCentralMeridian], c[kHeight], c[kWidth]};
}

double angle_equation(double theta, double *k)
{
  return 2.0 * theta + std::sin(2.0 * theta) - k[0];
}

void forward(const Setting &s, double *point)
{
  double k = kPi * std::sin(std::fabs(point[1]));
  const double theta = std::copysign(kp_zeroin(&k, angle_equation), point[1]);
  point[0] = s.width * longitude_offset(point[0], s.lambda0) * std::cos(theta);
  point[1] = s.height * std::sin(theta);
}

bool inverse(const Setting &s, double *point)
{
  const double theta = std::asin(clamp_unit(point[1] / s.height));
  const double phi = std::asin(clamp_unit((2.0 * theta + std::sin(2.0 * theta)) / kPi));
  const double offset = near_equal(std::fabs(theta), kHalfPi)
                            ? 0.0
                            : kHalfPi * point[0] / (s.height * std::cos(theta));
  point[0] = longitude_from(s.lambda0, offset);
  point[1] = phi;
  return image_on_globe(point);
}

} // namespace

KP_CONVERSION_PAIR(kp_mollweide, setting, forward, inverse)

extern "C" int32_t kp_mollweide_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                      const double *parameters)
{
  double values[kConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
