/* Raw offset curves: the closed paths whose winding region is the buffer
   of points, lines and area rings. */
#ifndef GK_OPS_OFFSET_CURVE_H
#define GK_OPS_OFFSET_CURVE_H

#include <cstdint>

#include "gk_types.h"
#include "ops/gmath.h"
#include "ops/winding_region.h"

namespace gkops
{

/* Appends closed curves to `paths`. Every segment is moved by d to its
   right (to its left for a negative d); where the moved segments part at
   a corner they are joined by an arc of the circle template about the
   corner; where they overlap they are cut at their crossing, or joined
   through the corner itself when they do not cross, so the points within
   |d| of the input on that side, and those of the input ring, are wound
   about once or more, and no others. */
class OffsetCurves
{
public:
  OffsetCurves(const GkCircleTemplate &tmpl, ClosedPaths &paths)
      : tmpl_(tmpl), paths_(paths), arc_(static_cast<size_t>(tmpl.count) + 2)
  {
  }

  /* The circle of radius d > 0 about c. */
  void addPoint(const GkSysPoint &c, double d);
  /* Both sides of a path of distinct consecutive points (count >= 2) and
     round caps at its ends, for d > 0. */
  void addPath(const GkSysPoint *first, int32_t count, double d);
  /* A closed ring (its first point repeated, at least three segments, no
     repeated consecutive points). */
  void addRing(const GkSysPoint *first, int32_t count, double d);

private:
  void emit(const GkSysPoint &p);
  bool corner(const GkSysPoint &before, const GkSysPoint &at, const GkSysPoint &after,
              const GkSysPoint &from, const GkSysPoint &to, const GkSysPoint &toEnd, double d);
  bool cutAtCrossing(const GkSysPoint &to, const GkSysPoint &toEnd);

  const GkCircleTemplate &tmpl_;
  ClosedPaths &paths_;
  ScratchVector<GkSysPoint> arc_;
  ScratchVector<GkSysPoint> doubled_;
};

} // namespace gkops

#endif
