// Trigonometric series shared by the auxiliary latitude routines.
#ifndef KP_GEODESY_GEODETIC_SERIES_H
#define KP_GEODESY_GEODETIC_SERIES_H

#include <cmath>

namespace kp {

// c2 sin 2x + c4 sin 4x + c6 sin 6x + c8 sin 8x, evaluated from sin 2x and
// cos 2x alone. The order of operations is fixed: callers rely on the
// results to the last bit.
inline double sine_series4(double x, double c2, double c4, double c6, double c8)
{
    const double s = std::sin(2.0 * x);
    const double c = std::cos(2.0 * x);
    return s * ((c2 - c6) + (2.0 * c4 - 4.0 * c8) * c + 4.0 * c6 * c * c + 8.0 * c8 * c * c * c);
}

// Third flattening n from the squared eccentricity.
inline double third_flattening(double e2)
{
    const double r = std::sqrt(1.0 - e2);
    return (1.0 - r) / (1.0 + r);
}

}  // namespace kp

#endif
