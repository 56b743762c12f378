// Points along a geodesic at equal distances.
#include "kp_geodetic.h"
#include "kp_horizons.h"

extern "C" void kp_geodesic_coordarray(double a, double e2, double lon1, double lat1, double lon2,
                                       double lat2, double *points, int32_t n)
{
  if (points == nullptr || n < 2)
    return;
  double distance = 0.0;
  double azimuth = 0.0;
  kp_geodesic_distance(a, e2, lon1, lat1, lon2, lat2, &distance, &azimuth, nullptr);
  points[0] = lon1;
  points[1] = lat1;
  for (int32_t i = 1; i < n - 1; ++i)
    kp_geodesic_coordinate(a, e2, lon1, lat1, i * distance / (n - 1), azimuth, &points[2 * i],
                           &points[2 * i + 1]);
  points[2 * (n - 1)] = lon2;
  points[2 * (n - 1) + 1] = lat2;
}
