/* Overlay: walking the labelled faces of the dart graph into result rings,
   dissolving slivers, and the union's choice of boundary. */
#include <cmath>

#include "ops/exact.h"
#include "ops/gmath.h"
#include "ops/overlay_work.h"
#include "ops/point_locate.h"

namespace gkops
{

namespace
{

GkSysEnvelope boxOf(const GkSysPoint *first, const GkSysPoint *last)
{
  GkSysEnvelope box = {first->x, first->y, first->x, first->y};
  for (const GkSysPoint *p = first + 1; p <= last; ++p)
    widenBox(box, *p);
  return box;
}

bool isSliver(const ResultRing &ring, double minArea, double maxThinness)
{
  const long double area = std::fabs(static_cast<long double>(ring.area));
  if (area < minArea)
    return true;
  const long double extent = std::min(ring.box.maxx - ring.box.minx, ring.box.maxy - ring.box.miny);
  return extent * extent / area > maxThinness;
}

} // namespace

void OverlayWork::collectFace(uint32_t start, std::vector<uint32_t> &members)
{
  members.clear();
  uint32_t h = start;
  do {
    darts[h].state |= kWalked;
    members.push_back(h);
    h = darts[h].next;
  } while (h != start);
}

void OverlayWork::resolveFaceLabels()
{
  /* Every face is labelled before any dart changes: the tests below read
   the whole arrangement. */
  std::vector<uint32_t> members;
  for (uint32_t i = 0; i < darts.size(); ++i) {
    if (darts[i].state & kWalked)
      continue;
    collectFace(i, members);
    uint8_t label = 0, sees = 0;
    for (uint32_t h : members) {
      label |= darts[h].face;
      sees |= darts[h].state;
    }
    /* A face whose nodes meet no boundary of a shape lies wholly inside or
     outside it (snapping may cancel the stretches that told). */
    const Dart &d = darts[i];
    const GkSysPoint &next = d.from < d.to ? d.from[1] : d.from[-1];
    if (!(sees & kSeesA) && insideLinked(kInA, *d.from, next))
      label |= kInA;
    if (!(sees & kSeesB) && insideLinked(kInB, *d.from, next))
      label |= kInB;
    for (uint32_t h : members)
      darts[h].face = label;
  }
  for (Dart &d : darts)
    d.state &= static_cast<uint8_t>(~kWalked);
}

bool OverlayWork::insideLinked(uint8_t shape, const GkSysPoint &p, const GkSysPoint &q) const
{
  /* Ray parity in doubled coordinates, where the midpoint is p + q: over the
   shape's links, and over its rings that were not cut into links. */
  const Wide mx = Wide{p.x} + q.x, my = Wide{p.y} + q.y;
  bool inside = false;
  for (const Dart &d : darts) {
    if (!(d.left & shape) || (d.right & shape) || (d.state & kRemoved))
      continue;
    const int step = d.from < d.to ? 1 : -1;
    for (const GkSysPoint *s = d.from; s != d.to; s += step) {
      const GkSysPoint &u = s[0], &v = s[step];
      const GkSysPoint &lo = u.y <= v.y ? u : v, &hi = u.y <= v.y ? v : u;
      if (!(2 * Wide{lo.y} <= my && my < 2 * Wide{hi.y}))
        continue;
      if (crossOf(Wide{hi.x} - lo.x, Wide{hi.y} - lo.y, mx - 2 * Wide{lo.x}, my - 2 * Wide{lo.y}) <
          0)
        inside = !inside;
    }
  }
  const int k = shape == kInA ? 0 : 1;
  for (size_t r = 0; r < ringMarks[k].size(); ++r)
    if (!ringMarks[k][r].linked && midpointInRing(p, q, staged[k].rings[r]))
      inside = !inside;
  return inside;
}

void OverlayWork::emitRing(const std::vector<uint32_t> &members, uint8_t label)
{
  std::vector<GkSysPoint> &points = resultPoints.emplace_back();
  for (uint32_t h : members) {
    const Dart &d = darts[h];
    if (d.from < d.to)
      points.insert(points.end(), d.from, d.to);
    else
      for (const GkSysPoint *p = d.from; p != d.to; --p)
        points.push_back(*p);
  }
  points.push_back(*darts[members.front()].from);
  const GkSysPoint *first = points.data(), *last = points.data() + points.size() - 1;
  results.push_back({first, last, GksShellArea(first, last), boxOf(first, last), label, 0, -1});
}

bool OverlayWork::dissolveSliver(const std::vector<uint32_t> &members, uint8_t label)
{
  bool removed = false;
  for (uint32_t h : members) {
    Dart &d = darts[h];
    if ((d.left & kInB) || (d.right & kInB))
      continue;
    d.state |= kRemoved;
    darts[twinOf(h)].state |= kRemoved;
    removed = true;
  }
  if (!removed)
    return false;
  /* A's boundary moves onto B's darts: the sliver side takes the A status
   of the pieces it merged with, the far side keeps its own. */
  const bool sliverInA = (label & kInA) != 0;
  for (uint32_t h : members) {
    Dart &d = darts[h];
    if (d.state & kRemoved)
      continue;
    Dart &twin = darts[twinOf(h)];
    const bool boundsA = ((d.left ^ d.right) & kInA) != 0;
    const bool nearA = !sliverInA, farA = boundsA ? !sliverInA : sliverInA;
    d.left = static_cast<uint8_t>((d.left & ~kInA) | (nearA ? kInA : 0));
    d.right = static_cast<uint8_t>((d.right & ~kInA) | (farA ? kInA : 0));
    twin.left = d.right;
    twin.right = d.left;
  }
  return true;
}

GK_ERROR_CODE OverlayWork::walkFaces(double minArea, double maxThinness)
{
  const size_t carried = results.size();
  std::vector<uint32_t> members;
  for (;;) {
    if (linkNodes(true, true) != GK_SUCCESS)
      return GK_FAILURE;
    resolveFaceLabels();
    bool retry = false;
    for (uint32_t i = 0; i < darts.size(); ++i) {
      if ((darts[i].state & kWalked) || darts[i].face == 0)
        continue;
      const uint8_t label = darts[i].face;
      collectFace(i, members);
      emitRing(members, label);
      if (isSliver(results.back(), minArea, maxThinness) && dissolveSliver(members, label)) {
        results.pop_back();
        resultPoints.pop_back();
        retry = true;
      }
    }
    if (!retry)
      break;
    /* Back to the rings as they stood before this pass. */
    results.resize(carried);
    resultPoints.clear();
    dropRemovedDarts();
    if (darts.size() < 2)
      return GK_ALL_SLIVERS;
  }
  return GK_SUCCESS;
}

GK_ERROR_CODE OverlayWork::unionFaces()
{
  const GK_ERROR_CODE linked = linkNodes(true, true);
  if (linked != GK_SUCCESS)
    return linked;
  resolveFaceLabels();

  /* Links with a face of the union on both sides lie inside it; the others
   bound it (their darts facing away from it are walked past below). */
  bool removed = false;
  for (uint32_t h = 0; h < darts.size(); ++h) {
    if (darts[h].face == 0 || darts[twinOf(h)].face == 0)
      continue;
    darts[h].state |= kRemoved;
    removed = true;
  }
  if (removed) {
    dropRemovedDarts();
    const GK_ERROR_CODE relinked = darts.empty() ? GK_FAILURE : linkNodes(false, false);
    if (relinked == GK_FAILURE) {
      darts.clear(); /* the union is made of the rings carried over whole */
      return GK_SUCCESS;
    }
    if (relinked != GK_SUCCESS)
      return relinked;
  }
  std::vector<uint32_t> members;
  for (uint32_t i = 0; i < darts.size(); ++i) {
    if ((darts[i].state & kWalked) || darts[i].face == 0)
      continue;
    collectFace(i, members);
    emitRing(members, darts[i].face);
  }
  return GK_SUCCESS;
}

} // namespace gkops
