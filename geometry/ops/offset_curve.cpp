/* Raw offset curves of points, paths and rings. */
#include "ops/offset_curve.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "ops/exact.h"
#include "ops/point_util.h"
#include "ops/snap_round.h"

namespace gkops
{

void OffsetCurves::emit(const GkSysPoint &p)
{
  if (paths_.points.size() > static_cast<size_t>(paths_.starts.back()) && samePoint(paths_.points.back(), p))
    return;
  paths_.points.push_back(p);
}

void OffsetCurves::addPoint(const GkSysPoint &c, double d)
{
  paths_.starts.push_back(static_cast<int32_t>(paths_.points.size()));
  const GkSysPoint start{c.x + static_cast<int64_t>(d + 0.5), c.y};
  const int32_t n = GksTemplateArcSegment(&start, &start, &c, d, &tmpl_, arc_.data());
  for (int32_t k = 0; k < n; ++k)
    emit(arc_[static_cast<size_t>(k)]);
}

void OffsetCurves::addPath(const GkSysPoint *first, int32_t count, double d)
{
  doubled_.assign(first, first + count);
  doubled_.insert(doubled_.end(), std::make_reverse_iterator(first + count - 1), std::make_reverse_iterator(first));
  addRing(doubled_.data(), static_cast<int32_t>(doubled_.size()), d);
}

/* Where the moved segment just emitted crosses the next one, to-toEnd,
   ends it at their crossing instead. The loop cut off runs through the
   corner and winds once, the curve's way, about points within reach of
   both segments, which the rest of the curve winds about as well. */
bool OffsetCurves::cutAtCrossing(const GkSysPoint &to, const GkSysPoint &toEnd)
{
  ScratchVector<GkSysPoint> &points = paths_.points;
  if (points.size() < static_cast<size_t>(paths_.starts.back()) + 2)
    return false;
  GkSysPoint crossing;
  if (!properCrossing(points[points.size() - 2], points.back(), to, toEnd, crossing))
    return false;
  points.pop_back();
  emit(crossing);
  return true;
}

/* Joins the moved segment ending at `from` to the next one from `to` to
   `toEnd`, at the corner `at` between the input points before and after;
   true when the segments were cut at their crossing. */
bool OffsetCurves::corner(const GkSysPoint &before, const GkSysPoint &at, const GkSysPoint &after,
                          const GkSysPoint &from, const GkSysPoint &to, const GkSysPoint &toEnd, double d)
{
  const int turn = signOf(orient(before, at, after));
  const bool back = turn == 0 && dotFrom(at, after, before) > 0;
  const bool parting = back || (d > 0 ? turn > 0 : turn < 0);
  if (!parting) {
    if (turn != 0 && cutAtCrossing(to, toEnd))
      return true;
    if (turn != 0)
      emit(at);
    emit(to);
    return false;
  }
  if (std::llabs(from.x - to.x) + std::llabs(from.y - to.y) <= 2) {
    emit(to);
    return false;
  }
  const double radius = std::hypot(static_cast<double>(from.x - at.x), static_cast<double>(from.y - at.y));
  if (d > 0) {
    const int32_t n = GksTemplateArcSegment(&from, &to, &at, radius, &tmpl_, arc_.data());
    for (int32_t k = 1; k < n; ++k)
      emit(arc_[static_cast<size_t>(k)]);
  } else {
    const int32_t n = GksTemplateArcSegment(&to, &from, &at, radius, &tmpl_, arc_.data());
    for (int32_t k = n - 2; k >= 0; --k)
      emit(arc_[static_cast<size_t>(k)]);
  }
  return false;
}

void OffsetCurves::addRing(const GkSysPoint *p, int32_t count, double d)
{
  const int32_t m = count - 1;
  const size_t start = paths_.points.size();
  paths_.starts.push_back(static_cast<int32_t>(start));
  GkSysPoint firstMoved[2], moved[2], nextMoved[2];
  GksGenParallelLine(&p[0], &p[1], d, firstMoved);
  moved[0] = firstMoved[0], moved[1] = firstMoved[1];
  emit(moved[0]);
  for (int32_t k = 0; k < m; ++k) {
    emit(moved[1]);
    const int32_t n = k + 1 < m ? k + 1 : 0;
    if (n != 0)
      GksGenParallelLine(&p[n], &p[n + 1], d, nextMoved);
    else
      nextMoved[0] = firstMoved[0], nextMoved[1] = firstMoved[1];
    /* The last corner joins the curve's first segment as it now stands. */
    const GkSysPoint nextEnd = n != 0 ? nextMoved[1] : paths_.points[start + 1];
    if (corner(p[k], p[k + 1], p[n + 1], moved[1], nextMoved[0], nextEnd, d) && n == 0)
      paths_.points[start] = paths_.points.back();
    moved[0] = nextMoved[0], moved[1] = nextMoved[1];
  }
  if (!samePoint(paths_.points.back(), paths_.points[start]))
    paths_.points.push_back(paths_.points[start]);
}

} // namespace gkops
