// Coefficients of the geodesic integrals as power series in eps and n.
#include "geodesy/geodesic_series.h"

namespace kp
{

namespace
{

// a[0] + a[1] x + ... + a[count - 1] x^(count - 1) by Horner's rule.
double polynomial(const double *a, int count, double x)
{
  double sum = 0.0;
  for (int i = count - 1; i >= 0; --i)
    sum = sum * x + a[i];
  return sum;
}

} // namespace

double sine_series_sum(const SineSeries &series, double sin_sigma, double cos_sigma)
{
  // sin(2 sigma) and 2 cos(2 sigma).
  const double sin2 = 2.0 * sin_sigma * cos_sigma;
  const double twice_cos2 = 2.0 * (cos_sigma - sin_sigma) * (cos_sigma + sin_sigma);
  double next = 0.0, after = 0.0;
  for (int l = kGeodesicOrder; l >= 1; --l) {
    const double current = series.c[l] + twice_cos2 * next - after;
    after = next;
    next = current;
  }
  return sin2 * next;
}

double series_a1_minus_1(double eps)
{
  const double e2 = eps * eps;
  const double t = e2 * (e2 * (e2 + 4.0) + 64.0) / 256.0;
  return (t + eps) / (1.0 - eps);
}

SineSeries series_c1(double eps)
{
  const double e2 = eps * eps;
  SineSeries s{};
  double d = eps;
  s.c[1] = d * (e2 * (6.0 - e2) - 16.0) / 32.0;
  d *= eps;
  s.c[2] = d * (e2 * (64.0 - 9.0 * e2) - 128.0) / 2048.0;
  d *= eps;
  s.c[3] = d * (9.0 * e2 - 16.0) / 768.0;
  d *= eps;
  s.c[4] = d * (3.0 * e2 - 10.0) / 1024.0;
  d *= eps;
  s.c[5] = -7.0 * d / 1280.0;
  d *= eps;
  s.c[6] = -7.0 * d / 2048.0;
  return s;
}

double series_a2_minus_1(double eps)
{
  const double e2 = eps * eps;
  const double t = e2 * (e2 * (25.0 * e2 + 36.0) + 64.0) / 256.0;
  return t * (1.0 - eps) - eps;
}

SineSeries series_c2(double eps)
{
  const double e2 = eps * eps;
  SineSeries s{};
  double d = eps;
  s.c[1] = d * (e2 * (e2 + 2.0) + 16.0) / 32.0;
  d *= eps;
  s.c[2] = d * (e2 * (35.0 * e2 + 32.0) + 192.0) / 1024.0;
  d *= eps;
  s.c[3] = d * (3.0 * e2 + 16.0) * 5.0 / 768.0;
  d *= eps;
  s.c[4] = d * (28.0 * e2 + 35.0) / 512.0;
  d *= eps;
  s.c[5] = 63.0 * d / 1280.0;
  d *= eps;
  s.c[6] = 77.0 * d / 2048.0;
  return s;
}

LongitudeSeries::LongitudeSeries(double n)
    : a3_{1.0,
          -(1.0 - n) / 2.0,
          -(1.0 + n * (0.5 - 1.5 * n)) / 4.0,
          -(1.0 + n * (3.0 + n)) / 16.0,
          -(3.0 + 2.0 * n) / 64.0,
          -3.0 / 128.0},
      c3_{}
{
  // C3l = sum over j >= l of c3_[l][j] eps^j.
  c3_[1][1] = (1.0 - n) / 4.0;
  c3_[1][2] = (1.0 - n * n) / 8.0;
  c3_[1][3] = (3.0 + n * (3.0 - n)) / 64.0;
  c3_[1][4] = (5.0 + 2.0 * n) / 128.0;
  c3_[1][5] = 3.0 / 128.0;
  c3_[2][2] = (2.0 + n * (n - 3.0)) / 32.0;
  c3_[2][3] = (3.0 - n * (2.0 + 3.0 * n)) / 64.0;
  c3_[2][4] = (3.0 + n) / 128.0;
  c3_[2][5] = 5.0 / 256.0;
  c3_[3][3] = (5.0 + n * (5.0 * n - 9.0)) / 192.0;
  c3_[3][4] = (9.0 - 10.0 * n) / 384.0;
  c3_[3][5] = 7.0 / 512.0;
  c3_[4][4] = (7.0 - 14.0 * n) / 512.0;
  c3_[4][5] = 7.0 / 512.0;
  c3_[5][5] = 21.0 / 2560.0;
}

double LongitudeSeries::a3(double eps) const
{
  return polynomial(a3_, kGeodesicOrder, eps);
}

SineSeries LongitudeSeries::c3(double eps) const
{
  SineSeries s{};
  for (int l = 1; l < kGeodesicOrder; ++l)
    s.c[l] = polynomial(c3_[l], kGeodesicOrder, eps);
  return s;
}

} // namespace kp
