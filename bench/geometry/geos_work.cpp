/* The benchmark's work through GEOS's C API. */
#include "geos_work.h"

namespace bench
{

namespace
{

GEOSCoordSequence *sequence(GEOSContextHandle_t h, const Points &points)
{
  GEOSCoordSequence *s = GEOSCoordSeq_create_r(h, static_cast<unsigned>(points.size()), 2);
  for (size_t i = 0; i < points.size(); ++i)
    GEOSCoordSeq_setXY_r(h, s, static_cast<unsigned>(i), static_cast<double>(points[i].x),
                         static_cast<double>(points[i].y));
  return s;
}

} // namespace

GeosWork::GeosWork(const Workloads &w) : h_(GEOS_init_r())
{
  starA_ = polygon(w.starA);
  starB_ = polygon(w.starB);
  area_ = polygon(w.area);
  smallStar_ = polygon(w.smallStar);
  line_ = GEOSGeom_createLineString_r(h_, sequence(h_, w.line));
  for (const GkSysPoint &p : w.cloud)
    points_.push_back(
        GEOSGeom_createPointFromXY_r(h_, static_cast<double>(p.x), static_cast<double>(p.y)));
  std::vector<GEOSGeometry *> copies;
  for (GEOSGeometry *p : points_)
    copies.push_back(GEOSGeom_clone_r(h_, p));
  cloud_ = GEOSGeom_createCollection_r(h_, GEOS_MULTIPOINT, copies.data(),
                                       static_cast<unsigned>(copies.size()));
  prepared_ = GEOSPrepare_r(h_, area_);
}

GeosWork::~GeosWork()
{
  GEOSPreparedGeom_destroy_r(h_, prepared_);
  for (GEOSGeometry *g : points_)
    GEOSGeom_destroy_r(h_, g);
  for (GEOSGeometry *g : {starA_, starB_, line_, area_, cloud_, smallStar_})
    GEOSGeom_destroy_r(h_, g);
  GEOS_finish_r(h_);
}

GEOSGeometry *GeosWork::polygon(const Points &ring) const
{
  return GEOSGeom_createPolygon_r(h_, GEOSGeom_createLinearRing_r(h_, sequence(h_, ring)), nullptr,
                                  0);
}

double GeosWork::areaOf(GEOSGeometry *g) const
{
  double area = 0;
  if (g != nullptr)
    GEOSArea_r(h_, g, &area);
  GEOSGeom_destroy_r(h_, g);
  return area;
}

double GeosWork::intersection() const
{
  return areaOf(GEOSIntersection_r(h_, starA_, starB_));
}

double GeosWork::unite() const
{
  return areaOf(GEOSUnion_r(h_, starA_, starB_));
}

double GeosWork::buffer(double distance, int quadrantSegments) const
{
  return areaOf(GEOSBuffer_r(h_, line_, distance, quadrantSegments));
}

double GeosWork::bufferStar(int vertices, double distance, int quadrantSegments) const
{
  const GEOSGeometry *star = vertices == 100 ? smallStar_ : vertices == 1000 ? area_ : starA_;
  return areaOf(GEOSBuffer_r(h_, star, distance, quadrantSegments));
}

double GeosWork::pointsInArea() const
{
  double inside = 0;
  for (GEOSGeometry *p : points_)
    inside += GEOSPreparedIntersects_r(h_, prepared_, p) == 1 ? 1 : 0;
  return inside;
}

double GeosWork::multipointIntersection() const
{
  GEOSGeometry *kept = GEOSIntersection_r(h_, cloud_, area_);
  const double count = kept != nullptr ? GEOSGetNumGeometries_r(h_, kept) : 0;
  GEOSGeom_destroy_r(h_, kept);
  return count;
}

} // namespace bench
