// Stereographic_North_Pole and Stereographic_South_Pole: the polar
// stereographic projection true to scale along Standard_Parallel_1.
#include "kp_projections.h"

#include "projections/azimuthal/polar_stereographic.h"

using namespace kp::projections;

namespace
{

// Constants: ellipsoid {2 a kp, Ce}; sphere {2 a kp}, kp the scale at the
// pole.
enum : int32_t { kDiameter = 0, kConformalFactor = 1 };
constexpr int32_t kMostConstants = 2;

template <bool south>
int32_t compute_constants(const double *spheroid, const double *parameters, double *values)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  const double phic = parameters[kStandardParallel1];
  if (is_sphere(e2)) {
    const double pole = south ? -kHalfPi : kHalfPi;
    values[kDiameter] = 2.0 * a * (0.5 * (1.0 + std::cos(std::fabs(pole - phic))));
    return 1;
  }
  const double e = std::sqrt(e2);
  const double s = std::sin(phic);
  const double ce = stereographic_conformal_factor(e);
  const double ratio = south ? (1.0 + e * s) / (1.0 - e * s) : (1.0 - e * s) / (1.0 + e * s);
  const double kp =
      0.5 * ce * (south ? 1.0 - s : 1.0 + s) * std::sqrt(std::pow(ratio, e) / (1.0 - e2 * s * s));
  values[kDiameter] = 2.0 * a * kp;
  values[kConformalFactor] = ce;
  return kMostConstants;
}

template <bool south, bool forward>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points,
                const double *dvals)
{
  if (n < 1)
    return 0;
  double local[kMostConstants];
  const double *c = record_or_inline(dvals, local, spheroid, parameters, compute_constants<south>);
  const double e2 = spheroid[1];
  const bool sphere = is_sphere(e2);
  const PolarSetting s{e2, parameters[kCentralMeridian], c[kDiameter],
                       sphere ? 1.0 : c[kConformalFactor], south ? -kHalfPi : kHalfPi};
  if constexpr (forward)
    return sphere ? convert_each<polar_stereographic_forward<true, south>>(s, n, points)
                  : convert_each<polar_stereographic_forward<false, south>>(s, n, points);
  else
    return sphere ? convert_each<polar_stereographic_inverse<true, south>>(s, n, points)
                  : convert_each<polar_stereographic_inverse<false, south>>(s, n, points);
}

template <bool south>
int32_t store_for_pole(KP_PCSCONSTANTS record, const double *spheroid, const double *parameters)
{
  double values[kMostConstants];
  return store_constants(record, values, compute_constants<south>(spheroid, parameters, values));
}

} // namespace

extern "C" int32_t kp_stereographic_np_fwd(const double *spheroid, const double *parameters,
                                           int32_t n, double *points, const int32_t *,
                                           const double *dvals)
{
  return convert<false, true>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_stereographic_np_inv(const double *spheroid, const double *parameters,
                                           int32_t n, double *points, const int32_t *,
                                           const double *dvals)
{
  return convert<false, false>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_stereographic_np_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                             const double *parameters)
{
  return store_for_pole<false>(constants, spheroid, parameters);
}

extern "C" int32_t kp_stereographic_sp_fwd(const double *spheroid, const double *parameters,
                                           int32_t n, double *points, const int32_t *,
                                           const double *dvals)
{
  return convert<true, true>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_stereographic_sp_inv(const double *spheroid, const double *parameters,
                                           int32_t n, double *points, const int32_t *,
                                           const double *dvals)
{
  return convert<true, false>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_stereographic_sp_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                             const double *parameters)
{
  return store_for_pole<true>(constants, spheroid, parameters);
}
