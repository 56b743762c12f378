// Series of the geodesic integrals on the auxiliary sphere, to sixth order in
// the expansion parameter eps = (sqrt(1 + k^2) - 1) / (sqrt(1 + k^2) + 1),
// k^2 = e'^2 cos^2(alpha0), and in the third flattening n. Truncation costs
// about 10 nm on an Earth-sized spheroid.
#ifndef KP_GEODESY_GEODESIC_SERIES_H
#define KP_GEODESY_GEODESIC_SERIES_H

namespace kp
{

constexpr int kGeodesicOrder = 6;

// Coefficients c[1..N] of a sine series sum c[l] sin(2 l sigma); c[0] unused.
struct SineSeries {
  double c[kGeodesicOrder + 1];
};

// sum c[l] sin(2 l sigma) from sin(sigma) and cos(sigma), by Clenshaw's
// recurrence.
double sine_series_sum(const SineSeries &series, double sin_sigma, double cos_sigma);

// Distance integral I1 = A1 (sigma + sum C1l sin 2l sigma): A1 - 1 and C1.
double series_a1_minus_1(double eps);
SineSeries series_c1(double eps);
// I2 = A2 (sigma + sum C2l sin 2l sigma), whose difference from I1 gives the
// reduced length: A2 - 1 and C2.
double series_a2_minus_1(double eps);
SineSeries series_c2(double eps);

// Longitude integral I3 = A3 (sigma + sum C3l sin 2l sigma), whose
// coefficients are polynomials in n fixed per spheroid.
class LongitudeSeries
{
public:
  explicit LongitudeSeries(double n);
  double a3(double eps) const;
  SineSeries c3(double eps) const;

private:
  double a3_[kGeodesicOrder];                 // coefficient of eps^j, j = 0..5
  double c3_[kGeodesicOrder][kGeodesicOrder]; // [l][j]: coefficient of eps^j in C3l
};

} // namespace kp

#endif
