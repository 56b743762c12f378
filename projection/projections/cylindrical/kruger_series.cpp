// Krüger's series of the transverse Mercator: the coefficients in the third
// flattening and the sums of the two directions.
#include "projections/cylindrical/kruger_series.h"

#include "geodesy/conformal_latitude.h"

#include <cmath>

namespace kp::projections
{

namespace
{

enum : int32_t { kEccentricity = 0, kRadius = 1, kAlpha = 2, kBeta = 2 + kKrugerOrder };

// c[0] n + c[1] n^2 + ... + c[5] n^6 with c[k] = 0 below the term's order.
double polynomial(const double (&c)[kKrugerOrder], double n)
{
  double sum = 0.0;
  for (int32_t k = kKrugerOrder - 1; k >= 0; --k)
    sum = (sum + c[k]) * n;
  return sum;
}

// The coefficients of n, n^2, ..., n^6 in alpha_j and beta_j.
constexpr double kAlphaTerms[kKrugerOrder][kKrugerOrder] = {
    {1.0 / 2.0, -2.0 / 3.0, 5.0 / 16.0, 41.0 / 180.0, -127.0 / 288.0, 7891.0 / 37800.0},
    {0.0, 13.0 / 48.0, -3.0 / 5.0, 557.0 / 1440.0, 281.0 / 630.0, -1983433.0 / 1935360.0},
    {0.0, 0.0, 61.0 / 240.0, -103.0 / 140.0, 15061.0 / 26880.0, 167603.0 / 181440.0},
    {0.0, 0.0, 0.0, 49561.0 / 161280.0, -179.0 / 168.0, 6601661.0 / 7257600.0},
    {0.0, 0.0, 0.0, 0.0, 34729.0 / 80640.0, -3418889.0 / 1995840.0},
    {0.0, 0.0, 0.0, 0.0, 0.0, 212378941.0 / 319334400.0},
};
constexpr double kBetaTerms[kKrugerOrder][kKrugerOrder] = {
    {1.0 / 2.0, -2.0 / 3.0, 37.0 / 96.0, -1.0 / 360.0, -81.0 / 512.0, 96199.0 / 604800.0},
    {0.0, 1.0 / 48.0, 1.0 / 15.0, -437.0 / 1440.0, 46.0 / 105.0, -1118711.0 / 3870720.0},
    {0.0, 0.0, 17.0 / 480.0, -37.0 / 840.0, -209.0 / 4480.0, 5569.0 / 90720.0},
    {0.0, 0.0, 0.0, 4397.0 / 161280.0, -11.0 / 504.0, -830251.0 / 7257600.0},
    {0.0, 0.0, 0.0, 0.0, 4583.0 / 161280.0, -108847.0 / 3991680.0},
    {0.0, 0.0, 0.0, 0.0, 0.0, 20648693.0 / 638668800.0},
};

// sum c_j sin(2 j (xi + i eta)) for j = 1 to 6 by Clenshaw's recurrence,
// added to (xi, eta) with the sign `sign`.
void add_series(const double *c, double sign, double &xi, double &eta)
{
  const double sin2 = std::sin(2.0 * xi), cos2 = std::cos(2.0 * xi);
  const double sinh2 = std::sinh(2.0 * eta), cosh2 = std::cosh(2.0 * eta);
  // a = 2 cos(2 zeta), s = sin(2 zeta)
  const double ar = 2.0 * cos2 * cosh2, ai = -2.0 * sin2 * sinh2;
  const double sr = sin2 * cosh2, si = cos2 * sinh2;
  double br = 0.0, bi = 0.0, br2 = 0.0, bi2 = 0.0;
  for (int32_t j = kKrugerOrder - 1; j >= 0; --j) {
    const double nr = c[j] + ar * br - ai * bi - br2;
    const double ni = ar * bi + ai * br - bi2;
    br2 = br;
    bi2 = bi;
    br = nr;
    bi = ni;
  }
  xi += sign * (br * sr - bi * si);
  eta += sign * (br * si + bi * sr);
}

} // namespace

void kruger_terms(double a, double e2, double k0, double *values)
{
  const double root = std::sqrt(1.0 - e2);
  const double n = (1.0 - root) / (1.0 + root);
  const double n2 = n * n;
  values[kEccentricity] = std::sqrt(e2);
  values[kRadius] = k0 * a / (1.0 + n) * (1.0 + n2 * (1.0 / 4.0 + n2 * (1.0 / 64.0 + n2 / 256.0)));
  for (int32_t j = 0; j < kKrugerOrder; ++j) {
    values[kAlpha + j] = polynomial(kAlphaTerms[j], n);
    values[kBeta + j] = polynomial(kBetaTerms[j], n);
  }
}

void kruger_forward(const double *values, double phi, double l, double &x, double &y)
{
  const double taup = kp::conformal_tangent(std::tan(phi), values[kEccentricity]);
  const double cos_l = std::cos(l);
  double xi = std::atan2(taup, cos_l);
  double eta = std::asinh(std::sin(l) / std::hypot(taup, cos_l));
  add_series(values + kAlpha, 1.0, xi, eta);
  x = values[kRadius] * eta;
  y = values[kRadius] * xi;
}

void kruger_inverse(const double *values, double x, double y, double &phi, double &l)
{
  double xi = y / values[kRadius];
  double eta = x / values[kRadius];
  add_series(values + kBeta, -1.0, xi, eta);
  const double e = values[kEccentricity];
  const double sinh_eta = std::sinh(eta);
  const double cos_xi = std::cos(xi);
  const double r = std::hypot(sinh_eta, cos_xi);
  l = std::atan2(sinh_eta, cos_xi);
  phi = r == 0.0 ? std::copysign(1.5707963267948966, xi)
                 : std::atan(kp::geodetic_tangent(std::sin(xi) / r, e * e, e));
}

} // namespace kp::projections
