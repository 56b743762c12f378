// Transverse Mercator (Gauss_Kruger, Transverse_Mercator): Redfearn's series
// on the ellipsoid, to the eighth power of the longitude difference for the
// northing and the seventh for the easting; the exact spherical form on the
// sphere.
#include "kp_projections.h"

#include "projections/projection_rules.h"

using namespace kp::projections;

namespace
{

// Constants: ellipsoid {e'2, M0, Q}, sphere {a k0, a k0 / 2}.
enum : int32_t { kSecondEccentricity = 0, kOriginArc = 1, kQuarterMeridian = 2 };
enum : int32_t { kRadius = 0, kHalfRadius = 1 };
constexpr int32_t kMostConstants = 3;
// 1 - 2^-48: the sine of the longitude offset on the equator 90 degrees from
// the central meridian, where the easting would be infinite.
constexpr double kLargestB = 0.9999999999999964;

int32_t compute_constants(const double *spheroid, const double *parameters, double *values)
{
  const double a = spheroid[0];
  const double e2 = spheroid[1];
  if (is_sphere(e2)) {
    values[kRadius] = a * parameters[kScaleFactor];
    values[kHalfRadius] = a * parameters[kScaleFactor] / 2.0;
    return 2;
  }
  values[kSecondEccentricity] = e2 / (1.0 - e2);
  values[kOriginArc] = kp_q(a, e2, parameters[kLatitudeOfOrigin]);
  values[kQuarterMeridian] = kp_q90(a, e2);
  return 3;
}

struct Setting {
  double a;
  double e2;
  double k0;
  double lambda0;
  double phi0;
  const double *c;
};

// Powers of T = tan^2(phi) and H = e'2 cos^2(phi), the variables of the
// series' coefficients.
struct Powers {
  double t, t2, t3, h, h2, h3, h4;
  Powers(double tangent, double cosine, double second_eccentricity)
      : t(tangent * tangent), t2(t * t), t3(t2 * t), h(second_eccentricity * cosine * cosine),
        h2(h * h), h3(h2 * h), h4(h3 * h)
  {
  }
};

void forward_ellipsoid(const Setting &s, double *point)
{
  const double phi = off_pole(point[1]);
  const double l = longitude_offset(point[0], s.lambda0);
  const double l2 = l * l;
  const double sn = std::sin(phi);
  const double cs = std::cos(phi);
  const auto [t, t2, t3, h, h2, h3, h4] = Powers(std::tan(phi), cs, s.c[kSecondEccentricity]);
  const double nu = kp_n(s.a, s.e2, phi);
  const double m = kp_q(s.a, s.e2, phi);
  const double c2 = cs * cs;
  const double c3 = c2 * cs;
  const double c5 = c3 * c2;
  const double c7 = c5 * c2;

  const double x3 = 1.0 - t + h;
  const double x5 = 5.0 - 18.0 * t + t2 + 14.0 * h - 58.0 * t * h + 13.0 * h2 + 4.0 * h3 -
                    64.0 * t * h2 - 24.0 * t * h3;
  const double x7 = 61.0 - 479.0 * t + 179.0 * t2 - t3;
  const double y4 = 5.0 - t + 9.0 * h + 4.0 * h2;
  const double y6 = 61.0 - 58.0 * t + t2 + 270.0 * h - 330.0 * t * h + 445.0 * h2 + 324.0 * h3 +
                    88.0 * h4 - 680.0 * t * h2 - 600.0 * t * h3 - 192.0 * t * h4;
  const double y8 = 1385.0 - 3111.0 * t + 543.0 * t2 - t3;

  const double x_sum =
      l * (cs + l2 * (x3 * c3 / 6.0 + l2 * (x5 * c5 / 120.0 + l2 * (x7 * c7 / 5040.0))));
  const double y_sum =
      l2 * (sn * cs / 2.0 + l2 * (y4 * sn * c3 / 24.0 +
                                  l2 * (y6 * sn * c5 / 720.0 + l2 * (y8 * sn * c7 / 40320.0))));
  point[0] = s.k0 * nu * x_sum;
  point[1] = s.k0 * (m - s.c[kOriginArc]) + s.k0 * nu * y_sum;
}

void forward_sphere(const Setting &s, double *point)
{
  const double phi = off_pole(point[1]);
  const double l = longitude_offset(point[0], s.lambda0);
  double b = std::cos(phi) * std::sin(l);
  if (near_equal(std::fabs(b), 1.0))
    b = std::copysign(kLargestB, b);
  point[0] = s.c[kHalfRadius] * std::log((1.0 + b) / (1.0 - b));
  point[1] = s.c[kRadius] * (std::atan2(std::tan(phi), std::cos(l)) - s.phi0);
}

void inverse_ellipsoid(const Setting &s, double *point)
{
  const double x = point[0];
  const double mu = (point[1] / s.k0 + s.c[kOriginArc]) * kHalfPi / s.c[kQuarterMeridian];
  const double phi1 = kp_mu_to_phi(s.e2, mu);
  const double rho1 = kp_m(s.a, s.e2, phi1);
  const double nu1 = kp_n(s.a, s.e2, phi1);
  const double cs = std::cos(phi1);
  const double tn = std::tan(phi1);
  const auto [t, t2, t3, h, h2, h3, h4] = Powers(tn, cs, s.c[kSecondEccentricity]);

  // d = x / (k0 N1): every term is a power of d.
  const double d = x / (s.k0 * nu1);
  const double d2 = d * d;
  const double p4 = 5.0 + 3.0 * t + h - 4.0 * h2 - 9.0 * t * h;
  const double p6 = 61.0 + 90.0 * t + 45.0 * t2 + 46.0 * h - 3.0 * h2 + 100.0 * h3 + 88.0 * h4 -
                    252.0 * t * h - 66.0 * t * h2 + 84.0 * t * h3 - 192.0 * t * h4 - 90.0 * t2 * h +
                    225.0 * t2 * h2;
  const double p8 = 1385.0 + 3633.0 * t + 4095.0 * t2 + 1575.0 * t3;
  const double l3 = 1.0 + 2.0 * t + h;
  const double l5 = 5.0 + 28.0 * t + 24.0 * t2 + 6.0 * h - 3.0 * h2 - 4.0 * h3 + 8.0 * t * h +
                    4.0 * t * h2 + 24.0 * t * h3;
  const double l7 = 61.0 + 662.0 * t + 1320.0 * t2 + 720.0 * t3;

  const double phi = phi1 - (tn * nu1 / rho1) * d2 *
                                (0.5 - d2 * (p4 / 24.0 - d2 * (p6 / 720.0 - d2 * (p8 / 40320.0))));
  const double offset = d * (1.0 - d2 * (l3 / 6.0 - d2 * (l5 / 120.0 - d2 * (l7 / 5040.0)))) / cs;
  point[0] = longitude_from(s.lambda0, offset);
  point[1] = phi;
}

void inverse_sphere(const Setting &s, double *point)
{
  const double d = point[1] / s.c[kRadius] + s.phi0;
  const double ep = std::exp(point[0] / s.c[kRadius]);
  const double em = std::exp(-point[0] / s.c[kRadius]);
  double v = 2.0 * std::sin(d) / (ep + em);
  if (v > 1.0)
    v = 1.0;
  else if (v < -1.0)
    v = -1.0;
  point[0] = longitude_from(s.lambda0, std::atan2(ep - em, 2.0 * std::cos(d)));
  point[1] = std::asin(v);
}

using PointConversion = void (*)(const Setting &, double *);

template <PointConversion on_sphere, PointConversion on_ellipsoid>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points,
                const double *dvals)
{
  if (n < 1)
    return 0;
  double local[kMostConstants];
  const Setting s{spheroid[0],
                  spheroid[1],
                  parameters[kScaleFactor],
                  parameters[kCentralMeridian],
                  parameters[kLatitudeOfOrigin],
                  record_or_inline(dvals, local, spheroid, parameters, compute_constants)};
  return convert_by_form<on_sphere, on_ellipsoid>(s.e2, s, n, points);
}

} // namespace

extern "C" int32_t kp_gauss_kruger_fwd(const double *spheroid, const double *parameters, int32_t n,
                                       double *points, const int32_t *, const double *dvals)
{
  return convert<forward_sphere, forward_ellipsoid>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_gauss_kruger_inv(const double *spheroid, const double *parameters, int32_t n,
                                       double *points, const int32_t *, const double *dvals)
{
  return convert<inverse_sphere, inverse_ellipsoid>(spheroid, parameters, n, points, dvals);
}

extern "C" int32_t kp_gauss_kruger_const(KP_PCSCONSTANTS constants, const double *spheroid,
                                         const double *parameters)
{
  double values[kMostConstants];
  return store_constants(constants, values, compute_constants(spheroid, parameters, values));
}
