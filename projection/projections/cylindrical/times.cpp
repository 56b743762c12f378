// Times: the northing of Gall Stereographic, scaled, with an easting that
// narrows toward the poles; on a sphere of radius a, or of the mean of both
// semi-axes on an ellipsoid.
#include "kp_projections.h"

#include "projections/projection_rules.h"

using namespace kp::projections;

namespace
{

// Constants: {R, 2.33246 R / pi, 1.086778 R / pi, (1 + 1 / sqrt 2) R}.
enum : int32_t { kRadius = 0, kEquatorWidth = 1, kNarrowing = 2, kHeight = 3 };
constexpr int32_t kConstants = 4;

int32_t compute_constants(const double *spheroid, const double *, double *values)
{
  const double a = spheroid[0];
  const double r = is_sphere(spheroid[1]) ? a : (a + a * std::sqrt(1.0 - spheroid[1])) / 2.0;
  values[kRadius] = r;
  values[kEquatorWidth] = 2.33246 * r / kPi;
  values[kNarrowing] = 1.086778 * r / kPi;
  values[kHeight] = 1.7071067811865475 * r;
  return kConstants;
}

struct Setting {
  double lambda0;
  const double *c;
};

// Metres per radian of longitude at t = tan(phi / 2).
double width(const Setting &s, double t)
{
  const double sn = std::sin(t * kQuarterPi);
  return s.c[kEquatorWidth] - s.c[kNarrowing] * sn * sn;
}

void forward(const Setting &s, double *point)
{
  const double t = std::tan(point[1] / 2.0);
  point[0] = width(s, t) * longitude_offset(point[0], s.lambda0);
  point[1] = s.c[kHeight] * t;
}

// A value beyond +-limit has no image unless it equals the limit by
// near-equality, when it becomes the limit.
bool within(double &value, double limit)
{
  if (std::fabs(value) <= limit)
    return true;
  if (!near_equal(std::fabs(value), limit))
    return false;
  value = std::copysign(limit, value);
  return true;
}

bool inverse(const Setting &s, double *point)
{
  double t = point[1] / s.c[kHeight];
  if (!within(t, 1.0)) {
    set_no_image(point);
    return false;
  }
  double offset = point[0] / width(s, t);
  if (!within(offset, kPi)) {
    set_no_image(point);
    return false;
  }
  point[0] = longitude_from(s.lambda0, offset);
  point[1] = 2.0 * std::atan(t);
  return true;
}

template <auto point_conversion>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points,
                const double *dvals)
{
  if (n < 1)
    return 0;
  double local[kConstants];
  const Setting s{parameters[kCentralMeridian],
                  record_or_inline(dvals, local, spheroid, parameters, compute_constants)};
  return convert_each<point_conversion>(s, n, points);
}

} // namespace

extern "C" int32_t kp_times_fwd(const double *spheroid, const double *parameters, int32_t n,
                                double *points, const int32_t *, const double *dvals)
{
  return convert<forward>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_times_inv(const double *spheroid, const double *parameters, int32_t n,
                                double *points, const int32_t *, const double *dvals)
{
  return convert<inverse>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_times_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                  const double *parameters)
{
  double values[kConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
