// Krüger's series of the ellipsoidal transverse Mercator in the third
// flattening n, to the sixth order: the plane, in units of the rectifying
// radius A, is zeta = zeta' + sum alpha_j sin(2 j zeta'), where zeta' = xi' +
// i eta' is the spherical transverse Mercator of the conformal sphere, and
// back zeta' = zeta - sum beta_j sin(2 j zeta). On the Earth's ellipsoids
// its error stays within a few nanometres up to 4000 km from the central
// meridian and within 20 nanometres at 45 degrees of longitude from it.
#ifndef KP_PROJECTIONS_CYLINDRICAL_KRUGER_SERIES_H
#define KP_PROJECTIONS_CYLINDRICAL_KRUGER_SERIES_H

#include <cstdint>

namespace kp::projections
{

constexpr int32_t kKrugerOrder = 6;

// The values of one ellipsoid, in the order a constants record keeps them:
// e, A (the rectifying radius times the scale factor), alpha_1..6, beta_1..6.
constexpr int32_t kKrugerValues = 2 + 2 * kKrugerOrder;

// The terms of the ellipsoid {a, e2} at the scale factor k0, written as
// kKrugerValues doubles from `values`.
void kruger_terms(double a, double e2, double k0, double *values);

// The plane coordinates (easting, northing from the equator) of latitude phi
// and longitude offset l, under the terms at `values`.
void kruger_forward(const double *values, double phi, double l, double &x, double &y);

// The latitude and longitude offset of the plane point (x, northing from the
// equator), under the terms at `values`.
void kruger_inverse(const double *values, double x, double y, double &phi, double &l);

} // namespace kp::projections

#endif
