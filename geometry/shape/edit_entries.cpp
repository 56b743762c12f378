// Snapshots of shapes and moving entries inside a shape.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "shape/gks_changes.h"
#include "shape/gks_edit.h"
#include "shape/gks_shape.h"

struct GkShapeSnapshot {
  GkShape record;
  std::vector<GkSysPoint> points;
  std::vector<int64_t> z;
  std::vector<int64_t> m;
};

namespace {

template <typename T>
void move_entries(T *array, int32_t from, int32_t count, int32_t to) {
  if (array != nullptr && count > 0) std::memmove(array + to, array + from, sizeof(T) * count);
}

}  // namespace

extern "C" {

GkShapeSnapshot *GksShapeSaveCopy(const GkShape *shape) {
  auto *snapshot = new (std::nothrow) GkShapeSnapshot;
  if (snapshot == nullptr) return nullptr;
  try {
    const int32_t n = shape->numPoints;
    snapshot->record = *shape;
    snapshot->points.assign(shape->points, shape->points + n);
    if (shape->zValues) snapshot->z.assign(shape->zValues, shape->zValues + n);
    if (shape->mValues) snapshot->m.assign(shape->mValues, shape->mValues + n);
  } catch (const std::bad_alloc &) {
    delete snapshot;
    return nullptr;
  }
  return snapshot;
}

void GksShapeRestoreCopy(const GkShapeSnapshot *snapshot, GkShape *shape) {
  GksShapeChanged(shape);
  GkSysPoint *points = shape->points;
  int64_t *z = shape->zValues, *m = shape->mValues;
  const int32_t capacity = shape->capacity;
  *shape = snapshot->record;
  shape->points = points;
  shape->zValues = z;
  shape->mValues = m;
  shape->capacity = capacity;
  std::copy(snapshot->points.begin(), snapshot->points.end(), points);
  if (z) std::copy(snapshot->z.begin(), snapshot->z.end(), z);
  if (m) std::copy(snapshot->m.begin(), snapshot->m.end(), m);
}

void GksShapeFreeCopy(GkShapeSnapshot *snapshot) { delete snapshot; }

void GksShapeShiftPoints(GkShape *shape, int32_t from, int32_t n) {
  const int32_t count = shape->numPoints - from;
  move_entries(shape->points, from, count, from + n);
  move_entries(shape->zValues, from, count, from + n);
  move_entries(shape->mValues, from, count, from + n);
}

void GksShapeOpenGap(GkShape *shape, int32_t position, int32_t n) {
  GksShapeShiftPoints(shape, position, n);
  shape->numPoints += n;
}

void GksShapeRemovePoints(GkShape *shape, int32_t end, int32_t start) {
  if (end <= start) return;
  GksShapeShiftPoints(shape, end, start - end);
  shape->numPoints -= end - start;
}

void GksShapeInsertPoints(GkShape *shape, int32_t position, const GkSysPoint3M *records, int32_t n) {
  const int32_t count = n < 0 ? -n : n;
  GksShapeOpenGap(shape, position, count);
  for (int32_t i = 0; i < count; ++i) {
    const GkSysPoint3M &r = records[n < 0 ? count - 1 - i : i];
    shape->points[position + i] = GkSysPoint{r.x, r.y};
    if (shape->zValues) shape->zValues[position + i] = r.z;
    if (shape->mValues) shape->mValues[position + i] = r.m;
  }
}

void GksShapeCopyPoint(GkShape *shape, int32_t from, int32_t to) {
  shape->points[to] = shape->points[from];
  if (shape->zValues) shape->zValues[to] = shape->zValues[from];
  if (shape->mValues) shape->mValues[to] = shape->mValues[from];
}

}  // extern "C"
