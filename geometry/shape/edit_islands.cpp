// Adding and deleting holes of areas.
#include <cstdlib>

#include "shape/gks_edit_frame.h"
#include "shape/gks_staging.h"

namespace {

// The staged rings of a shape, released with it.
struct Staged {
  GkStagedShape staged{};
  explicit Staged(GkShape *shape) { staged.shape = shape; }
  ~Staged() { std::free(staged.work); }
  Staged(const Staged &) = delete;
  Staged &operator=(const Staged &) = delete;
  GK_ERROR_CODE stage() { return GksStageShape(&staged, nullptr); }
};

int32_t index_of(const GkShape *shape, const GkSysPoint *p) { return static_cast<int32_t>(p - shape->points); }

}  // namespace

extern "C" {

GK_ERROR_CODE GksShapeAddDonut(GkShape *shape, const GkSysPoint3M *records, int32_t count) {
  if (shape == nullptr || records == nullptr) return GK_NULL_ARGUMENT;
  if (count < 4) return GK_FAILURE;
  if (!GksIsAreaKind(shape->kind)) return GK_INVALID_KIND;
  const int64_t test[2] = {records[0].x + (records[1].x - records[0].x) / 2,
                           records[0].y + (records[1].y - records[0].y) / 2};
  int32_t after = -1;
  {
    Staged staged(shape);
    const GK_ERROR_CODE rc = staged.stage();
    if (rc != GK_SUCCESS) return rc;
    double smallest = 1e45;
    for (const GkStagedRing *ring = staged.staged.rings; ring != staged.staged.ringsEnd; ++ring) {
      if (!(ring->area > 0) || !GksPointInShell(test, ring)) continue;
      const double size = static_cast<double>(ring->maxX - ring->minX) * static_cast<double>(ring->maxY - ring->minY);
      if (size < smallest) {
        smallest = size;
        after = index_of(shape, ring->lastPoint);
      }
    }
  }
  if (after < 0) return GK_FAILURE;
  return gkedit::edit(shape, [&]() -> GK_ERROR_CODE {
    GksShapeInsertPoints(shape, after + 1, records, count);
    return GK_SUCCESS;
  });
}

GK_ERROR_CODE GksShapeDeleteDonut(GkShape *shape, const GkSysPoint *point) {
  if (shape == nullptr || point == nullptr) return GK_NULL_ARGUMENT;
  if (!GksIsAreaKind(shape->kind)) return GK_INVALID_KIND;
  int32_t first = -1, last = -1;
  {
    Staged staged(shape);
    const GK_ERROR_CODE rc = staged.stage();
    if (rc != GK_SUCCESS) return rc;
    for (const GkStagedRing *ring = staged.staged.rings; ring != staged.staged.ringsEnd && first < 0; ++ring) {
      if (!(ring->area < 0)) continue;
      for (const GkSysPoint *p = ring->firstPoint; p <= ring->lastPoint; ++p) {
        if (!GksSameXY(p, point)) continue;
        first = index_of(shape, ring->firstPoint);
        last = index_of(shape, ring->lastPoint);
        break;
      }
    }
  }
  if (first < 0) return GK_POINT_NOT_FOUND;
  return gkedit::edit(shape, [&]() -> GK_ERROR_CODE {
    GksShapeRemovePoints(shape, last + 1, first);
    return GK_SUCCESS;
  });
}

GK_ERROR_CODE GkShapeAddIsland(GkShape *shape, const VL_VLMPOINT *points, int32_t numPoints) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (points == nullptr) return GK_NULL_ARGUMENT;
  if (numPoints < 4) return GK_INVALID_VALUE;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  std::vector<GkSysPoint3M> ring;
  GK_ERROR_CODE rc = gkedit::reserve_more(shape, numPoints);
  if (rc == GK_SUCCESS) rc = gkedit::to_system(shape, points, numPoints, &ring);
  return rc == GK_SUCCESS ? GksShapeAddDonut(shape, ring.data(), numPoints) : rc;
}

GK_ERROR_CODE GkShapeDeleteIsland(GkShape *shape, const VL_POINT *point) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (point == nullptr) return GK_NULL_ARGUMENT;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  GkSysPoint p{};
  const GK_ERROR_CODE rc = GksSimplePointsToSystem(shape->coordRef, 1, point, nullptr, nullptr, &p, nullptr, nullptr);
  return rc == GK_SUCCESS ? GksShapeDeleteDonut(shape, &p) : rc;
}

}  // extern "C"
