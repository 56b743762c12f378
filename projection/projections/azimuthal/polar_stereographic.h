// The polar aspect of the stereographic projection, shared by Stereographic
// with its origin at a pole and by the two polar rows with a latitude of true
// scale.
#ifndef KP_PROJECTIONS_AZIMUTHAL_POLAR_STEREOGRAPHIC_H
#define KP_PROJECTIONS_AZIMUTHAL_POLAR_STEREOGRAPHIC_H

#include "projections/projection_rules.h"

namespace kp::projections
{

// sqrt((1 + e)^(1 + e) (1 - e)^(1 - e)).
inline double stereographic_conformal_factor(double e)
{
  return std::sqrt(std::pow(1.0 + e, 1.0 + e) * std::pow(1.0 - e, 1.0 - e));
}

struct PolarSetting {
  double e2;
  double lambda0;
  double diameter;        // 2 a k at the pole
  double conformal;       // the conformal factor on the ellipsoid, 1 on the sphere
  double origin_latitude; // the inverse of (0, 0)
};

// Forward about the north (south = false) or south pole, through the
// conformal latitude on the ellipsoid. The opposite pole has no image.
template <bool sphere, bool south>
bool polar_stereographic_forward(const PolarSetting &s, double *point)
{
  const double phi = point[1];
  if (near_equal(phi, south ? kHalfPi : -kHalfPi)) {
    set_no_image(point);
    return false;
  }
  const double chi = sphere ? phi : kp_phi_to_chi(s.e2, phi);
  const double half = south ? kQuarterPi + chi / 2.0 : kQuarterPi - chi / 2.0;
  const double rho = s.diameter * std::tan(half) / s.conformal;
  const double l = longitude_offset(point[0], s.lambda0);
  point[0] = rho * std::sin(l);
  point[1] = south ? rho * std::cos(l) : -rho * std::cos(l);
  return true;
}

template <bool sphere, bool south>
void polar_stereographic_inverse(const PolarSetting &s, double *point)
{
  const double x = point[0];
  const double y = point[1];
  const double rho = std::sqrt(x * x + y * y);
  if (near_equal(rho, 0.0)) {
    point[0] = kp_delta(s.lambda0);
    point[1] = s.origin_latitude;
    return;
  }
  // The colatitude on the (conformal) sphere is 2 atan(rho Ce / P).
  const double chi = kHalfPi - 2.0 * std::atan(rho * s.conformal / s.diameter);
  const double phi = sphere ? chi : kp_chi_to_phi(s.e2, chi);
  point[0] = longitude_from(s.lambda0, south ? std::atan2(x, y) : std::atan2(x, -y));
  point[1] = south ? -phi : phi;
}

} // namespace kp::projections

#endif
