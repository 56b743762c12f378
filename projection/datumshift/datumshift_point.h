// Shared by the parametric datum methods: reading a point and storing the
// computed one.
#ifndef KP_DATUMSHIFT_DATUMSHIFT_POINT_H
#define KP_DATUMSHIFT_DATUMSHIFT_POINT_H

#include "kp_geodetic.h"

#include <cstdint>

namespace kp {

constexpr double kHalfPi = 1.5707963267948966;

inline double input_height(const double *heights, int32_t i) { return heights != nullptr ? heights[i] : 0.0; }

// Stores a computed position: latitude limited to the poles (NaN kept),
// longitude wrapped, height stored when heights are kept.
inline void finish_point(double *points, double *heights, int32_t i, double phi, double lambda, double h)
{
    if (phi > kHalfPi) phi = kHalfPi;
    if (phi < -kHalfPi) phi = -kHalfPi;
    points[2 * static_cast<int64_t>(i)] = kp_delta(lambda);
    points[2 * static_cast<int64_t>(i) + 1] = phi;
    if (heights != nullptr) heights[i] = h;
}

}  // namespace kp

#endif
