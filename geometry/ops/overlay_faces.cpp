/* Overlay: walking the labelled faces of the dart graph into result rings,
   dissolving slivers, and the union's choice of boundary. */
#include <cmath>

#include "ops/gmath.h"
#include "ops/overlay_work.h"

namespace gkops {

namespace {

GkSysEnvelope boxOf(const GkSysPoint *first, const GkSysPoint *last) {
  GkSysEnvelope box = {first->x, first->y, first->x, first->y};
  for (const GkSysPoint *p = first + 1; p <= last; ++p) widenBox(box, *p);
  return box;
}

bool isSliver(const ResultRing &ring, double minArea, double maxThinness) {
  const long double area = std::fabs(static_cast<long double>(ring.area));
  if (area < minArea) return true;
  const long double extent = std::min(ring.box.maxx - ring.box.minx, ring.box.maxy - ring.box.miny);
  return extent * extent / area > maxThinness;
}

} // namespace

void OverlayWork::walkRing(uint32_t start, bool copyPoints, std::vector<uint32_t> *members) {
  std::vector<GkSysPoint> *points = nullptr;
  if (copyPoints) points = &resultPoints.emplace_back();
  uint8_t label = 0;
  uint32_t h = start;
  do {
    Dart &d = darts[h];
    if (points) {
      if (d.from < d.to)
        points->insert(points->end(), d.from, d.to);
      else
        for (const GkSysPoint *p = d.from; p != d.to; --p) points->push_back(*p);
    }
    d.state |= kWalked;
    label |= d.face;
    members->push_back(h);
    h = d.next;
  } while (h != start);
  if (!points) return;
  points->push_back(*darts[start].from);
  const GkSysPoint *first = points->data(), *last = points->data() + points->size() - 1;
  results.push_back({first, last, GksShellArea(first, last), boxOf(first, last), label,
                     (darts[start].state & kFromTouched) != 0, (darts[start].state & kFromSelfOnly) != 0, 0});
}

bool OverlayWork::dissolveSliver(const std::vector<uint32_t> &members, uint8_t label) {
  bool removed = false;
  for (uint32_t h : members) {
    Dart &d = darts[h];
    if ((d.left & kInB) || (d.right & kInB)) continue;
    d.state |= kRemoved;
    darts[twinOf(h)].state |= kRemoved;
    removed = true;
  }
  if (!removed) return false;
  for (uint32_t h : members) {
    Dart &d = darts[h];
    if (d.state & kRemoved) continue;
    Dart &twin = darts[twinOf(h)];
    if (label == kInB) {
      d.left |= kInA;
      twin.right |= kInA;
    } else {
      d.right |= kInA;
      twin.left |= kInA;
    }
  }
  return true;
}

GK_ERROR_CODE OverlayWork::walkFaces(double minArea, double maxThinness) {
  const size_t carried = results.size();
  std::vector<uint32_t> members;
  for (;;) {
    if (linkNodes(true, true) != GK_SUCCESS) return GK_FAILURE;
    bool retry = false;
    for (uint32_t i = 0; i < darts.size(); ++i) {
      if ((darts[i].state & kWalked) || darts[i].face == 0) continue;
      members.clear();
      walkRing(i, true, &members);
      if (isSliver(results.back(), minArea, maxThinness) && dissolveSliver(members, results.back().label)) {
        results.pop_back();
        resultPoints.pop_back();
        retry = true;
      }
    }
    if (!retry) break;
    /* Back to the rings as they stood before this pass. */
    results.resize(carried);
    resultPoints.clear();
    dropRemovedDarts();
    if (darts.size() < 2) return GK_ALL_SLIVERS;
  }
  return results.empty() ? GK_FAILURE : GK_SUCCESS;
}

GK_ERROR_CODE OverlayWork::unionFaces() {
  const GK_ERROR_CODE linked = linkNodes(true, true);
  if (linked != GK_SUCCESS) return linked;

  /* Keep the darts that bound the union: stretches shared with both
   interiors on one side, and boundary of one shape outside the other. */
  std::vector<uint32_t> members;
  bool removed = false;
  for (uint32_t i = 0; i < darts.size(); ++i) {
    if ((darts[i].state & kWalked) || darts[i].face == 0) continue;
    members.clear();
    walkRing(i, false, &members);
    uint8_t faceLabel = 0;
    for (uint32_t h : members) faceLabel |= darts[h].face;
    for (uint32_t h : members) {
      const Dart &d = darts[h];
      const bool keep = (faceLabel == kInBoth && d.left == kInBoth) ||
                        ((faceLabel == kInA || faceLabel == kInB) && d.right == 0);
      if (keep) continue;
      darts[h].state |= kRemoved;
      darts[twinOf(h)].state |= kRemoved;
      removed = true;
    }
  }
  if (!removed) {
    for (Dart &d : darts) d.state &= static_cast<uint8_t>(~kWalked);
  } else {
    dropRemovedDarts();
    const GK_ERROR_CODE relinked = darts.empty() ? GK_FAILURE : linkNodes(false, false);
    if (relinked == GK_FAILURE) {
      darts.clear(); /* the union is made of the rings carried over whole */
      return results.empty() ? GK_FAILURE : GK_SUCCESS;
    }
    if (relinked != GK_SUCCESS) return relinked;
  }
  for (uint32_t i = 0; i < darts.size(); ++i) {
    if ((darts[i].state & kWalked) || darts[i].face == 0) continue;
    members.clear();
    walkRing(i, true, &members);
  }
  return results.empty() ? GK_FAILURE : GK_SUCCESS;
}

} // namespace gkops
