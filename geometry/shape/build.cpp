// Building simple lines and polygons from the segments of a line.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "gk_generate.h"
#include "ops/mconnect.h"
#include "shape/gks_coordref.h"
#include "shape/gks_generate.h"
#include "shape/gks_shape.h"
#include "shape/gks_staging.h"

namespace {

constexpr int32_t kSimpleLines = 1;

struct BuildRing {
  std::vector<GkSysPoint> points;
  double area;
  GkSysEnvelope box;
  int32_t group = 0;
};

struct Build {
  GkShape *target;
  std::vector<BuildRing> rings;
};

GK_ERROR_CODE put(GkShape *t, const GkSysPoint3M &p) {
  if (t->numPoints >= t->capacity) {
    const GK_ERROR_CODE rc = GksShapeAllocate(t, t->numPoints + 1, 0, 0);
    if (rc != GK_SUCCESS) return rc;
  }
  t->points[t->numPoints] = GkSysPoint{p.x, p.y};
  if (t->zValues) t->zValues[t->numPoints] = p.z;
  if (t->mValues) t->mValues[t->numPoints] = p.m;
  ++t->numPoints;
  return GK_SUCCESS;
}

GK_ERROR_CODE put_separator(GkShape *t) {
  t->kind = static_cast<GK_SHAPE_KIND>(t->kind | GK_SHAPE_MULTIPART);
  return put(t, GkSysPoint3M{GK_SEPARATOR_X, 0, 0, GK_NO_MEASURE});
}

template <typename Point>
GkSysPoint3M widen(const Point &p) {
  if constexpr (sizeof(Point) == sizeof(GkSysPoint3M)) return p;
  else return GkSysPoint3M{p.x, p.y, 0, GK_NO_MEASURE};
}

template <typename Point>
int32_t append_path(void *context, const void *points, int32_t count, double) {
  GkShape *t = static_cast<Build *>(context)->target;
  const auto *p = static_cast<const Point *>(points);
  GK_ERROR_CODE rc = t->numPoints > 0 ? put_separator(t) : GK_SUCCESS;
  for (int32_t i = 0; i < count && rc == GK_SUCCESS; ++i) rc = put(t, widen(p[i]));
  return rc;
}

int32_t collect_ring(void *context, const void *points, int32_t count, double area) {
  auto &build = *static_cast<Build *>(context);
  const auto *p = static_cast<const GkSysPoint *>(points);
  BuildRing ring{std::vector<GkSysPoint>(p, p + count), area, {INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN}};
  for (const GkSysPoint &q : ring.points) {
    ring.box.minx = std::min(ring.box.minx, q.x), ring.box.miny = std::min(ring.box.miny, q.y);
    ring.box.maxx = std::max(ring.box.maxx, q.x), ring.box.maxy = std::max(ring.box.maxy, q.y);
  }
  build.rings.push_back(std::move(ring));
  return 0;
}

bool holds(const GkSysEnvelope &outer, const GkSysEnvelope &inner) {
  return outer.minx <= inner.minx && outer.miny <= inner.miny && outer.maxx >= inner.maxx && outer.maxy >= inner.maxy;
}

// Whether the ring, as an area, holds the point.
GK_ERROR_CODE ring_holds(const BuildRing &ring, const GkSysPoint &p, bool *inside) {
  GkShape shape{};
  shape.points = const_cast<GkSysPoint *>(ring.points.data());
  shape.numPoints = static_cast<int32_t>(ring.points.size());
  shape.capacity = shape.numPoints;
  shape.kind = GK_SHAPE_AREA;
  GkStagedShape staged{};
  staged.shape = &shape;
  const GK_ERROR_CODE rc = GksStageShape(&staged, nullptr);
  if (rc == GK_SUCCESS) {
    const int64_t xy[2] = {p.x, p.y};
    *inside = GksPointInArea(xy, &staged) != 0;
  }
  std::free(staged.work);
  return rc;
}

GK_ERROR_CODE assemble(std::vector<BuildRing> &rings, GkShape *t) {
  if (rings.empty()) return GK_RING_NOT_CLOSED;
  const auto outers = std::count_if(rings.begin(), rings.end(), [](const BuildRing &r) { return r.area > 0; });
  if (outers == 0) return GK_BAD_SHAPE;
  std::vector<std::vector<const BuildRing *>> groups;
  if (outers == 1) {
    if (rings.size() > 1 && rings.front().area < 0) {
      std::iter_swap(rings.begin(), std::find_if(rings.begin(), rings.end(), [](const BuildRing &r) { return r.area > 0; }));
    }
    groups.emplace_back();
    for (const BuildRing &r : rings) groups.back().push_back(&r);
  } else if (outers == static_cast<long>(rings.size())) {
    for (const BuildRing &r : rings) groups.push_back({&r});
  } else {
    std::stable_sort(rings.begin(), rings.end(),
                     [](const BuildRing &a, const BuildRing &b) { return std::fabs(a.area) < std::fabs(b.area); });
    for (size_t i = 0; i < rings.size(); ++i) {
      BuildRing &r = rings[i];
      if (r.area > 0) {
        r.group = static_cast<int32_t>(i);
        continue;
      }
      const GkSysPoint mid{r.points[0].x + (r.points[1].x - r.points[0].x) / 2,
                           r.points[0].y + (r.points[1].y - r.points[0].y) / 2};
      for (size_t j = i + 1; j < rings.size(); ++j) {
        if (rings[j].area < 0 || !holds(rings[j].box, r.box)) continue;
        bool inside = false;
        const GK_ERROR_CODE rc = ring_holds(rings[j], mid, &inside);
        if (rc != GK_SUCCESS) return rc;
        if (inside) {
          r.group = static_cast<int32_t>(j);
          break;
        }
      }
    }
    std::stable_sort(rings.begin(), rings.end(), [](const BuildRing &a, const BuildRing &b) {
      return a.group != b.group ? a.group < b.group : a.area > b.area;
    });
    for (size_t i = 0; i < rings.size(); ++i) {
      if (i == 0 || rings[i].group != rings[i - 1].group) groups.emplace_back();
      groups.back().push_back(&rings[i]);
    }
  }
  for (size_t g = 0; g < groups.size(); ++g) {
    GK_ERROR_CODE rc = g > 0 ? put_separator(t) : GK_SUCCESS;
    for (const BuildRing *r : groups[g]) {
      for (size_t i = 0; i < r->points.size() && rc == GK_SUCCESS; ++i) rc = put(t, widen(r->points[i]));
    }
    if (rc != GK_SUCCESS) return rc;
  }
  return GK_SUCCESS;
}

template <typename Segment, typename Dart>
GK_ERROR_CODE build(const GkShape *source, int32_t mode, int32_t dissolve, int32_t mask, GkShape *target) {
  const bool values = sizeof(Segment) == sizeof(GkSegment3M);
  const int32_t n = source->numPoints;
  std::vector<Dart> space(3 * static_cast<size_t>(std::max(n, 1)));
  auto *segments = reinterpret_cast<Segment *>(space.data());
  int32_t count = 0;
  auto vertex = [&](int32_t i) {
    return GkSysPoint3M{source->points[i].x, source->points[i].y, source->zValues ? source->zValues[i] : 0,
                        source->mValues ? source->mValues[i] : 0};
  };
  for (int32_t i = 0; i + 1 < n; ++i) {
    if (GksIsSeparator(&source->points[i]) || GksIsSeparator(&source->points[i + 1])) continue;
    if constexpr (sizeof(Segment) == sizeof(GkSegment3M)) {
      segments[count++] = Segment{vertex(i), vertex(i + 1)};
    } else {
      segments[count++] = Segment{source->points[i], source->points[i + 1]};
    }
  }
  const int32_t simple = mode == kSimpleLines ? 1 : 0;
  const int32_t darts = values ? GksMLIndex3M(segments, count, simple, dissolve) : GksMLIndex(segments, count, simple, dissolve);
  if (darts < 1) return GK_BAD_SHAPE;
  Build ctx{target, {}};
  int32_t joined;
  if constexpr (sizeof(Segment) == sizeof(GkSegment3M)) {
    joined = GksMConnect3M(space.data(), darts, mode, mask, append_path<GkSysPoint3M>, &ctx);
  } else {
    joined = GksMConnect(space.data(), darts, mode, mode == kSimpleLines ? append_path<GkSysPoint> : collect_ring, &ctx);
  }
  if (joined <= 0) return joined == 0 ? GK_BAD_SHAPE : joined;
  if (!values && mode != kSimpleLines) return assemble(ctx.rings, target);
  return GK_SUCCESS;
}

}  // namespace

extern "C" GK_ERROR_CODE GkShapeBuild(const GkShape *source, int32_t mode, int32_t dissolve, int32_t matchMask,
                                      GkShape *target) {
  if (!GksShapeIsActive(source) || !GksShapeIsActive(target)) return GK_INVALID_SHAPE;
  if (GkpIsReadOnly(target)) return GK_READ_ONLY_SHAPE;
  if (!(source->kind & GK_SHAPE_LINE)) return GK_INVALID_KIND;
  if (source == target) return GK_INVALID_SHAPE;
  const bool values = source->zValues || source->mValues;
  GK_ERROR_CODE rc = GksGeneratorReset(target, 2 * source->numPoints, source->zValues != nullptr,
                                       source->mValues != nullptr);
  if (rc != GK_SUCCESS) return rc;
  target->kind = mode == kSimpleLines ? GK_SHAPE_SIMPLE_LINE : GK_SHAPE_AREA;
  // The path connection reports nothing for any other mode.
  if (mode < 1 || mode > 5) rc = GK_BAD_SHAPE;
  else {
    try {
      rc = values ? build<GkSegment3M, GkDart3M>(source, mode, dissolve, matchMask, target)
                  : build<GkSegment, GkDart>(source, mode, dissolve, matchMask, target);
    } catch (const std::bad_alloc &) {
      rc = GK_OUT_OF_MEMORY;
    }
  }
  if (rc == GK_SUCCESS) rc = GksGeneratorVerify(target);
  else GksShapeMakeEmpty(target);
  if (rc == GK_SUCCESS) GksCoordRefMemcpy(target->coordRef, source->coordRef);
  return rc;
}
