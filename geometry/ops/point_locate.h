/* Exact location of a point against a staged line or area: in its
   interior, on its boundary or outside. A line's boundary is the set of
   path ends met an odd number of times (the ends of a closed path, or of
   two joined paths, are interior). */
#ifndef GK_OPS_POINT_LOCATE_H
#define GK_OPS_POINT_LOCATE_H

#include <vector>

#include "gk_types.h"
#include "shape/gks_staging.h"

namespace gkops
{

/* Parts of a shape, as rows (first shape) and columns (second shape) of
   the relation matrix. */
enum MatrixPart { kB = 0, kI = 1, kE = 2 };

/* Sorted boundary points of a line shape. */
std::vector<GkSysPoint> lineBoundary(const GkShape &line);

/* Whether a sorted point list holds p. */
bool holdsPoint(const std::vector<GkSysPoint> &sorted, const GkSysPoint &p);

/* Whether the midpoint of p-q lies inside the ring, by exact ray parity; a
   midpoint on the ring itself reads as either. */
bool midpointInRing(const GkSysPoint &p, const GkSysPoint &q, const GkStagedRing &ring);

/* The same test against a ring given by its points, first to last (equal). */
bool midpointInPoints(const GkSysPoint &p, const GkSysPoint &q, const GkSysPoint *first,
                      const GkSysPoint *last);

/* The same test for many midpoints against one ring: the blocks of a ring
   with many of them are banded by y first. */
class RingParity
{
public:
  explicit RingParity(const GkStagedRing &ring);
  bool midpointInside(const GkSysPoint &p, const GkSysPoint &q) const;

private:
  size_t bandOf(int64_t y) const;

  const GkStagedRing &ring_;
  std::vector<std::vector<const GkStagedBlock *>> bands_;
};

class PointLocator
{
public:
  /* The staged shape must outlive the locator; for a line staged with a
     filter, only points within the filter are located truly. */
  explicit PointLocator(const GkStagedShape &staged);

  /* atVertex, when given, tells whether p is a vertex of the shape. */
  MatrixPart locate(const GkSysPoint &p, bool *atVertex = nullptr) const;
  const std::vector<GkSysPoint> &boundary() const
  {
    return boundary_;
  }
  bool isArea() const
  {
    return area_;
  }

private:
  MatrixPart locateInArea(const GkSysPoint &p, bool *atVertex) const;
  MatrixPart locateOnLine(const GkSysPoint &p, bool *atVertex) const;

  const GkStagedShape &staged_;
  bool area_;
  std::vector<GkSysPoint> boundary_;
};

} // namespace gkops

#endif
