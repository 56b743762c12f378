// Changing, deleting and rounding a stretch of a path.
#include <algorithm>
#include <cmath>

#include "ops/gmath.h"
#include "shape/gks_edit_frame.h"
#include "shape/gks_measures.h"

namespace {

using gkedit::same_entry;

constexpr int32_t kLeastArcPoints = 16;
constexpr int32_t kMostArcPoints = 400;

struct Path {
  int32_t first;
  int32_t last;
  bool closed;
};

GK_ERROR_CODE collect_ring(void *context, int32_t first, int32_t last, int) {
  static_cast<std::vector<Path> *>(context)->push_back({first, last, true});
  return GK_SUCCESS;
}

// Line paths run between separators; area paths are rings.
GK_ERROR_CODE paths_of(const GkShape *shape, std::vector<Path> *paths) {
  if (GksIsAreaKind(shape->kind)) return GksWalkMeasurePaths(shape, collect_ring, paths);
  const bool simple = GksKindFamily(shape->kind) == GK_SHAPE_SIMPLE_LINE;
  int32_t start = 0;
  for (int32_t i = 0; i <= shape->numPoints; ++i) {
    if (i < shape->numPoints && !GksIsSeparator(&shape->points[i])) continue;
    const int32_t last = i - 1;
    if (last - start >= 1) {
      const bool closed = simple && GksSameXY(&shape->points[start], &shape->points[last]) &&
                          (!shape->zValues || shape->zValues[start] == shape->zValues[last]);
      paths->push_back({start, last, closed});
    }
    start = i + 1;
  }
  return GK_SUCCESS;
}

bool same_point(const GkSysPoint3M &a, const GkSysPoint3M &b, bool withZ) {
  return a.x == b.x && a.y == b.y && (!withZ || a.z == b.z);
}

}  // namespace

extern "C" {

// Finds the stretch first .. (middle ..) last in the path's entries.
int32_t GksShapeMatchPath(const GkShape *shape, int32_t start, int32_t end, const GkSysPoint3M *first,
                          const GkSysPoint3M *middle, const GkSysPoint3M *last, int32_t closed,
                          int32_t *posFirst, int32_t *posLast) {
  const bool withZ = shape->zValues != nullptr;
  if (middle && (same_point(*middle, *first, withZ) || same_point(*middle, *last, withZ))) middle = nullptr;
  const bool oneEnd = same_point(*first, *last, withZ);
  if (middle == nullptr) {
    if (oneEnd) return 0;
    for (int32_t i = start; i < end; ++i) {
      if (same_entry(shape, i, *first) && same_entry(shape, i + 1, *last)) {
        *posFirst = i, *posLast = i + 1;
        return 1;
      }
      if (same_entry(shape, i, *last) && same_entry(shape, i + 1, *first)) {
        *posLast = i, *posFirst = i + 1;
        return -1;
      }
    }
    return 0;
  }
  struct Occurrence {
    int32_t pos;
    bool isFirst, isMiddle, isLast;
  };
  std::vector<Occurrence> occ;
  const int32_t stop = closed ? end - 1 : end;  // a ring's closing entry repeats its start
  for (int32_t i = start; i <= stop; ++i) {
    const Occurrence o{i, same_entry(shape, i, *first), same_entry(shape, i, *middle), same_entry(shape, i, *last)};
    if (o.isFirst || o.isMiddle || o.isLast) occ.push_back(o);
  }
  const auto n = static_cast<int32_t>(occ.size());
  // A run from occurrence k: one end, one or more middles, the other end.
  auto run = [&](int32_t k, bool fromFirst, int32_t *endAt) {
    const Occurrence &head = occ[static_cast<size_t>(k)];
    if (fromFirst ? !head.isFirst : !head.isLast) return false;
    int32_t j = 1, middles = 0;
    for (; j < n && (closed || k + j < n); ++j) {
      const Occurrence &o = occ[static_cast<size_t>((k + j) % n)];
      if (o.isMiddle) {
        ++middles;
        continue;
      }
      if (middles > 0 && (fromFirst ? o.isLast : o.isFirst)) {
        *endAt = o.pos;
        return true;
      }
      return false;
    }
    return false;
  };
  auto found = [&](int32_t k, bool fromFirst, int32_t endAt) {
    const int32_t headPos = occ[static_cast<size_t>(k)].pos;
    *posFirst = fromFirst ? headPos : endAt;
    *posLast = fromFirst ? endAt : headPos;
    return fromFirst ? 1 : -1;
  };
  int32_t endAt = 0;
  if (!closed) {  // the earliest run, whichever end it starts from
    for (int32_t k = 0; k < n; ++k) {
      for (const bool fromFirst : {true, false}) {
        if (run(k, fromFirst, &endAt)) return found(k, fromFirst, endAt);
      }
    }
    return 0;
  }
  for (const bool fromFirst : {true, false}) {  // on a ring, runs from the first point win
    for (int32_t k = 0; k < n; ++k) {
      if (run(k, fromFirst, &endAt)) return found(k, fromFirst, endAt);
    }
  }
  return 0;
}

GK_ERROR_CODE GksShapeChangePath(GkShape *shape, const GkSysPoint3M *first, const GkSysPoint3M *middle,
                                 const GkSysPoint3M *last, const GkSysPoint3M *records, int32_t count) {
  if (shape == nullptr || first == nullptr || last == nullptr) return GK_NULL_ARGUMENT;
  if (records != nullptr && count < 1) return GK_FAILURE;
  const unsigned family = GksKindFamily(shape->kind);
  if (family != GK_SHAPE_LINE && family != GK_SHAPE_SIMPLE_LINE && family != GK_SHAPE_AREA) return GK_INVALID_KIND;
  std::vector<Path> paths;
  GK_ERROR_CODE rc = paths_of(shape, &paths);
  if (rc != GK_SUCCESS) return rc;
  for (const Path &path : paths) {
    int32_t pf = 0, pl = 0;
    const int32_t direction =
        GksShapeMatchPath(shape, path.first, path.last, first, middle, last, path.closed, &pf, &pl);
    if (direction == 0) continue;
    const int32_t n = records == nullptr ? 0 : (direction > 0 ? count : -count);
    return gkedit::edit(shape, [&]() -> GK_ERROR_CODE {
      const int32_t lower = std::min(pf, pl), higher = std::max(pf, pl);
      const bool inside = (direction > 0) == (pf < pl);
      if (inside) {
        GksShapeRemovePoints(shape, higher, lower + 1);
        if (n != 0) GksShapeInsertPoints(shape, lower + 1, records, n);
        return GK_SUCCESS;
      }
      // The stretch runs over the ring's closing point: keep lower..higher
      // and close the ring with a copy of the lower entry.
      GksShapeRemovePoints(shape, path.last + 1, higher + 1);
      GksShapeOpenGap(shape, higher + 1, 1);
      GksShapeCopyPoint(shape, lower, higher + 1);
      GksShapeRemovePoints(shape, lower, path.first);
      const int32_t at = higher + 1 - (lower - path.first);
      if (n != 0) GksShapeInsertPoints(shape, at, records, n);
      return GK_SUCCESS;
    });
  }
  return GK_PATH_NOT_FOUND;
}

GK_ERROR_CODE GksShapeReplacePathWithArc(GkShape *shape, const GkSysPoint3M *first, const GkSysPoint3M *middle,
                                         const GkSysPoint3M *last, double radius, int32_t numPoints) {
  if (shape == nullptr || first == nullptr || last == nullptr) return GK_NULL_ARGUMENT;
  const unsigned family = GksKindFamily(shape->kind);
  if (family != GK_SHAPE_LINE && family != GK_SHAPE_SIMPLE_LINE && family != GK_SHAPE_AREA) return GK_INVALID_KIND;
  const int32_t size = std::clamp(numPoints < 0 ? -numPoints : numPoints, kLeastArcPoints, kMostArcPoints);
  const GkSysPoint a{first->x, first->y}, b{last->x, last->y};
  double centre[2];
  if (GksCalcArcCenter(&a, &b, radius, centre) != GK_SUCCESS) return GK_INVALID_RADIUS;
  const GkSysPoint c{std::llround(centre[0]), std::llround(centre[1])};
  std::vector<GkCircleTemplateEntry> entries(static_cast<size_t>(size));
  GkCircleTemplate tmpl{size, entries.data()};
  if (GksGenerateCircleTemplate(&tmpl) != GK_SUCCESS) return GK_FAILURE;
  std::vector<GkSysPoint> arc(static_cast<size_t>(size) + 2);
  const bool reversed = numPoints < 0;
  const int32_t k = GksTemplateArcSegment(reversed ? &b : &a, reversed ? &a : &b, &c, std::fabs(radius), &tmpl,
                                          arc.data());
  if (k < 3) return GK_SUCCESS;
  if (reversed) std::reverse(arc.begin() + 1, arc.begin() + k - 1);
  std::vector<GkSysPoint3M> inner(static_cast<size_t>(k - 2));
  auto along = [&](int64_t from, int64_t to, int32_t i) {
    return static_cast<int64_t>(from + static_cast<double>(i) * static_cast<double>(to - from) / (k - 1) + 0.5);
  };
  for (int32_t i = 1; i <= k - 2; ++i) {
    inner[static_cast<size_t>(i - 1)] =
        GkSysPoint3M{arc[static_cast<size_t>(i)].x, arc[static_cast<size_t>(i)].y, along(first->z, last->z, i),
                     along(first->m, last->m, i)};
  }
  return GksShapeChangePath(shape, first, middle, last, inner.data(), k - 2);
}

GK_ERROR_CODE GkShapeChangePath(GkShape *shape, const VL_VLMPOINT *firstPoint, const VL_VLMPOINT *midPoint,
                                const VL_VLMPOINT *lastPoint, const VL_VLMPOINT *points, int32_t numPoints) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (firstPoint == nullptr || lastPoint == nullptr || (points == nullptr && numPoints != 0)) return GK_NULL_ARGUMENT;
  if (numPoints < 0) return GK_INVALID_VALUE;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  std::vector<GkSysPoint3M> f, m, l, added;
  GK_ERROR_CODE rc = gkedit::to_system(shape, firstPoint, 1, &f);
  if (rc == GK_SUCCESS && midPoint) rc = gkedit::to_system(shape, midPoint, 1, &m);
  if (rc == GK_SUCCESS) rc = gkedit::to_system(shape, lastPoint, 1, &l);
  if (rc == GK_SUCCESS && numPoints > 0) rc = gkedit::to_system(shape, points, numPoints, &added);
  if (rc == GK_SUCCESS) rc = gkedit::reserve_more(shape, numPoints + 1);
  if (rc != GK_SUCCESS) return rc;
  return GksShapeChangePath(shape, f.data(), midPoint ? m.data() : nullptr, l.data(),
                            numPoints > 0 ? added.data() : nullptr, numPoints);
}

GK_ERROR_CODE GkShapeDeletePath(GkShape *shape, const VL_VLMPOINT *firstPoint, const VL_VLMPOINT *midPoint,
                                const VL_VLMPOINT *lastPoint) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (midPoint == nullptr) return GK_NULL_ARGUMENT;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  return GkShapeChangePath(shape, firstPoint, midPoint, lastPoint, nullptr, 0);
}

GK_ERROR_CODE GkShapeReplacePathWithArc(GkShape *shape, const VL_VLMPOINT *firstPoint,
                                        const VL_VLMPOINT *midPoint, const VL_VLMPOINT *lastPoint,
                                        LFLOAT radius, int32_t numPoints) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (firstPoint == nullptr || lastPoint == nullptr) return GK_NULL_ARGUMENT;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  std::vector<GkSysPoint3M> f, m, l;
  GK_ERROR_CODE rc = gkedit::to_system(shape, firstPoint, 1, &f);
  if (rc == GK_SUCCESS && midPoint) rc = gkedit::to_system(shape, midPoint, 1, &m);
  if (rc == GK_SUCCESS) rc = gkedit::to_system(shape, lastPoint, 1, &l);
  int64_t r = 0;
  if (rc == GK_SUCCESS) rc = GksValueToSystem(0.0, shape->coordRef->xyUnits, std::fabs(radius), &r);
  if (rc == GK_SUCCESS) rc = gkedit::reserve_more(shape, kMostArcPoints + 3);
  if (rc != GK_SUCCESS) return rc;
  const double signedRadius = radius < 0 ? -static_cast<double>(r) : static_cast<double>(r);
  return GksShapeReplacePathWithArc(shape, f.data(), midPoint ? m.data() : nullptr, l.data(), signedRadius,
                                    numPoints);
}

}  // extern "C"
