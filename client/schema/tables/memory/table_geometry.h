// Operations of the geometry library's algorithm layer that the point and
// shape tables call; the library exports them with C linkage.
#ifndef VLM_SCHEMA_TABLES_MEMORY_TABLE_GEOMETRY_H
#define VLM_SCHEMA_TABLES_MEMORY_TABLE_GEOMETRY_H

#include "gk_system_units.h"
#include "gk_types.h"
#include "util/geometry/geometry_services.h"

extern "C" {
int GksCoordRefIsActive(const VL_COORDREF *coordref);
void GksCoordRefMemcpy(VL_COORDREF *target, const VL_COORDREF *source);
GK_ERROR_CODE GksValueToPlane(double origin, double units, double round, double half,
                              int64_t system, double *value);
GK_ERROR_CODE GksSimplePointsToSystem(const VL_COORDREF *coordref, int32_t count,
                                      const VL_POINT *points, const LFLOAT *z, const LFLOAT *m,
                                      GkSysPoint *outPoints, int64_t *outZ, int64_t *outM);
}

namespace vls::memory_tables
{

// Whether two system envelopes meet, bounds included.
inline bool envelopes_meet(const GkSysEnvelope &a, const GkSysEnvelope &b)
{
  return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

inline bool inside(const GkSysEnvelope &window, int64_t x, int64_t y)
{
  return x >= window.minx && x <= window.maxx && y >= window.miny && y <= window.maxy;
}

} // namespace vls::memory_tables

#endif
