// Inverse geodesic problem solved for every pair of points on a spheroid:
// Newton's method on the azimuth at the first point, kept inside a shrinking
// bracket, started for nearly antipodal points from the solution of the
// astroid equation.
#ifndef KP_GEODESY_GEODESIC_ROBUST_H
#define KP_GEODESY_GEODESIC_ROBUST_H

namespace kp
{

struct GeodesicSolution {
  double s12;  // distance, in the unit of a
  double azi1; // azimuth at the first point, clockwise from north
  double azi2; // azimuth at the second point, continuing the line
};

// f is the flattening (0 < f < 1), lambda12 the longitude difference in
// [-pi, pi]; latitudes within [-pi/2, pi/2].
GeodesicSolution geodesic_inverse_robust(double a, double f, double phi1, double phi2,
                                         double lambda12);

} // namespace kp

#endif
