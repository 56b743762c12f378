/* The benchmark's work through GEOS's C API. */
#ifndef BENCH_GEOMETRY_GEOS_WORK_H
#define BENCH_GEOMETRY_GEOS_WORK_H

#include <geos_c.h>

#include <vector>

#include "workloads.h"

namespace bench
{

class GeosWork
{
public:
  explicit GeosWork(const Workloads &w);
  ~GeosWork();
  GeosWork(const GeosWork &) = delete;
  GeosWork &operator=(const GeosWork &) = delete;

  /* Each returns the area, or the number of points inside. */
  double intersection() const;
  double unite() const;
  double buffer(double distance, int quadrantSegments) const;
  /* The buffer of the star of 100, 1,000 or 10,000 vertices. */
  double bufferStar(int vertices, double distance, int quadrantSegments) const;
  double pointsInArea() const;           /* prepared area, one test per point */
  double multipointIntersection() const; /* one overlay of all points */

private:
  GEOSGeometry *polygon(const Points &ring) const;
  double areaOf(GEOSGeometry *g) const;

  GEOSContextHandle_t h_;
  GEOSGeometry *starA_, *starB_, *line_, *area_, *cloud_, *smallStar_;
  std::vector<GEOSGeometry *> points_;
  const GEOSPreparedGeometry *prepared_;
};

} // namespace bench

#endif
