// The quartic pseudocylindricals on the sphere of radius a: Quartic Authalic
// and the Flat Polar Quartic, whose auxiliary angle comes from Newton's
// method.
#include "kp_projections.h"

#include "projections/conversion_pair.h"

using namespace kp::projections;

namespace
{

struct Setting {
  double lambda0;
  double d0; // Quartic Authalic: the radius a
  double d1;
};

bool finish_inverse(const Setting &s, double phi, double offset, double *point)
{
  point[0] = longitude_from(s.lambda0, offset);
  point[1] = phi;
  return image_on_globe(point);
}

Setting quartic_authalic(const double *spheroid, const double *parameters, const double *)
{
  return {parameters[kCentralMeridian], spheroid[0], 0.0};
}

void quartic_authalic_forward(const Setting &s, double *point)
{
  const double phi = point[1];
  point[0] = s.d0 * longitude_offset(point[0], s.lambda0) * std::cos(phi) / std::cos(phi / 2.0);
  point[1] = 2.0 * s.d0 * std::sin(phi / 2.0);
}

bool quartic_authalic_inverse(const Setting &s, double *point)
{
  const double phi = 2.0 * std::asin(clamp_unit(point[1] / (2.0 * s.d0)));
  const double offset = near_equal(std::fabs(phi), kHalfPi)
                            ? 0.0
                            : (point[0] / s.d0) * std::cos(phi / 2.0) / std::cos(phi);
  return finish_inverse(s, phi, offset, point);
}

// Flat Polar Quartic constants: a / sqrt(6 + 3 sqrt 2), a 2 sqrt 3 / sqrt(2 + sqrt 2).
enum : int32_t { kWidth = 0, kHeight = 1 };
constexpr int32_t kFlatPolarConstants = 2;
constexpr double kOnePlusHalfSqrt2 = 1.7071067811865475;
// Newton's method settles in a few steps; NaN never does.
constexpr int32_t kFlatPolarSteps = 50;

int32_t flat_polar_constants(const double *spheroid, const double *, double *values)
{
  values[kWidth] = spheroid[0] / 3.2004125807650623;
  values[kHeight] = spheroid[0] * 1.874758284622695;
  return kFlatPolarConstants;
}

Setting flat_polar(const double *spheroid, const double *parameters, const double *dvals)
{
  double local[kFlatPolarConstants];
  const double *c = record_or_inline(dvals, local, spheroid, parameters, flat_polar_constants);
  return {parameters[kCentralMeridian], c[kWidth], c[kHeight]};
}

bool flat_polar_forward(const Setting &s, double *point)
{
  const double phi = point[1];
  const double k = kOnePlusHalfSqrt2 * std::sin(phi);
  double theta = phi;
  for (int32_t step = 0;; ++step) {
    if (step == kFlatPolarSteps) {
      set_no_image(point);
      return false;
    }
    const double delta = (std::sin(theta / 2.0) + std::sin(theta) - k) /
                         (std::cos(theta / 2.0) / 2.0 + std::cos(theta));
    if (std::fabs(delta) <= 1e-13)
      break;
    theta -= delta;
  }
  point[0] = s.d0 * longitude_offset(point[0], s.lambda0) *
             (1.0 + 2.0 * std::cos(theta) / std::cos(theta / 2.0));
  point[1] = s.d1 * std::sin(theta / 2.0);
  return true;
}

bool flat_polar_inverse(const Setting &s, double *point)
{
  const double ratio = onto_outline(point[1] / s.d1);
  const double half = std::asin(ratio);
  const double theta = 2.0 * half;
  const double phi = std::asin(onto_outline((std::sin(theta) + ratio) / kOnePlusHalfSqrt2));
  return finish_inverse(s, phi, point[0] / (s.d0 * (1.0 + 2.0 * std::cos(theta) / std::cos(half))),
                        point);
}

} // namespace

KP_CONVERSION_PAIR(kp_quartic_authalic, quartic_authalic, quartic_authalic_forward,
                   quartic_authalic_inverse)
KP_CONVERSION_PAIR(kp_flat_polar_quartic, flat_polar, flat_polar_forward, flat_polar_inverse)

extern "C" int32_t kp_flat_polar_quartic_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                               const double *parameters)
{
  double values[kFlatPolarConstants];
  return store_constants(constants, values, flat_polar_constants(spheroid, parameters, values));
}
