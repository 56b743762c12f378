// Aitoff's coordinates, which Winkel Tripel averages with the equirectangular
// projection.
#ifndef KP_PROJECTIONS_WORLD_AITOFF_TERMS_H
#define KP_PROJECTIONS_WORLD_AITOFF_TERMS_H

#include "projections/projection_rules.h"

namespace kp::projections
{

struct AitoffTerms {
  double x;
  double y;
};

// Aitoff's (x, y) on the sphere of radius r at a longitude offset and a
// latitude: alpha = acos(cos phi cos(dlambda / 2)), F = r alpha / sin alpha
// (r next to the centre).
inline AitoffTerms aitoff_terms(double r, double offset, double phi)
{
  const double alpha = std::acos(std::cos(phi) * std::cos(offset / 2.0));
  const double f = std::fabs(alpha) <= kTolerance ? r : r * alpha / std::sin(alpha);
  return {2.0 * f * std::cos(phi) * std::sin(offset / 2.0), f * std::sin(phi)};
}

} // namespace kp::projections

#endif
