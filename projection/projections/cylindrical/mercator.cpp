// Mercator: normal aspect, true scale along Standard_Parallel_1; the
// ellipsoidal form through the conformal latitude, the spherical form on the
// sphere.
#include "kp_projections.h"

#include "projections/projection_rules.h"

using namespace kp::projections;

namespace
{

// Constants: {k0, a k0}, k0 the scale on the equator.
enum : int32_t { kEquatorScale = 0, kRadius = 1 };
constexpr int32_t kConstants = 2;

int32_t compute_constants(const double *spheroid, const double *parameters, double *values)
{
  const double e2 = spheroid[1];
  const double phi1 = parameters[kStandardParallel1];
  const double k0 = is_sphere(e2) ? std::cos(phi1) : std::cos(phi1) / kp_w(e2, phi1);
  values[kEquatorScale] = k0;
  values[kRadius] = spheroid[0] * k0;
  return kConstants;
}

struct Setting {
  double e2;
  double lambda0;
  double radius; // a k0
};

template <bool sphere> void forward(const Setting &s, double *point)
{
  const double phi = off_pole(point[1]);
  const double chi = sphere ? phi : kp_phi_to_chi(s.e2, phi);
  point[0] = s.radius * longitude_offset(point[0], s.lambda0);
  point[1] = s.radius * std::log(std::tan(chi / 2.0 + kQuarterPi));
}

template <bool sphere> void inverse(const Setting &s, double *point)
{
  const double chi = kHalfPi - 2.0 * std::atan(std::exp(-point[1] / s.radius));
  point[1] = sphere ? chi : kp_chi_to_phi(s.e2, chi);
  point[0] = longitude_from(s.lambda0, point[0] / s.radius);
}

using PointConversion = void (*)(const Setting &, double *);

template <PointConversion on_sphere, PointConversion on_ellipsoid>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points,
                const double *dvals)
{
  if (n < 1)
    return 0;
  double local[kConstants];
  const double *c = record_or_inline(dvals, local, spheroid, parameters, compute_constants);
  const Setting s{spheroid[1], parameters[kCentralMeridian], c[kRadius]};
  return convert_by_form<on_sphere, on_ellipsoid>(s.e2, s, n, points);
}

} // namespace

extern "C" int32_t kp_mercator_fwd(const double *spheroid, const double *parameters, int32_t n,
                                   double *points, const int32_t *, const double *dvals)
{
  return convert<forward<true>, forward<false>>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_mercator_inv(const double *spheroid, const double *parameters, int32_t n,
                                   double *points, const int32_t *, const double *dvals)
{
  return convert<inverse<true>, inverse<false>>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_mercator_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                     const double *parameters)
{
  double values[kConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
