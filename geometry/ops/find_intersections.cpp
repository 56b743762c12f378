/* Meeting points of two shapes' segments. */
#include "ops/find_intersections.h"

#include <cstdlib>

#include "ops/envelope_util.h"
#include "ops/gmath.h"
#include "ops/linsect.h"
#include "ops/pcomp.h"
#include "ops/point_util.h"

using gkops::samePoint;

namespace {

constexpr int32_t kGrowth = 20;

/* The points found so far, in a malloc'd array that grows by kGrowth. */
struct Found {
  GkSysPoint *points = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;

  bool add(const GkSysPoint &p) {
    if (count == capacity) {
      void *grown = std::realloc(points, sizeof(GkSysPoint) * static_cast<size_t>(capacity + kGrowth));
      if (grown == nullptr) return false;
      points = static_cast<GkSysPoint *>(grown);
      capacity += kGrowth;
    }
    points[count++] = p;
    return true;
  }
};

/* One meeting point of a pair of segments, if any. */
bool meetingPoint(const GkSysPoint *s, const GkSysPoint *t, GkSysPoint &out) {
  if (samePoint(s[0], s[1]) || samePoint(t[0], t[1])) return false;
  const bool equal = (samePoint(s[0], t[0]) && samePoint(s[1], t[1])) || (samePoint(s[0], t[1]) && samePoint(s[1], t[0]));
  if (equal) return false;
  if (GksLinSect(s, t, &out) == 1) return true;
  const struct {
    const GkSysPoint *point;
    const GkSysPoint *segment;
  } tries[] = {{&t[0], s}, {&t[1], s}, {&s[0], t}, {&s[1], t}};
  for (const auto &attempt : tries) {
    if (GksPointOnLine(attempt.segment, attempt.point)) {
      out = *attempt.point;
      return true;
    }
  }
  return false;
}

int32_t onPair(GkCompareHit *hit) {
  GkSysPoint p;
  if (!meetingPoint(hit->segmentA, hit->segmentB, p)) return 0;
  return static_cast<Found *>(hit->userData)->add(p) ? 0 : GK_OUT_OF_MEMORY;
}

} // namespace

extern "C" GK_ERROR_CODE GksFindIntersections(GkStagedShape *a, GkShape *b, GkSysPoint **points, int32_t *count) {
  *points = nullptr;
  *count = 0;
  Found found;
  found.points = static_cast<GkSysPoint *>(std::malloc(sizeof(GkSysPoint) * kGrowth));
  if (found.points == nullptr) return GK_OUT_OF_MEMORY;
  found.capacity = kGrowth;

  GK_ERROR_CODE rc = GK_SUCCESS;
  if (a->work == nullptr) {
    rc = GK_FAILURE;
  } else if (gkops::boxesMeet(a->shape->envelope, b->envelope)) {
    const GkSysEnvelope &env = a->shape->envelope;
    const int64_t filter[4] = {env.minx, env.miny, env.maxx, env.maxy};
    GkStagedShape stagedB{};
    stagedB.shape = b;
    if (GksStageShape(&stagedB, filter) != GK_SUCCESS || GksCompareShapes(a, &stagedB, onPair, 0, &found) != 0)
      rc = GK_FAILURE;
    std::free(stagedB.work);
  }
  if (rc != GK_SUCCESS || found.count == 0) {
    std::free(found.points);
    return rc;
  }
  std::qsort(found.points, static_cast<size_t>(found.count), sizeof(GkSysPoint), GksPComp);
  int32_t distinct = 1;
  for (int32_t i = 1; i < found.count; ++i)
    if (!samePoint(found.points[i], found.points[distinct - 1])) found.points[distinct++] = found.points[i];
  *points = found.points;
  *count = distinct;
  return GK_SUCCESS;
}
