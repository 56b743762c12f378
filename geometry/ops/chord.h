/* The foot of the perpendicular from a point to a segment's line, rounded
   to the grid, with the segment's terms computed once for many points. */
#ifndef GK_OPS_CHORD_H
#define GK_OPS_CHORD_H

#include "gk_types.h"
#include "ops/point_util.h"

namespace gkops
{

struct Chord {
  GkSysPoint a, b;
  long double dx, dy, len2;

  Chord(const GkSysPoint &from, const GkSysPoint &to)
      : a(from), b(to), dx(to.x - from.x), dy(to.y - from.y), len2(dx * dx + dy * dy)
  {
  }

  /* The rounded foot of q (q itself on a chord of no length); true when it
     lies within the chord's box. */
  bool foot(const GkSysPoint &q, GkSysPoint &at) const
  {
    if (len2 == 0) {
      at = q;
    } else {
      const long double t = ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2;
      at = {roundUnit(a.x + t * dx), roundUnit(a.y + t * dy)};
    }
    return inSegmentBox(at, a, b);
  }
};

} // namespace gkops

#endif
