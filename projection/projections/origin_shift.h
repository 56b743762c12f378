// Helpers of a projection that hands a limiting case to another projection
// and moves the origin to its own latitude of origin: the y that the
// delegate gives a point, and a shift of every y.
#ifndef KP_PROJECTIONS_ORIGIN_SHIFT_H
#define KP_PROJECTIONS_ORIGIN_SHIFT_H

#include "kpproj.h"

#include <cstdint>

namespace kp::projections
{

// The y of the single point (lambda, phi) under `forward`.
inline double projected_y(KP_PROJECTION_FUNC forward, const double *spheroid,
                          const double *parameters, double lambda, double phi, const int32_t *ivals,
                          const double *dvals)
{
  double point[] = {lambda, phi};
  forward(spheroid, parameters, 1, point, ivals, dvals);
  return point[1];
}

inline void shift_y(int32_t n, double *points, double shift)
{
  for (int32_t i = 0; i < n; ++i)
    points[2 * i + 1] += shift;
}

} // namespace kp::projections

#endif
