// Public queries of a shape: kind, counts and points in plane units.
#include <cstdlib>

#include "gk_coordref.h"
#include "gk_shape.h"
#include "shape/gks_parts.h"
#include "shape/gks_shape.h"
#include "shape/gks_units.h"

namespace {

bool has_kind_bit(const GkShape *shape, uint16_t bit) {
  return GksShapeIsActive(shape) && (shape->kind & bit) != 0;
}

// Builds a sorted index for a long part, freed on scope exit; without it
// the ring searches fall back to the linear form.
class PartIndex {
 public:
  PartIndex(const GkShape *shape, int32_t first, int32_t last) {
    if (last - first > GK_SORTED_INDEX_THRESHOLD &&
        GksShapeSortPointArray(shape, first, last, &index_, &length_) != GK_SUCCESS) {
      release();
    }
  }
  ~PartIndex() { release(); }
  PartIndex(const PartIndex &) = delete;
  PartIndex &operator=(const PartIndex &) = delete;

  // Entries of the ring starting at start (0 when it does not close).
  int32_t ring_size(const GkShape *shape, int32_t start, int32_t last) const {
    return GksShapeGetSubPartSize(shape, start, last, index_, length_);
  }

 private:
  void release() {
    std::free(index_);
    index_ = nullptr;
    length_ = 0;
  }
  GkPointRef *index_ = nullptr;
  int32_t length_ = 0;
};

// Writes plane points into the caller's arrays at a running position.
struct PointSink {
  const GkShape *shape;
  VL_POINT *points;
  LFLOAT *z;
  LFLOAT *m;
  GkPointRoom room{INT32_MAX, INT32_MAX, INT32_MAX};
  int32_t written = 0;

  bool fits(int32_t count) const { return count <= room.points - written; }

  void append(int32_t first, int32_t count, bool reverse) {
    const int64_t *zs = shape->zValues ? shape->zValues + first : nullptr;
    const int64_t *ms = shape->mValues ? shape->mValues + first : nullptr;
    GksSimplePointsToPlane(shape->coordRef, count, reverse ? 1 : 0, shape->points + first, zs, ms,
                           points + written, z ? z + written : nullptr,
                           m ? m + written : nullptr);
    written += count;
  }
};

// Appends the rings of part first..last one by one, reversed when asked,
// noting where each begins. Returns -2008 for a ring that does not close.
GK_ERROR_CODE append_rings(const GkShape *shape, int32_t first, int32_t last, bool reverse,
                           PointSink &sink, int32_t *ringOffsets, int32_t *ringCount) {
  const PartIndex index(shape, first, last);
  int32_t start = first;
  do {
    const int32_t size = index.ring_size(shape, start, last);
    if (size < 1 || !sink.fits(size)) return GK_INTEGRITY_ERROR;
    if (ringOffsets != nullptr) {
      if (*ringCount >= sink.room.rings) return GK_INTEGRITY_ERROR;
      ringOffsets[*ringCount] = sink.written;
    }
    ++*ringCount;
    sink.append(start, size, reverse);
    start += size;
  } while (start <= last);
  return GK_SUCCESS;
}

}  // namespace

extern "C" {

GK_ERROR_CODE GkShapeGetType(const GkShape *shape, GK_SHAPE_KIND *kind) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (kind == nullptr) return GK_NULL_ARGUMENT;
  *kind = shape->kind;
  return GK_SUCCESS;
}

int GkShapeIsPoint(const GkShape *shape) { return has_kind_bit(shape, GK_SHAPE_POINT); }
int GkShapeIsLine(const GkShape *shape) { return has_kind_bit(shape, GK_SHAPE_LINE); }
int GkShapeIsSimpleLine(const GkShape *shape) { return has_kind_bit(shape, GK_SHAPE_SIMPLE_LINE); }
int GkShapeIsPolygon(const GkShape *shape) { return has_kind_bit(shape, GK_SHAPE_AREA); }
int GkShapeIsMultipart(const GkShape *shape) { return has_kind_bit(shape, GK_SHAPE_MULTIPART); }

int GkShapeIsNil(const GkShape *shape) {
  return GksShapeIsActive(shape) && shape->kind == GK_SHAPE_NIL;
}

int GkShapeIs3D(const GkShape *shape) {
  return GksShapeIsActive(shape) && shape->zValues != nullptr;
}

int GkShapeIsMeasured(const GkShape *shape) {
  return GksShapeIsActive(shape) && shape->mValues != nullptr;
}

int GkShapeIsReadOnly(const GkShape *shape) {
  return GksShapeIsActive(shape) && GkpIsReadOnly(shape);
}

int GkShapeIs32bitSafe(const GkShape *shape) {
  if (!GksShapeIsActive(shape)) return 0;
  for (int32_t i = 0; i < shape->numPoints; ++i) {
    if (shape->points[i].x > INT32_MAX || shape->points[i].y > INT32_MAX) return 0;
  }
  return 1;
}

GK_ERROR_CODE GkShapeGetCoordRef(const GkShape *shape, VL_COORDREF *coordref) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  return GkCoordRefDuplicate(shape->coordRef, coordref);
}

GK_ERROR_CODE GkShapeGetNumParts(const GkShape *shape, int32_t *parts, int32_t *subParts) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (parts == nullptr) return GK_NULL_ARGUMENT;
  GksShapeGetPartCounts(shape, parts, subParts);
  return GK_SUCCESS;
}

GK_ERROR_CODE GkShapeGetNumSubParts(const GkShape *shape, int32_t part, int32_t *count) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (count == nullptr) return GK_NULL_ARGUMENT;
  *count = 0;
  if (shape->kind == GK_SHAPE_NIL) return GK_SUCCESS;
  if (part == 0) {
    int32_t parts = 0;
    GksShapeGetPartCounts(shape, &parts, count);
    return *count > 0 ? GK_SUCCESS : GK_INTEGRITY_ERROR;
  }
  const int32_t offset = GksShapeGetPartOffset(shape, part);
  if (offset < 0) return GK_INVALID_PART;
  if (!GksIsAreaKind(shape->kind)) {
    *count = 1;
    return GK_SUCCESS;
  }
  const int32_t size = GksShapeGetPartSize(shape, offset);
  if (size < 2) return GK_INTEGRITY_ERROR;
  *count = GksShapeGetSubPartCount(shape, offset, offset + size - 1);
  return *count > 0 ? GK_SUCCESS : GK_INTEGRITY_ERROR;
}

GK_ERROR_CODE GkShapeGetNumPoints(const GkShape *shape, int32_t part, int32_t subPart,
                                  int32_t *count) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (count == nullptr) return GK_NULL_ARGUMENT;
  if (part < 0) return GK_INVALID_PART;
  if (part == 0) {
    if (shape->kind == GK_SHAPE_NIL) {
      *count = 0;
    } else if ((shape->kind & GK_SHAPE_MULTIPART) && !GksIsMultipoint(shape)) {
      *count = shape->numPoints - GksShapeGetPartCount(shape) + 1;
    } else {
      *count = shape->numPoints;
    }
    return GK_SUCCESS;
  }
  if (shape->kind == GK_SHAPE_NIL) return GK_INVALID_PART;
  if (GksIsMultipoint(shape)) {
    if (part > shape->numPoints) return GK_INVALID_PART;
    *count = 1;
    return GK_SUCCESS;
  }
  const int32_t offset = GksShapeGetPartOffset(shape, part);
  if (offset < 0) return GK_INVALID_PART;
  const int32_t size = GksShapeGetPartSize(shape, offset);
  if (GksIsAreaKind(shape->kind) && subPart >= 1) {
    const int32_t last = offset + size - 1;
    const int32_t ring = GksShapeGetSubPartOffset(shape, offset, last, subPart);
    if (ring < 0) return GK_INVALID_PART;
    const PartIndex index(shape, offset, last);
    const int32_t ringSize = index.ring_size(shape, ring, last);
    if (ringSize < 1) return GK_INVALID_PART;
    *count = ringSize;
    return GK_SUCCESS;
  }
  *count = size;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkShapeGetPoints(const GkShape *shape, int32_t part, int32_t order,
                               int32_t *ringOffsets, VL_POINT *points, LFLOAT *z, LFLOAT *m) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (points == nullptr) return GK_NULL_ARGUMENT;
  if (part < 0) return GK_INVALID_PART;
  if (shape->kind == GK_SHAPE_NIL) return GK_SUCCESS;
  const int32_t offset = GksShapeGetPartOffset(shape, part);
  if (offset < 0) return GK_INVALID_PART;
  const int32_t size = GksShapeGetPartSize(shape, offset);
  if (size < 1) return GK_INTEGRITY_ERROR;

  const bool area = GksIsAreaKind(shape->kind);
  const bool reverse = area && order == 2;
  PointSink sink{shape, points, z, m};
  if (area && (ringOffsets != nullptr || reverse)) {
    int32_t rings = 0;
    return append_rings(shape, offset, offset + size - 1, reverse, sink, ringOffsets, &rings);
  }
  sink.append(offset, size, false);
  if (ringOffsets != nullptr) ringOffsets[0] = 0;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkShapeGetAllPoints(const GkShape *shape, int32_t order, int32_t *partOffsets,
                                  int32_t *ringOffsets, VL_POINT *points, LFLOAT *z, LFLOAT *m) {
  const GkPointRoom unbounded{INT32_MAX, INT32_MAX, INT32_MAX};
  return GksShapeGetAllPointsBounded(shape, order, &unbounded, partOffsets, ringOffsets, points,
                                     z, m);
}

GK_ERROR_CODE GksShapeGetAllPointsBounded(const GkShape *shape, int32_t order,
                                          const GkPointRoom *room, int32_t *partOffsets,
                                          int32_t *ringOffsets, VL_POINT *points, LFLOAT *z,
                                          LFLOAT *m) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (points == nullptr || room == nullptr) return GK_NULL_ARGUMENT;
  if (shape->kind == GK_SHAPE_NIL) return GK_SUCCESS;

  PointSink sink{shape, points, z, m};
  sink.room = *room;
  if (GksIsMultipoint(shape)) {
    const int32_t n = shape->numPoints;
    if (!sink.fits(n) || (partOffsets != nullptr && n > room->parts) ||
        (ringOffsets != nullptr && n > room->rings)) {
      return GK_INTEGRITY_ERROR;
    }
    sink.append(0, n, false);
    for (int32_t i = 0; i < n; ++i) {
      if (partOffsets != nullptr) partOffsets[i] = i;
      if (ringOffsets != nullptr) ringOffsets[i] = i;
    }
    return GK_SUCCESS;
  }

  const bool area = GksIsAreaKind(shape->kind);
  const bool reverse = area && order == 2;
  const bool byRing = area && (ringOffsets != nullptr || reverse);
  int32_t rings = 0;
  for (int32_t part = 0, offset = 0; offset < shape->numPoints; ++part) {
    const int32_t size = GksShapeGetPartSize(shape, offset);
    if (size < 1 || (partOffsets != nullptr && part >= room->parts)) return GK_INTEGRITY_ERROR;
    if (byRing) {
      if (partOffsets != nullptr) {
        partOffsets[part] = ringOffsets != nullptr ? rings : sink.written;
      }
      const GK_ERROR_CODE rc =
          append_rings(shape, offset, offset + size - 1, reverse, sink, ringOffsets, &rings);
      if (rc != GK_SUCCESS) return rc;
    } else {
      if (!sink.fits(size) || (ringOffsets != nullptr && part >= room->rings)) {
        return GK_INTEGRITY_ERROR;
      }
      if (ringOffsets != nullptr) {
        ringOffsets[part] = sink.written;
        if (partOffsets != nullptr) partOffsets[part] = part;
      } else if (partOffsets != nullptr) {
        partOffsets[part] = sink.written;
      }
      sink.append(offset, size, false);
    }
    offset += size + 1;
  }
  return GK_SUCCESS;
}

}  // extern "C"
