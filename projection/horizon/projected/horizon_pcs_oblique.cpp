// Projected horizons of the oblique Mercator and two-point equidistant
// projections: their geographic exclusion rings run backwards, as
// inclusion rings in the plane.
#include "horizon/projected/outline_builders.h"
#include "kp_horizons.h"
#include "kp_projections.h"

namespace
{

using namespace kp;

// The outline of a geographic horizon converted by `forward`. A box (a
// central line on the equator) gives the ring of its four corners.
KP_HORIZON *outline_of(KP_HORIZON_FUNC geographic, KP_PROJECTION_FUNC forward,
                       const double *spheroid, double *parameters)
{
  OwnedHorizon horizon(geographic(spheroid, parameters));
  if (horizon == nullptr)
    return nullptr;
  PointList ring(horizon->vertex_count + 5);
  if (horizon->flag == 0) {
    const double *v = horizon->vertices;
    ring.push(v[0], v[1]);
    ring.push(v[0], v[3]);
    ring.push(v[2], v[3]);
    ring.push(v[2], v[1]);
    ring.push(v[0], v[1]);
  } else if (!reversed_outline(*horizon, ring)) {
    return nullptr;
  }
  return converted_ring(forward, spheroid, parameters, ring);
}

KP_HORIZON *oblique_outline(KP_PROJECTION_FUNC forward, const double *spheroid, double *parameters,
                            bool two_point)
{
  return outline_of(two_point ? kp_horizon_hotine_two_point : kp_horizon_hotine_azimuth, forward,
                    spheroid, parameters);
}

} // namespace

extern "C" KP_HORIZON *kp_horizon_pcs_hotine_azimuth_natorigin(const double *spheroid,
                                                               double *parameters)
{
  return oblique_outline(kp_hotine_azimuth_natorigin_fwd, spheroid, parameters, false);
}

extern "C" KP_HORIZON *kp_horizon_pcs_hotine_azimuth_center(const double *spheroid,
                                                            double *parameters)
{
  return oblique_outline(kp_hotine_azimuth_center_fwd, spheroid, parameters, false);
}

extern "C" KP_HORIZON *kp_horizon_pcs_rso_natorigin(const double *spheroid, double *parameters)
{
  return oblique_outline(kp_rso_natorigin_fwd, spheroid, parameters, false);
}

extern "C" KP_HORIZON *kp_horizon_pcs_rso_center(const double *spheroid, double *parameters)
{
  return oblique_outline(kp_rso_center_fwd, spheroid, parameters, false);
}

extern "C" KP_HORIZON *kp_horizon_pcs_hotine_two_point_natorigin(const double *spheroid,
                                                                 double *parameters)
{
  return oblique_outline(kp_hotine_two_point_natorigin_fwd, spheroid, parameters, true);
}

extern "C" KP_HORIZON *kp_horizon_pcs_hotine_two_point_center(const double *spheroid,
                                                              double *parameters)
{
  return oblique_outline(kp_hotine_two_point_center_fwd, spheroid, parameters, true);
}

extern "C" KP_HORIZON *kp_horizon_pcs_twopoint_equidistant(const double *spheroid,
                                                           double *parameters)
{
  return outline_of(kp_horizon_twopoint_equidistant, kp_two_point_equidistant_fwd, spheroid,
                    parameters);
}
