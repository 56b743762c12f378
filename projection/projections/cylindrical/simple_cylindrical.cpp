// Cylindrical projections of the sphere whose radius is the semi-major axis,
// whatever the flattening: Miller, Plate Carree, Equidistant Cylindrical and
// Gall Stereographic (also bound to the name Gall).
#include "kp_projections.h"

#include "projections/projection_rules.h"

using namespace kp::projections;

namespace
{

constexpr double kFiveEighthsPi = 1.9634954084936207;

struct Setting {
  double a;
  double lambda0;
  double width;  // metres per radian of longitude
  double height; // Gall: metres per unit of tan(phi / 2)
};

void miller_forward(const Setting &s, double *point)
{
  point[0] = s.a * longitude_offset(point[0], s.lambda0);
  point[1] = s.a * std::log(std::tan(kQuarterPi + 0.4 * point[1])) / 0.8;
}

void miller_inverse(const Setting &s, double *point)
{
  point[1] = std::atan(std::exp(0.8 * point[1] / s.a)) / 0.4 - kFiveEighthsPi;
  point[0] = longitude_from(s.lambda0, point[0] / s.a);
}

// Plate Carree and Equidistant Cylindrical: x = width * dlambda, y = a phi.
void equidistant_forward(const Setting &s, double *point)
{
  point[0] = s.width * longitude_offset(point[0], s.lambda0);
  point[1] = s.a * point[1];
}

void equidistant_inverse(const Setting &s, double *point)
{
  point[1] = point[1] / s.a;
  point[0] = longitude_from(s.lambda0, point[0] / s.width);
}

void gall_forward(const Setting &s, double *point)
{
  point[0] = s.width * longitude_offset(point[0], s.lambda0);
  point[1] = s.height * std::tan(point[1] / 2.0);
}

void gall_inverse(const Setting &s, double *point)
{
  point[1] = 2.0 * std::atan2(point[1], s.height);
  point[0] = longitude_from(s.lambda0, point[0] / s.width);
}

// Gall constants: {a / sqrt 2, a + a / sqrt 2}.
enum : int32_t { kGallWidth = 0, kGallHeight = 1 };
constexpr int32_t kGallConstants = 2;

int32_t gall_constants(const double *spheroid, const double *, double *values)
{
  const double a = spheroid[0];
  values[kGallWidth] = a / 1.4142135623730951;
  values[kGallHeight] = a + a / 1.4142135623730951;
  return kGallConstants;
}

Setting plain(const double *spheroid, const double *parameters, double width)
{
  return {spheroid[0], parameters[kCentralMeridian], width, 0.0};
}

Setting gall(const double *spheroid, const double *parameters, const double *dvals)
{
  double local[kGallConstants];
  const double *c = record_or_inline(dvals, local, spheroid, parameters, gall_constants);
  return {spheroid[0], parameters[kCentralMeridian], c[kGallWidth], c[kGallHeight]};
}

double equidistant_width(const double *spheroid, const double *parameters)
{
  return spheroid[0] * std::cos(parameters[kStandardParallel1]);
}

} // namespace

extern "C" int32_t kp_miller_cylindrical_fwd(const double *spheroid, const double *parameters,
                                             int32_t n, double *points, const int32_t *,
                                             const double *)
{
  return n < 1 ? 0
               : convert_each<miller_forward>(plain(spheroid, parameters, spheroid[0]), n, points);
}

extern "C" int32_t kp_miller_cylindrical_inv(const double *spheroid, const double *parameters,
                                             int32_t n, double *points, const int32_t *,
                                             const double *)
{
  return n < 1 ? 0
               : convert_each<miller_inverse>(plain(spheroid, parameters, spheroid[0]), n, points);
}

extern "C" int32_t kp_plate_carree_fwd(const double *spheroid, const double *parameters, int32_t n,
                                       double *points, const int32_t *, const double *)
{
  return n < 1 ? 0
               : convert_each<equidistant_forward>(plain(spheroid, parameters, spheroid[0]), n,
                                                   points);
}

extern "C" int32_t kp_plate_carree_inv(const double *spheroid, const double *parameters, int32_t n,
                                       double *points, const int32_t *, const double *)
{
  return n < 1 ? 0
               : convert_each<equidistant_inverse>(plain(spheroid, parameters, spheroid[0]), n,
                                                   points);
}

extern "C" int32_t kp_equidistant_cylindrical_fwd(const double *spheroid, const double *parameters,
                                                  int32_t n, double *points, const int32_t *,
                                                  const double *)
{
  return n < 1
             ? 0
             : convert_each<equidistant_forward>(
                   plain(spheroid, parameters, equidistant_width(spheroid, parameters)), n, points);
}

extern "C" int32_t kp_equidistant_cylindrical_inv(const double *spheroid, const double *parameters,
                                                  int32_t n, double *points, const int32_t *,
                                                  const double *)
{
  return n < 1
             ? 0
             : convert_each<equidistant_inverse>(
                   plain(spheroid, parameters, equidistant_width(spheroid, parameters)), n, points);
}

extern "C" int32_t kp_gall_stereographic_fwd(const double *spheroid, const double *parameters,
                                             int32_t n, double *points, const int32_t *,
                                             const double *dvals)
{
  return n < 1 ? 0 : convert_each<gall_forward>(gall(spheroid, parameters, dvals), n, points);
}

extern "C" int32_t kp_gall_stereographic_inv(const double *spheroid, const double *parameters,
                                             int32_t n, double *points, const int32_t *,
                                             const double *dvals)
{
  return n < 1 ? 0 : convert_each<gall_inverse>(gall(spheroid, parameters, dvals), n, points);
}

extern "C" int32_t kp_gall_stereographic_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                               const double *parameters)
{
  double values[kGallConstants];
  return store_constants(constants, values, gall_constants(spheroid, parameters, values));
}
