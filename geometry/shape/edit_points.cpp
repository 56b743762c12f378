// Deleting, moving and appending points.
#include "shape/gks_edit_frame.h"
#include "shape/gks_measures.h"

namespace {

using gkedit::same_entry;

struct Paths {
  int32_t first;
  int32_t last;
};

// Line paths: the runs between separators.
std::vector<Paths> line_paths(const GkShape *shape) {
  std::vector<Paths> paths;
  int32_t start = 0;
  for (int32_t i = 0; i <= shape->numPoints; ++i) {
    if (i == shape->numPoints || GksIsSeparator(&shape->points[i])) {
      if (i - start >= 2) paths.push_back({start, i - 1});
      start = i + 1;
    }
  }
  return paths;
}

struct RingStarts {
  const GkShape *shape;
  GkSysPoint3M point;
};

// A ring that starts at the deleted point closes at its second entry.
GK_ERROR_CODE reclose_ring(void *context, int32_t first, int32_t last, int) {
  auto &r = *static_cast<RingStarts *>(context);
  GkShape *shape = const_cast<GkShape *>(r.shape);
  const GkSysPoint &p = shape->points[first];
  if (p.x == r.point.x && p.y == r.point.y && last > first + 1) GksShapeCopyPoint(shape, first + 1, last);
  return GK_SUCCESS;
}

}  // namespace

extern "C" {

GK_ERROR_CODE GksShapeDeletePoint(GkShape *shape, const GkSysPoint3M *point) {
  if (shape == nullptr || point == nullptr) return GK_NULL_ARGUMENT;
  if (point->x < 0 || point->y < 0) return GK_INVALID_SYSTEM_UNITS;
  return gkedit::edit(shape, [&]() -> GK_ERROR_CODE {
    if (GksIsAreaKind(shape->kind)) {
      RingStarts rings{shape, *point};
      const GK_ERROR_CODE rc = GksWalkMeasurePaths(shape, reclose_ring, &rings);
      if (rc != GK_SUCCESS) return rc;
    }
    int32_t kept = 0;
    for (int32_t i = 0; i < shape->numPoints; ++i) {
      if (!same_entry(shape, i, *point)) GksShapeCopyPoint(shape, i, kept++);
    }
    if (kept == shape->numPoints) return GK_POINT_NOT_FOUND;
    shape->numPoints = kept;
    return GK_SUCCESS;
  });
}

GK_ERROR_CODE GksShapeMovePoint(GkShape *shape, const GkSysPoint3M *from, const GkSysPoint3M *to) {
  if (shape == nullptr || from == nullptr || to == nullptr) return GK_NULL_ARGUMENT;
  if (to->x < 0 || to->y < 0) return GK_INVALID_SYSTEM_UNITS;
  return gkedit::edit(shape, [&]() -> GK_ERROR_CODE {
    bool moved = false;
    for (int32_t i = 0; i < shape->numPoints; ++i) {
      if (!same_entry(shape, i, *from)) continue;
      shape->points[i] = GkSysPoint{to->x, to->y};
      if (shape->zValues) shape->zValues[i] = to->z;
      if (shape->mValues) shape->mValues[i] = to->m;
      moved = true;
    }
    return moved ? GK_SUCCESS : GK_POINT_NOT_FOUND;
  });
}

GK_ERROR_CODE GksShapeExtendLine(GkShape *shape, const GkSysPoint3M *end, const GkSysPoint3M *records,
                                 int32_t count) {
  if (shape == nullptr || end == nullptr) return GK_NULL_ARGUMENT;
  if (count < 1) return GK_FAILURE;
  const unsigned family = GksKindFamily(shape->kind);
  if (family != GK_SHAPE_LINE && family != GK_SHAPE_SIMPLE_LINE) return GK_INVALID_KIND;
  for (const Paths &path : line_paths(shape)) {
    const bool closed = GksSameXY(&shape->points[path.first], &shape->points[path.last]);
    if (family == GK_SHAPE_SIMPLE_LINE && closed) continue;
    if (same_entry(shape, path.first, *end)) {
      return gkedit::edit(shape, [&]() -> GK_ERROR_CODE {
        GksShapeInsertPoints(shape, path.first, records, -count);
        return GK_SUCCESS;
      });
    }
    if (same_entry(shape, path.last, *end)) {
      return gkedit::edit(shape, [&]() -> GK_ERROR_CODE {
        GksShapeInsertPoints(shape, path.last + 1, records, count);
        return GK_SUCCESS;
      });
    }
  }
  return GK_INVALID_END_POINT;
}

GK_ERROR_CODE GkShapeDeletePoint(GkShape *shape, const VL_VLMPOINT *point) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (point == nullptr) return GK_NULL_ARGUMENT;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  std::vector<GkSysPoint3M> p;
  const GK_ERROR_CODE rc = gkedit::to_system(shape, point, 1, &p);
  return rc == GK_SUCCESS ? GksShapeDeletePoint(shape, p.data()) : rc;
}

GK_ERROR_CODE GkShapeMovePoint(GkShape *shape, const VL_VLMPOINT *fromPoint,
                               const VL_VLMPOINT *toPoint) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (fromPoint == nullptr || toPoint == nullptr) return GK_NULL_ARGUMENT;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  std::vector<GkSysPoint3M> from, to;
  GK_ERROR_CODE rc = gkedit::to_system(shape, fromPoint, 1, &from);
  if (rc == GK_SUCCESS) rc = gkedit::to_system(shape, toPoint, 1, &to);
  return rc == GK_SUCCESS ? GksShapeMovePoint(shape, from.data(), to.data()) : rc;
}

GK_ERROR_CODE GkShapeExtendLine(GkShape *shape, const VL_VLMPOINT *endPoint,
                                const VL_VLMPOINT *points, int32_t numPoints) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (endPoint == nullptr || points == nullptr) return GK_NULL_ARGUMENT;
  if (numPoints < 1) return GK_INVALID_VALUE;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  std::vector<GkSysPoint3M> end, added;
  GK_ERROR_CODE rc = gkedit::to_system(shape, endPoint, 1, &end);
  if (rc == GK_SUCCESS) rc = gkedit::to_system(shape, points, numPoints, &added);
  if (rc == GK_SUCCESS) rc = gkedit::reserve_more(shape, numPoints);
  return rc == GK_SUCCESS ? GksShapeExtendLine(shape, end.data(), added.data(), numPoints) : rc;
}

}  // extern "C"
