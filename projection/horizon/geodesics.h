// Geodesic steps of the horizon builders on one spheroid {a, e2} (a sphere
// for e2 0), on points of longitude and latitude in radians.
#ifndef KP_HORIZON_GEODESICS_H
#define KP_HORIZON_GEODESICS_H

#include "horizon/point_buffer.h"
#include "kp_geodetic.h"
#include "kp_horizons.h"

namespace kp
{

struct GeoPoint {
  double x;
  double y;
};

class Geodesics
{
public:
  Geodesics(double a, double e2) : a_(a), e2_(e2) {}
  double a() const
  {
    return a_;
  }
  // Distance and azimuth from p to q; a null output is not written.
  void inverse(GeoPoint p, GeoPoint q, double *distance, double *azimuth) const
  {
    kp_geodesic_distance(a_, e2_, p.x, p.y, q.x, q.y, distance, azimuth, nullptr);
  }
  double azimuth(GeoPoint p, GeoPoint q) const
  {
    double azimuth = 0.0;
    inverse(p, q, nullptr, &azimuth);
    return azimuth;
  }
  double distance(GeoPoint p, GeoPoint q) const
  {
    double distance = 0.0;
    inverse(p, q, &distance, nullptr);
    return distance;
  }
  GeoPoint direct(GeoPoint p, double distance, double azimuth) const
  {
    GeoPoint q{};
    kp_geodesic_coordinate(a_, e2_, p.x, p.y, distance, azimuth, &q.x, &q.y);
    return q;
  }
  // n points from p to q at equal distances; false when the buffer failed.
  bool sample(GeoPoint p, GeoPoint q, PointBuffer &points, int32_t n) const
  {
    if (!points.ok())
      return false;
    kp_geodesic_coordarray(a_, e2_, p.x, p.y, q.x, q.y, points.data(), n);
    return true;
  }

private:
  double a_;
  double e2_;
};

} // namespace kp

#endif
