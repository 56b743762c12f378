// Building blocks of the projected horizons: rings and boxes built in
// longitude and latitude and converted by a projection's forward function,
// the outline of a cap, and the outline of a geographic exclusion ring.
#ifndef KP_HORIZON_PROJECTED_OUTLINE_BUILDERS_H
#define KP_HORIZON_PROJECTED_OUTLINE_BUILDERS_H

#include "horizon/horizon_record.h"
#include "horizon/point_buffer.h"

namespace kp
{

constexpr double kOutlineStep = 0.004363323129985824;      // 0.25 degrees
constexpr double kFineOutlineStep = 0.0017453292519943296; // 0.1 degrees
// pi less the longitude inset of the world outlines.
constexpr double kInsetPi = 3.1415926535895933;

// One inclusion ring (flag 1, kind 1, code 0) of the points, converted in
// place by `forward` with the spheroid and parameter values; null when the
// list failed or memory runs out.
KP_HORIZON *converted_ring(KP_PROJECTION_FUNC forward, const double *spheroid,
                           const double *parameters, PointList &ring);

// The box from (west, south) to (east, north) in radians, its two corners
// converted by `forward`.
KP_HORIZON *converted_box(KP_PROJECTION_FUNC forward, const double *spheroid,
                          const double *parameters, double west, double south, double east,
                          double north);

// One ring going once around the boundary of the cap of `radius` around
// (longitude, latitude), its boundary sampled every `step` degrees; false
// when the cap gives no ring or memory runs out.
bool kp_horizon_pcs_circle_outline(double a, double e2, double longitude, double latitude,
                                   double radius, double step, PointList &ring);

// The first record of a geographic exclusion ring run backwards, the
// pairs of equal vertices on a pole left out, closed again.
bool reversed_outline(const KP_HORIZON &horizon, PointList &ring);

} // namespace kp

#endif
