// Vertices and paths of measured shapes.
#include <cmath>

#include "shape/gks_measures.h"
#include "shape/gks_parts.h"
#include "shape/gks_shape.h"

namespace {

int64_t rounded(long double product) {
  return static_cast<int64_t>(product >= 0 ? product + 0.5L : product - 0.5L);
}

}  // namespace

extern "C" {

void GksGetVertex(const GkShape *shape, int32_t index, GkMeasureVertex *vertex) {
  vertex->x = shape->points[index].x;
  vertex->y = shape->points[index].y;
  vertex->z = shape->zValues ? shape->zValues[index] : 0;
  vertex->m = shape->mValues ? shape->mValues[index] : GK_NO_MEASURE;
}

void GksPutVertex(const GkMeasureVertex *vertex, GkShape *target, int32_t position) {
  target->points[position] = GkSysPoint{vertex->x, vertex->y};
  if (target->zValues) target->zValues[position] = vertex->z;
  if (target->mValues) target->mValues[position] = vertex->m;
}

void GksCopyVertex(const GkShape *source, int32_t index, GkShape *target, int32_t position) {
  GkMeasureVertex v;
  GksGetVertex(source, index, &v);
  GksPutVertex(&v, target, position);
}

void GksInterpolateAtMeasure(const GkMeasureVertex *a, const GkMeasureVertex *b, int64_t m,
                             GkMeasureVertex *out) {
  if (a == nullptr || b == nullptr || out == nullptr) return;
  const long double t = static_cast<long double>(m - a->m) / static_cast<long double>(b->m - a->m);
  out->x = a->x + rounded(t * static_cast<long double>(b->x - a->x));
  out->y = a->y + rounded(t * static_cast<long double>(b->y - a->y));
  out->z = a->z + rounded(t * static_cast<long double>(b->z - a->z));
  out->m = m;
}

GK_ERROR_CODE GksWalkMeasurePaths(const GkShape *shape, GkMeasurePathVisitor visit, void *context) {
  const bool area = GksIsAreaKind(shape->kind);
  for (int32_t offset = 0; offset < shape->numPoints;) {
    const int32_t size = GksShapeGetPartSize(shape, offset);
    if (size < 1) return GK_INTEGRITY_ERROR;
    const int32_t partLast = offset + size - 1;
    if (!area) {
      const GK_ERROR_CODE rc = visit(context, offset, partLast, 1);
      if (rc != GK_SUCCESS) return rc;
    } else {
      for (int32_t first = offset; first <= partLast;) {
        const int32_t last = GksRingEnd(shape->points, first, partLast);
        if (last < 0) return GK_INTEGRITY_ERROR;
        const GK_ERROR_CODE rc = visit(context, first, last, first == offset);
        if (rc != GK_SUCCESS) return rc;
        first = last + 1;
      }
    }
    offset = partLast + 2;
  }
  return GK_SUCCESS;
}

}  // extern "C"
