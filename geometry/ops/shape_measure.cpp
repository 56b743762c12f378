/* Lengths, areas and chain counts of whole shapes. */
#include "ops/gmath.h"

#include "ops/shape_walk.h"

using gkops::forEachPart;
using gkops::forEachRing;
using gkops::kindFamily;

namespace {

/* Sum of f(first, last) over the paths of a line or the rings of an area. */
template <class F> double sumOverPaths(const GkShape &shape, F f) {
  const int family = kindFamily(shape);
  double total = 0.0;
  if (shape.points == nullptr || (family != GK_SHAPE_LINE && family != GK_SHAPE_SIMPLE_LINE && family != GK_SHAPE_AREA))
    return total;
  forEachPart(shape, [&](int32_t begin, int32_t end) {
    if (family != GK_SHAPE_AREA) {
      total += f(begin, end - 1);
      return;
    }
    forEachRing(shape.points, begin, end,
                [&](int32_t first, int32_t last) { total += f(first, last); });
  });
  return total;
}

} // namespace

extern "C" {

double GksShapeLength(const GkShape *shape) {
  return sumOverPaths(*shape, [&](int32_t first, int32_t last) {
    return GksPathLength(shape->points + first, shape->points + last);
  });
}

double GksShapeLength3D(const GkShape *shape) {
  if (shape->zValues == nullptr) return 0.0;
  return sumOverPaths(*shape, [&](int32_t first, int32_t last) {
    return GksPathLength3D(shape->points + first, shape->points + last, shape->zValues + first);
  });
}

double GksShapeArea(const GkShape *shape) {
  double total = 0.0;
  if (shape->points == nullptr) return total;
  const bool area = kindFamily(*shape) == GK_SHAPE_AREA;
  forEachPart(*shape, [&](int32_t begin, int32_t end) {
    if (!area) {
      total += GksShellArea(shape->points + begin, shape->points + end - 1);
      return;
    }
    forEachRing(shape->points, begin, end, [&](int32_t first, int32_t last) {
      total += GksShellArea(shape->points + first, shape->points + last);
    });
  });
  return total;
}

GK_ERROR_CODE GksCalcShapePaths(const GkShape *shape, GkPathCounts *counts) {
  *counts = {0, 0, 0};
  if (shape->points == nullptr) return GK_SUCCESS;
  const bool area = kindFamily(*shape) == GK_SHAPE_AREA;
  const int64_t *z = shape->zValues;
  bool closed = true;
  forEachPart(*shape, [&](int32_t begin, int32_t end) {
    ++counts->parts;
    auto addRun = [&](int32_t first, int32_t last) {
      counts->chains += GksCalcShellPaths(shape->points + first, z ? z + first : nullptr, last - first + 1);
    };
    if (!area) {
      addRun(begin, end - 1);
      return;
    }
    closed = closed && forEachRing(shape->points, begin, end, [&](int32_t first, int32_t last) {
      ++counts->rings;
      addRun(first, last);
    });
  });
  return closed ? GK_SUCCESS : GK_FAILURE;
}

} // extern "C"
