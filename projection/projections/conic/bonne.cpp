// Bonne: an equal-area projection whose parallels are concentric circular
// arcs true to scale, about Central_Meridian and Standard_Parallel_1, which
// maps to the origin. A standard parallel at the equator (within 2^-48) is the
// sinusoidal projection; one at a pole gives the Werner projection. No
// constants record: the terms of the parallel are computed for every point.
#include "kp_projections.h"

#include "projections/projection_rules.h"

using namespace kp::projections;

namespace
{

struct Setting {
  double a;
  double e2;
  double lambda0;
  double phi1;
};

// cos(phi) / w(phi): the radius of the parallel in units of a.
double parallel_radius(double e2, double phi)
{
  return std::cos(phi) / kp_w(e2, phi);
}

bool sinusoidal(const Setting &s)
{
  return std::fabs(s.phi1) <= kTolerance;
}

// The distance, in metres, of the cone's apex from the origin: a m1 / sin
// phi1 on the ellipsoid, a cot phi1 on the sphere.
template <bool sphere> double apex_distance(const Setting &s)
{
  return sphere ? s.a / std::tan(s.phi1) : s.a / (kp_w(s.e2, s.phi1) * std::tan(s.phi1));
}

template <bool sphere> void forward(const Setting &s, double *point)
{
  const double l = longitude_offset(point[0], s.lambda0);
  const double phi = point[1];
  if (sinusoidal(s)) {
    point[0] = sphere ? s.a * l * std::cos(phi) : s.a * parallel_radius(s.e2, phi) * l;
    point[1] = sphere ? s.a * phi : kp_q(s.a, s.e2, phi);
    return;
  }
  const double p = apex_distance<sphere>(s);
  double rho = 0.0;
  double e = 0.0;
  // The arc from the standard parallel is added last: at a polar parallel
  // the apex distance is tiny, and the pole's radius must not round to 0.
  if (sphere) {
    rho = s.a * (1.0 / std::tan(s.phi1) + (s.phi1 - phi));
    e = s.a * l * std::cos(phi) / rho;
  } else {
    rho = p + (kp_q(s.a, s.e2, s.phi1) - kp_q(s.a, s.e2, phi));
    e = s.a * parallel_radius(s.e2, phi) * l / rho;
  }
  point[0] = rho * std::sin(e);
  point[1] = p - rho * std::cos(e);
}

template <bool sphere> void inverse(const Setting &s, double *point)
{
  const double x = point[0];
  const double y = point[1];
  double phi = 0.0;
  double l = 0.0;
  if (sinusoidal(s)) {
    if (sphere) {
      phi = y / s.a;
      l = x / (s.a * std::cos(phi));
    } else {
      phi = kp_mu_to_phi(s.e2, y * kHalfPi / kp_q(s.a, s.e2, kHalfPi));
      l = x * kp_w(s.e2, phi) / (s.a * std::cos(phi));
    }
  } else {
    const double p = apex_distance<sphere>(s);
    const bool south = s.phi1 < 0.0;
    const double rho = std::copysign(std::hypot(x, p - y), south ? -1.0 : 1.0);
    const double theta = south ? std::atan2(-x, -(p - y)) : std::atan2(x, p - y);
    if (sphere) {
      phi = 1.0 / std::tan(s.phi1) + s.phi1 - rho / s.a;
      l = theta * rho / (s.a * std::cos(phi));
    } else {
      const double mu = (p + kp_q(s.a, s.e2, s.phi1) - rho) * kHalfPi / kp_q(s.a, s.e2, kHalfPi);
      phi = kp_mu_to_phi(s.e2, mu);
      l = theta * rho / (s.a * parallel_radius(s.e2, phi));
    }
  }
  if (near_equal(std::fabs(phi), kHalfPi))
    l = 0.0;
  point[0] = longitude_from(s.lambda0, l);
  point[1] = phi;
}

using PointConversion = void (*)(const Setting &, double *);

template <PointConversion on_sphere, PointConversion on_ellipsoid>
int32_t convert(const double *spheroid, const double *parameters, int32_t n, double *points)
{
  if (n < 1)
    return 0;
  const Setting s{spheroid[0], spheroid[1], parameters[kCentralMeridian],
                  parameters[kStandardParallel1]};
  return convert_by_form<on_sphere, on_ellipsoid>(s.e2, s, n, points);
}

} // namespace

extern "C" int32_t kp_bonne_fwd(const double *spheroid, const double *parameters, int32_t n,
                                double *points, const int32_t *, const double *)
{
  return convert<forward<true>, forward<false>>(spheroid, parameters, n, points);
}

extern "C" int32_t kp_bonne_inv(const double *spheroid, const double *parameters, int32_t n,
                                double *points, const int32_t *, const double *)
{
  return convert<inverse<true>, inverse<false>>(spheroid, parameters, n, points);
}
