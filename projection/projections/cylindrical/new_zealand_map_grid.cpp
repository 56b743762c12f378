// New Zealand Map Grid: a conformal projection whose complex polynomials,
// of the Mercator coordinates about the origin (Central_Meridian,
// Latitude_Of_Origin), have the published fixed coefficients. a scales the
// grid; the coefficients belong to its own spheroid, so e2 is not read. The
// inverse refines the polynomial's first approximation by exactly two Newton
// steps. No constants record.
#include "kp_complex.h"
#include "kp_projections.h"

#include "geodesy/complex_arithmetic.h"
#include "projections/projection_rules.h"

using namespace kp::projections;
using namespace kp::complex_arithmetic;

namespace
{

// Latitude differences are carried in units of 10^5 seconds of arc.
constexpr double kRadiansToUnits = 2.0626480624709638;
constexpr double kUnitsToRadians = 0.48481368110953593;

// The published tables: the latitude series of the forward (A) and inverse
// (D) projection, the forward polynomial (B) and the inverse's first
// approximation (C).
constexpr double kA[] = {0.6399175073, -0.1358797613, 0.063294409, -0.02526853, 0.0117879,
                         -0.0055161,   0.0026906,     -0.001333,   0.00067,     -0.00034};
constexpr KP_DCOMPLEX kB[] = {{0.7557853228, 0.0},         {0.249204646, 0.003371507},
                              {-0.001541739, 0.041058560}, {-0.10162907, 0.01727609},
                              {-0.26623489, -0.36249218},  {-0.6870983, -1.1651967}};
constexpr KP_DCOMPLEX kC[] = {{1.3231270439, 0.0},         {-0.577245789, -0.007809598},
                              {0.508307513, -0.112208952}, {-0.15094762, 0.18200602},
                              {1.01418179, 1.64497696},    {1.9660549, 2.5127645}};
constexpr double kD[] = {1.5627014243, 0.5185406398, -0.03333098, -0.1052906, -0.0368594,
                         0.007317,     0.01220,      0.00394,     -0.0013};
constexpr int kTerms = 6;

// Sum of coefficients[i] v^(i+1), each power taken separately.
template <size_t count> double real_series(const double (&coefficients)[count], double v)
{
  double sum = 0.0;
  double power = 1.0;
  for (const double c : coefficients) {
    power *= v;
    sum += c * power;
  }
  return sum;
}

// Sum of coefficients[k] z^(k+1), the powers by repeated multiplication.
KP_DCOMPLEX complex_series(const KP_DCOMPLEX (&coefficients)[kTerms], KP_DCOMPLEX z)
{
  KP_DCOMPLEX sum{0.0, 0.0};
  KP_DCOMPLEX power{1.0, 0.0};
  for (const KP_DCOMPLEX &c : coefficients) {
    power = power * z;
    sum = sum + c * power;
  }
  return sum;
}

struct Setting {
  double a;
  double lambda0;
  double phi0;
};

void forward(const Setting &s, double *point)
{
  const double l = longitude_offset(point[0], s.lambda0);
  const double dpsi = real_series(kA, (point[1] - s.phi0) * kRadiansToUnits);
  const KP_DCOMPLEX zeta = complex_series(kB, {dpsi, l});
  point[0] = s.a * zeta.im;
  point[1] = s.a * zeta.re;
}

// One Newton step towards the zeta whose forward polynomial gives z:
// (z + sum (k - 1) Bk zeta^k) / (sum k Bk zeta^(k-1)).
KP_DCOMPLEX newton_step(KP_DCOMPLEX z, KP_DCOMPLEX zeta)
{
  KP_DCOMPLEX numerator = z;
  KP_DCOMPLEX denominator{0.0, 0.0};
  KP_DCOMPLEX power{1.0, 0.0}; // zeta^(k-1)
  for (int k = 1; k <= kTerms; ++k) {
    const KP_DCOMPLEX b = kB[k - 1];
    denominator = denominator + KP_DCOMPLEX{k * b.re, k * b.im} * power;
    power = power * zeta;
    if (k > 1)
      numerator = numerator + KP_DCOMPLEX{(k - 1) * b.re, (k - 1) * b.im} * power;
  }
  return numerator / denominator;
}

void inverse(const Setting &s, double *point)
{
  const KP_DCOMPLEX z{point[1] / s.a, point[0] / s.a};
  KP_DCOMPLEX zeta = complex_series(kC, z);
  zeta = newton_step(z, zeta);
  zeta = newton_step(z, zeta);
  point[0] = longitude_from(s.lambda0, zeta.im);
  point[1] = s.phi0 + real_series(kD, zeta.re) * kUnitsToRadians;
}

template <void (*conversion)(const Setting &, double *)>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points)
{
  if (n < 1)
    return 0;
  const Setting s{spheroid[0], parameters[kCentralMeridian], parameters[kLatitudeOfOrigin]};
  return convert_each<conversion>(s, n, points);
}

} // namespace

extern "C" int32_t kp_new_zealand_map_grid_fwd(const double *spheroid, const double *parameters,
                                               int32_t n, double *points, const int32_t *,
                                               const double *)
{
  return convert<forward>(spheroid, parameters, n, points);
}

extern "C" int32_t kp_new_zealand_map_grid_inv(const double *spheroid, const double *parameters,
                                               int32_t n, double *points, const int32_t *,
                                               const double *)
{
  return convert<inverse>(spheroid, parameters, n, points);
}
