// Envelopes of points and arcs.
#include <cmath>

#include "layers/sdo_geometry/ovra_arc.h"

namespace
{

void grow(double value, double *min, double *max)
{
  if (value < *min)
    *min = value;
  else if (value > *max)
    *max = value;
}

// Quadrant 1 to 4 of a point around the centre, counter-clockwise from
// east; a point on an axis belongs to the quadrant it starts.
int32_t quadrant(const ovraArc *arc, const ovraArcPoint &point)
{
  if (point.x > arc->center_x && point.y >= arc->center_y)
    return 1;
  if (point.x <= arc->center_x && point.y > arc->center_y)
    return 2;
  if (point.x < arc->center_x && point.y <= arc->center_y)
    return 3;
  return 4;
}

} // namespace

extern "C" {

void WKSEnvelope4_AddPoint(WKSEnvelope4 *envelope, const ovraArcPoint *point, int32_t use_z,
                           int32_t use_m)
{
  grow(point->x, &envelope->xmin, &envelope->xmax);
  grow(point->y, &envelope->ymin, &envelope->ymax);
  if (use_z)
    grow(point->z, &envelope->zmin, &envelope->zmax);
  if (use_m)
    grow(point->m, &envelope->mmin, &envelope->mmax);
}

void ovraArc_UpdateExtent(const ovraArc *arc, WKSEnvelope4 *envelope, int32_t use_z, int32_t use_m)
{
  WKSEnvelope4_AddPoint(envelope, &arc->from, use_z, use_m);
  WKSEnvelope4_AddPoint(envelope, &arc->to, use_z, use_m);
  int32_t start = quadrant(arc, arc->from), end = quadrant(arc, arc->to);
  // Within one quadrant the arc passes no extreme, unless it goes the long
  // way round (a full circle, or a sweep above pi).
  if (start == end && (arc->bits & OVRA_ARC_NOT_FULL_CIRCLE) != 0 &&
      std::fabs(arc->to_angle - arc->from_angle) <= OVRA_PI)
    return;
  if ((arc->bits & OVRA_ARC_COUNTER_CLOCKWISE) == 0) {
    const int32_t swap = start;
    start = end;
    end = swap;
  }
  if (end <= start)
    end += 4;
  const double cx = arc->center_x, cy = arc->center_y, r = arc->radius;
  // The circle's point where each quadrant ends, counter-clockwise.
  const ovraArcPoint quadrant_ends[4] = {
      {cx + r, cy, 0, 0}, {cx, cy + r, 0, 0}, {cx - r, cy, 0, 0}, {cx, cy - r, 0, 0}};
  for (int32_t q = start; q < end; ++q)
    WKSEnvelope4_AddPoint(envelope, &quadrant_ends[q % 4], 0, 0);
}

} // extern "C"
