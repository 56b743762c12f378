// Conversions between families and editing of whole parts.
#include <algorithm>
#include <memory>

#include "gk_coordref.h"
#include "gk_shape.h"
#include "shape/gks_edit_frame.h"
#include "shape/gks_parts.h"

namespace {

struct ShapeFree {
  void operator()(GkShape *shape) const { GkShapeFree(shape); }
};
using OwnedShape = std::unique_ptr<GkShape, ShapeFree>;

GK_ERROR_CODE bad_shape(GK_ERROR_CODE rc) {
  return rc == GK_FAILURE || rc == GK_INTEGRITY_ERROR ? GK_BAD_SHAPE : rc;
}

// A copy of target without a coordinate reference of its own making.
GK_ERROR_CODE work_copy(const GkShape *target, OwnedShape *work) {
  GkShape *raw = nullptr;
  GK_ERROR_CODE rc = GkShapeCreate(nullptr, &raw);
  work->reset(raw);
  if (rc == GK_SUCCESS) rc = GksShapeDuplicate(target, raw);
  return rc;
}

// Verifies the work shape (unless told not to) and copies it into target.
GK_ERROR_CODE commit(GkShape *work, GkShape *target, bool verify) {
  if (verify) {
    const GK_ERROR_CODE rc = GksShapeVerify(work);
    if (rc != GK_SUCCESS) return bad_shape(rc);
  }
  return GksShapeDuplicate(work, target);
}

int32_t part_size(const GkShape *shape, int32_t offset) {
  return GksKindFamily(shape->kind) == GK_SHAPE_POINT ? 1 : GksShapeGetPartSize(shape, offset);
}

// Gives work the value arrays that source has; entries already there get
// z 0 and no measure.
GK_ERROR_CODE add_value_arrays(GkShape *work, const GkShape *source, int32_t room) {
  const bool hadZ = work->zValues != nullptr, hadM = work->mValues != nullptr;
  const GK_ERROR_CODE rc = GksShapeAllocate(work, room, source->zValues != nullptr, source->mValues != nullptr);
  if (rc != GK_SUCCESS) return rc;
  if (!hadZ && work->zValues) std::fill(work->zValues, work->zValues + work->numPoints, 0);
  if (!hadM && work->mValues) std::fill(work->mValues, work->mValues + work->numPoints, GK_NO_MEASURE);
  return GK_SUCCESS;
}

// Writes source's entries at offset; missing z values become 0 and missing
// measures "no measure".
void write_part(const GkShape *source, GkShape *work, int32_t offset) {
  const int32_t n = source->numPoints;
  std::copy(source->points, source->points + n, work->points + offset);
  if (work->zValues) {
    if (source->zValues) std::copy(source->zValues, source->zValues + n, work->zValues + offset);
    else std::fill(work->zValues + offset, work->zValues + offset + n, 0);
  }
  if (work->mValues) {
    if (source->mValues) std::copy(source->mValues, source->mValues + n, work->mValues + offset);
    else std::fill(work->mValues + offset, work->mValues + offset + n, GK_NO_MEASURE);
  }
}

void put_separator(GkShape *shape, int32_t at) {
  shape->points[at] = GkSysPoint{GK_SEPARATOR_X, 0};
  if (shape->zValues) shape->zValues[at] = 0;
  if (shape->mValues) shape->mValues[at] = GK_NO_MEASURE;
}

GK_ERROR_CODE check_part_edit(const GkShape *source, int32_t partNum, const GkShape *target) {
  if (!GksShapeIsActive(source) || !GksShapeIsActive(target)) return GK_INVALID_SHAPE;
  if (partNum < 1) return GK_INVALID_PART;
  if (GkpIsReadOnly(target)) return GK_READ_ONLY_SHAPE;
  if (!GkCoordRefIsEqual(source->coordRef, target->coordRef)) return GK_INCOMPATIBLE_COORDREFS;
  return GK_SUCCESS;
}

bool other_family(const GkShape *source, const GkShape *target) {
  return target->numPoints > 0 && GksKindFamily(source->kind) != GksKindFamily(target->kind);
}

GK_ERROR_CODE convert(const GkShape *source, GkShape *target, GK_SHAPE_KIND kind) {
  if (!GksShapeIsActive(source) || !GksShapeIsActive(target)) return GK_INVALID_SHAPE;
  if (GkpIsReadOnly(target)) return GK_READ_ONLY_SHAPE;
  if (source->kind == GK_SHAPE_NIL) return GK_BAD_SHAPE;
  GK_ERROR_CODE rc = GksShapeDuplicate(source, target);
  if (rc != GK_SUCCESS) return rc;
  if (kind == GK_SHAPE_POINT) {
    for (int32_t i = target->numPoints - 1; i >= 0; --i) {
      if (GksIsSeparator(&target->points[i])) GksShapeRemovePoints(target, i + 1, i);
    }
  } else if ((kind == GK_SHAPE_LINE || kind == GK_SHAPE_SIMPLE_LINE) && GksIsAreaKind(target->kind)) {
    rc = GksAreaToPaths(target);
    if (rc != GK_SUCCESS) {
      GksShapeMakeEmpty(target);
      return rc;
    }
  }
  target->kind = kind;
  GksShapeSetCalcFlags(target, 0);
  rc = GksShapeVerify(target);
  if (rc != GK_SUCCESS) GksShapeMakeEmpty(target);
  return bad_shape(rc);
}

}  // namespace

extern "C" {

GK_ERROR_CODE GksAreaToPaths(GkShape *shape) {
  std::vector<GkSysPoint> points;
  std::vector<int64_t> z, m;
  auto put = [&](int32_t i) {
    points.push_back(shape->points[i]);
    if (shape->zValues) z.push_back(shape->zValues[i]);
    if (shape->mValues) m.push_back(shape->mValues[i]);
  };
  auto separate = [&] {
    if (points.empty()) return;
    points.push_back(GkSysPoint{GK_SEPARATOR_X, 0});
    if (shape->zValues) z.push_back(0);
    if (shape->mValues) m.push_back(GK_NO_MEASURE);
  };
  int32_t parts = 0;
  for (int32_t offset = 0; offset < shape->numPoints; ++parts) {
    const int32_t size = GksShapeGetPartSize(shape, offset);
    if (size < 1) return GK_INTEGRITY_ERROR;
    const int32_t last = offset + size - 1;
    for (int32_t start = offset; start <= last;) {
      const int32_t end = GksRingEnd(shape->points, start, last);
      if (end < 0) return GK_INTEGRITY_ERROR;
      separate();
      for (int32_t i = start; i <= end; ++i) put(i);
      start = end + 1;
    }
    offset = last + 2;
  }
  if (parts == 0) return GK_INTEGRITY_ERROR;
  const auto n = static_cast<int32_t>(points.size());
  const GK_ERROR_CODE rc = GksShapeAllocate(shape, n, 0, 0);
  if (rc != GK_SUCCESS) return rc;
  std::copy(points.begin(), points.end(), shape->points);
  std::copy(z.begin(), z.end(), shape->zValues);
  std::copy(m.begin(), m.end(), shape->mValues);
  shape->numPoints = n;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkShapeAsPoint(const GkShape *source, GkShape *target) {
  return convert(source, target, GK_SHAPE_POINT);
}
GK_ERROR_CODE GkShapeAsLine(const GkShape *source, GkShape *target) {
  return convert(source, target, GK_SHAPE_LINE);
}
GK_ERROR_CODE GkShapeAsSimpleLine(const GkShape *source, GkShape *target) {
  return convert(source, target, GK_SHAPE_SIMPLE_LINE);
}
GK_ERROR_CODE GkShapeAsPolygon(const GkShape *source, GkShape *target) {
  return convert(source, target, GK_SHAPE_AREA);
}

GK_ERROR_CODE GkShapeAddPart(const GkShape *source, GkShape *target, int32_t verify) {
  if (!GksShapeIsActive(source) || !GksShapeIsActive(target)) return GK_INVALID_SHAPE;
  if (GkpIsReadOnly(target)) return GK_READ_ONLY_SHAPE;
  OwnedShape work;
  GK_ERROR_CODE rc = work_copy(target, &work);
  if (rc == GK_SUCCESS) rc = GksShapeAddPart(source, work.get());
  return rc == GK_SUCCESS ? commit(work.get(), target, verify != 0) : rc;
}

GK_ERROR_CODE GkShapeInsertPart(const GkShape *source, int32_t partNum, GkShape *target) {
  GK_ERROR_CODE rc = check_part_edit(source, partNum, target);
  if (rc != GK_SUCCESS || source->kind == GK_SHAPE_NIL) return rc;
  if (other_family(source, target)) return GK_INCOMPATIBLE_KINDS;
  const int32_t offset = GksShapeGetPartOffset(target, partNum);
  if (offset < 0) {
    return partNum == GksShapeGetPartCount(target) + 1 ? GkShapeAddPart(source, target, 1)
                                                       : GK_INVALID_PART;
  }
  OwnedShape work;
  rc = work_copy(target, &work);
  GkShape *w = work.get();
  const int32_t n = source->numPoints;
  if (rc == GK_SUCCESS) rc = add_value_arrays(w, source, target->numPoints + n + 2);
  if (rc != GK_SUCCESS) return rc;
  const bool separated = GksKindFamily(source->kind) != GK_SHAPE_POINT;
  GksShapeOpenGap(w, offset, n + (separated ? 1 : 0));
  write_part(source, w, offset);
  if (separated) put_separator(w, offset + n);
  GksShapeSetCalcFlags(w, 0);
  return commit(w, target, true);
}

GK_ERROR_CODE GkShapeReplacePart(const GkShape *source, int32_t partNum, GkShape *target) {
  GK_ERROR_CODE rc = check_part_edit(source, partNum, target);
  if (rc != GK_SUCCESS || source->kind == GK_SHAPE_NIL) return rc;
  if (other_family(source, target)) return GK_INCOMPATIBLE_KINDS;
  const int32_t offset = GksShapeGetPartOffset(target, partNum);
  if (offset < 0) return GK_INVALID_PART;
  const int32_t size = part_size(target, offset);
  if (size < 1) return GK_INTEGRITY_ERROR;
  OwnedShape work;
  rc = work_copy(target, &work);
  GkShape *w = work.get();
  const int32_t n = source->numPoints;
  if (rc == GK_SUCCESS) rc = add_value_arrays(w, source, target->numPoints - size + n + 1);
  if (rc != GK_SUCCESS) return rc;
  GksShapeShiftPoints(w, offset + size, n - size);
  w->numPoints += n - size;
  write_part(source, w, offset);
  GksShapeSetCalcFlags(w, 0);
  return commit(w, target, true);
}

GK_ERROR_CODE GkShapeDeletePart(GkShape *shape, int32_t partNum) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (partNum < 1) return GK_INVALID_PART;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  if (shape->kind == GK_SHAPE_NIL) return GK_SUCCESS;
  const int32_t offset = GksShapeGetPartOffset(shape, partNum);
  if (offset < 0) return GK_INVALID_PART;
  const int32_t size = part_size(shape, offset);
  if (size < 1) return GK_INTEGRITY_ERROR;
  OwnedShape work;
  const GK_ERROR_CODE rc = work_copy(shape, &work);
  if (rc != GK_SUCCESS) return rc;
  GkShape *w = work.get();
  int32_t start = offset, end = offset + size;
  if (GksKindFamily(w->kind) != GK_SHAPE_POINT) {
    // The separator behind the part goes with it; the last part takes the
    // one before it, so that no separator is left at the end.
    if (end < w->numPoints) ++end;
    else if (start > 0) --start;
  }
  GksShapeRemovePoints(w, end, start);
  GksShapeSetCalcFlags(w, 0);
  if (w->numPoints == 0) {
    GksShapeMakeEmpty(w);
    return commit(w, shape, false);
  }
  return commit(w, shape, true);
}

}  // extern "C"
