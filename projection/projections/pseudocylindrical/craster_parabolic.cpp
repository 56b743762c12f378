// Craster Parabolic on the sphere of radius a.
#include "kp_projections.h"

#include "projections/conversion_pair.h"

using namespace kp::projections;

namespace
{

// Constants: a sqrt(3 / pi), a sqrt(3 pi).
enum : int32_t { kWidth = 0, kHeight = 1 };
constexpr int32_t kConstants = 2;

int32_t compute_constants(const double *spheroid, const double *, double *values)
{
  values[kWidth] = spheroid[0] * 0.9772050238058398;
  values[kHeight] = spheroid[0] * 3.0699801238394655;
  return kConstants;
}

struct Setting {
  double lambda0;
  double width;
  double height;
};

Setting setting(const double *spheroid, const double *parameters, const double *dvals)
{
  double local[kConstants];
  const double *c = record_or_inline(dvals, local, spheroid, parameters, compute_constants);
  return {parameters[kCentralMeridian], c[kWidth], c[kHeight]};
}

void forward(const Setting &s, double *point)
{
  const double phi = point[1];
  point[0] =
      s.width * longitude_offset(point[0], s.lambda0) * (2.0 * std::cos(2.0 * phi / 3.0) - 1.0);
  point[1] = s.height * std::sin(phi / 3.0);
}

// Beyond the outline the arc sine has no value: no image.
bool inverse(const Setting &s, double *point)
{
  const double phi = 3.0 * std::asin(onto_outline(point[1] / s.height));
  point[0] =
      longitude_from(s.lambda0, point[0] / (s.width * (2.0 * std::cos(2.0 * phi / 3.0) - 1.0)));
  point[1] = phi;
  return image_on_globe(point);
}

} // namespace

KP_CONVERSION_PAIR(kp_craster_parabolic, setting, forward, inverse)

extern "C" int32_t kp_craster_parabolic_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                              const double *parameters)
{
  double values[kConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
