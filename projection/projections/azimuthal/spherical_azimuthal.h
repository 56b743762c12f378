// The spherical azimuthal frame about a centre of latitude phi1 shared by the
// perspective and azimuthal equidistant projections: a point's direction from
// the centre and the cosine of its angular distance, and the point at a given
// distance in the direction of a plane point.
#ifndef KP_PROJECTIONS_AZIMUTHAL_SPHERICAL_AZIMUTHAL_H
#define KP_PROJECTIONS_AZIMUTHAL_SPHERICAL_AZIMUTHAL_H

#include "projections/projection_rules.h"

namespace kp::projections
{

struct AzimuthalCentre {
  double lambda0;
  double phi1;
  double sin1;
  double cos1;
};

// The point's orthographic image on the unit sphere (east, north) and the
// cosine of its angular distance c from the centre.
struct AzimuthalView {
  double east, north, cos_c;
};

inline AzimuthalView azimuthal_view(const AzimuthalCentre &centre, const double *point)
{
  const double l = longitude_offset(point[0], centre.lambda0);
  const double cos_phi = std::cos(point[1]);
  const double sin_phi = std::sin(point[1]);
  const double cos_l = std::cos(l);
  return {cos_phi * std::sin(l), centre.cos1 * sin_phi - centre.sin1 * cos_phi * cos_l,
          centre.sin1 * sin_phi + centre.cos1 * cos_phi * cos_l};
}

// A plane point within 2^-48 of the origin is the centre; a NaN one is not.
inline bool at_azimuthal_origin(const AzimuthalCentre &centre, double rho, double *point)
{
  if (!(std::fabs(rho) <= kTolerance))
    return false;
  point[0] = kp_delta(centre.lambda0);
  point[1] = centre.phi1;
  return true;
}

// The point at angular distance c (its sine and cosine) from the centre in
// the direction of the plane point (x, y) at distance rho from the origin.
inline void set_at_distance(const AzimuthalCentre &centre, double x, double y, double rho,
                            double sin_c, double cos_c, double *point)
{
  const double phi = std::asin(cos_c * centre.sin1 + y * sin_c * centre.cos1 / rho);
  const double l = std::atan2(x * sin_c, rho * centre.cos1 * cos_c - y * centre.sin1 * sin_c);
  point[0] = longitude_from(centre.lambda0, l);
  point[1] = phi;
}

} // namespace kp::projections

#endif
