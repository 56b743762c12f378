// Public measures of a shape: envelope, area, lengths, z and measure ranges,
// for the whole shape (cached) or for one part.
#include <algorithm>

#include "gk_shape.h"
#include "ops/gmath.h"
#include "ops/nvelop.h"
#include "shape/gks_parts.h"
#include "shape/gks_shape.h"
#include "shape/gks_units.h"

namespace {

// Makes the cached envelope and ranges current.
GK_ERROR_CODE ensure_extent(GkShape *shape) {
  if (GksShapeIsExtentFlagSet(shape)) return GK_SUCCESS;
  const GK_ERROR_CODE rc = GksNvelop(shape);
  if (rc != GK_SUCCESS) return rc == GK_FAILURE ? GK_INTEGRITY_ERROR : rc;
  GksShapeSetExtentFlag(shape, 1);
  return GK_SUCCESS;
}

// First entry and size of part p (> 0), or the failure to report.
GK_ERROR_CODE locate_part(const GkShape *shape, int32_t part, int32_t *first, int32_t *size) {
  *first = GksShapeGetPartOffset(shape, part);
  if (*first < 0) return GK_INVALID_PART;
  *size = GksShapeGetPartSize(shape, *first);
  return *size < 1 ? GK_INTEGRITY_ERROR : GK_SUCCESS;
}

double xy_plane(const VL_COORDREF *cr, double origin, int64_t value) {
  double out;
  GksValueToPlane(origin, cr->xyUnits, cr->xyRound, cr->xyHalf, value, &out);
  return out;
}

double z_plane(const VL_COORDREF *cr, int64_t value) {
  double out;
  GksValueToPlane(cr->falseZ, cr->zUnits, cr->zRound, cr->zHalf, value, &out);
  return out;
}

double m_plane(const VL_COORDREF *cr, int64_t value) {
  double out;
  GksValueToPlane(cr->falseM, cr->mUnits, cr->mRound, cr->mHalf, value, &out);
  return out;
}

bool is_point_family(const GkShape *shape) {
  return GksKindFamily(shape->kind) == GK_SHAPE_POINT;
}

// Sum of the signed ring areas of one part.
GK_ERROR_CODE part_area(const GkShape *shape, int32_t first, int32_t last, double *area) {
  const GkSysPoint *pts = shape->points;
  double sum = 0.0;
  int32_t start = first;
  do {
    const int32_t end = GksRingEnd(pts, start, last);
    if (end < 0) return GK_INTEGRITY_ERROR;
    sum += GksShellArea(&pts[start], &pts[end]);
    start = end + 1;
  } while (start <= last);
  *area = sum;
  return GK_SUCCESS;
}

}  // namespace

extern "C" {

GK_ERROR_CODE GkShapeGetExtent(GkShape *shape, int32_t part, VL_ENVELOPE *envelope) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (envelope == nullptr) return GK_NULL_ARGUMENT;
  if (part < 0) return GK_INVALID_PART;
  if (shape->kind == GK_SHAPE_NIL) {
    const GkSysEnvelope empty{GK_EMPTY_ENVELOPE_MIN, GK_EMPTY_ENVELOPE_MIN, 0, 0};
    return GksEnvelopeToPlane(shape->coordRef, &empty, envelope);
  }
  GkSysEnvelope sys;
  if (part == 0) {
    const GK_ERROR_CODE rc = ensure_extent(shape);
    if (rc != GK_SUCCESS) return rc;
    sys = shape->envelope;
  } else {
    int32_t first, size;
    const GK_ERROR_CODE rc = locate_part(shape, part, &first, &size);
    if (rc != GK_SUCCESS) return rc;
    const GkSysPoint *p = shape->points + first;
    sys = {p[0].x, p[0].y, p[0].x, p[0].y};
    for (int32_t i = 1; i < size; ++i) {
      sys.minx = std::min(sys.minx, p[i].x);
      sys.miny = std::min(sys.miny, p[i].y);
      sys.maxx = std::max(sys.maxx, p[i].x);
      sys.maxy = std::max(sys.maxy, p[i].y);
    }
  }
  const VL_COORDREF *cr = shape->coordRef;
  *envelope = {xy_plane(cr, cr->falseX, sys.minx), xy_plane(cr, cr->falseY, sys.miny),
               xy_plane(cr, cr->falseX, sys.maxx), xy_plane(cr, cr->falseY, sys.maxy)};
  return GK_SUCCESS;
}

GK_ERROR_CODE GkShapeGetArea(GkShape *shape, int32_t part, LFLOAT *area) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (area == nullptr) return GK_NULL_ARGUMENT;
  if (part < 0) return GK_INVALID_PART;
  *area = 0.0;
  if (!GksIsAreaKind(shape->kind)) return GK_SUCCESS;
  double sys;
  if (part == 0) {
    if (!GksShapeIsAreaFlagSet(shape)) {
      shape->area = GksShapeArea(shape);
      GksShapeSetAreaFlag(shape, 1);
    }
    sys = shape->area;
  } else {
    int32_t first, size;
    GK_ERROR_CODE rc = locate_part(shape, part, &first, &size);
    if (rc == GK_SUCCESS) rc = part_area(shape, first, first + size - 1, &sys);
    if (rc != GK_SUCCESS) return rc;
  }
  const double units = shape->coordRef->xyUnits;
  *area = sys / (units * units);
  return GK_SUCCESS;
}

GK_ERROR_CODE GkShapeGetLength(GkShape *shape, int32_t part, LFLOAT *length) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (length == nullptr) return GK_NULL_ARGUMENT;
  if (part < 0) return GK_INVALID_PART;
  *length = 0.0;
  if (shape->kind == GK_SHAPE_NIL || is_point_family(shape)) return GK_SUCCESS;
  double sys;
  if (part == 0) {
    if (!GksShapeIsLengthFlagSet(shape)) {
      shape->length = GksShapeLength(shape);
      GksShapeSetLengthFlag(shape, 1);
    }
    sys = shape->length;
  } else {
    int32_t first, size;
    const GK_ERROR_CODE rc = locate_part(shape, part, &first, &size);
    if (rc != GK_SUCCESS) return rc;
    sys = GksPathLength(&shape->points[first], &shape->points[first + size - 1]);
  }
  *length = sys / shape->coordRef->xyUnits;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkShapeGet3DLength(GkShape *shape, int32_t part, LFLOAT *length) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (length == nullptr) return GK_NULL_ARGUMENT;
  if (part < 0) return GK_INVALID_PART;
  const VL_COORDREF *cr = shape->coordRef;
  if (cr->xyUnits != cr->zUnits) return GK_INCOMPATIBLE_COORDREFS;
  *length = 0.0;
  if (shape->kind == GK_SHAPE_NIL || is_point_family(shape) || shape->zValues == nullptr) {
    return GK_SUCCESS;
  }
  double sys;
  if (part == 0) {
    sys = GksShapeLength3D(shape);
  } else {
    int32_t first, size;
    const GK_ERROR_CODE rc = locate_part(shape, part, &first, &size);
    if (rc != GK_SUCCESS) return rc;
    sys = GksPathLength3D(&shape->points[first], &shape->points[first + size - 1],
                          &shape->zValues[first]);
  }
  *length = sys / cr->xyUnits;
  return GK_SUCCESS;
}

GK_ERROR_CODE GkShapeGetZRange(GkShape *shape, int32_t part, LFLOAT *minz, LFLOAT *maxz) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (minz == nullptr || maxz == nullptr) return GK_NULL_ARGUMENT;
  if (part < 0) return GK_INVALID_PART;
  if (shape->kind == GK_SHAPE_NIL || shape->zValues == nullptr) {
    *minz = *maxz = 0.0;
    return GK_SUCCESS;
  }
  int64_t lo, hi;
  if (part == 0) {
    const GK_ERROR_CODE rc = ensure_extent(shape);
    if (rc != GK_SUCCESS) return rc;
    lo = shape->zRange[0];
    hi = shape->zRange[1];
  } else {
    int32_t first, size;
    const GK_ERROR_CODE rc = locate_part(shape, part, &first, &size);
    if (rc != GK_SUCCESS) return rc;
    const int64_t *z = shape->zValues + first;
    const auto [mn, mx] = std::minmax_element(z, z + size);
    lo = *mn;
    hi = *mx;
  }
  *minz = z_plane(shape->coordRef, lo);
  *maxz = z_plane(shape->coordRef, hi);
  return GK_SUCCESS;
}

GK_ERROR_CODE GkShapeGetMRange(GkShape *shape, int32_t part, LFLOAT *minm, LFLOAT *maxm) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (minm == nullptr || maxm == nullptr) return GK_NULL_ARGUMENT;
  if (part < 0) return GK_INVALID_PART;
  if (shape->kind == GK_SHAPE_NIL || shape->mValues == nullptr) {
    *minm = *maxm = GksMissingValue();
    return GK_SUCCESS;
  }
  int64_t lo = GK_NO_MEASURE, hi = GK_NO_MEASURE;
  if (part == 0) {
    const GK_ERROR_CODE rc = ensure_extent(shape);
    if (rc != GK_SUCCESS) return rc;
    lo = shape->mRange[0];
    hi = shape->mRange[1];
  } else {
    int32_t first, size;
    const GK_ERROR_CODE rc = locate_part(shape, part, &first, &size);
    if (rc != GK_SUCCESS) return rc;
    for (const int64_t *m = shape->mValues + first; m != shape->mValues + first + size; ++m) {
      if (*m == GK_NO_MEASURE) continue;
      if (lo == GK_NO_MEASURE) {
        lo = hi = *m;
      } else {
        lo = std::min(lo, *m);
        hi = std::max(hi, *m);
      }
    }
  }
  *minm = m_plane(shape->coordRef, lo);
  *maxm = m_plane(shape->coordRef, hi);
  return GK_SUCCESS;
}

}  // extern "C"
