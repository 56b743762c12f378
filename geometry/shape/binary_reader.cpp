// Reading shapes from the stored binary form. Every read is bounded by the
// record's length; counts are checked against it before anything is
// allocated.
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "gk_binary.h"
#include "gk_shape.h"
#include "ops/nvelop.h"
#include "shape/gks_rings.h"
#include "shape/gks_shape.h"
#include "shape/gks_units.h"
#include "shape/gks_verify.h"
#include "shape/record_reader.h"

namespace {

enum class Family { kPoint, kMultipoint, kLine, kArea, kUnknown };

struct TypeInfo {
  Family family;
  bool z;
  bool m;
};

TypeInfo type_info(int32_t type) {
  switch (type) {
    case GK_BINARY_POINT: return {Family::kPoint, false, false};
    case GK_BINARY_POINT_Z: return {Family::kPoint, true, false};
    case GK_BINARY_POINT_M: return {Family::kPoint, false, true};
    case GK_BINARY_POINT_ZM: return {Family::kPoint, true, true};
    case GK_BINARY_MULTIPOINT: return {Family::kMultipoint, false, false};
    case GK_BINARY_MULTIPOINT_Z: return {Family::kMultipoint, true, false};
    case GK_BINARY_MULTIPOINT_M: return {Family::kMultipoint, false, true};
    case GK_BINARY_MULTIPOINT_ZM: return {Family::kMultipoint, true, true};
    case GK_BINARY_LINE:
    case GK_BINARY_GENERAL_LINE: return {Family::kLine, false, false};
    case GK_BINARY_LINE_Z: return {Family::kLine, true, false};
    case GK_BINARY_LINE_M: return {Family::kLine, false, true};
    case GK_BINARY_LINE_ZM: return {Family::kLine, true, true};
    case GK_BINARY_AREA:
    case GK_BINARY_GENERAL_AREA: return {Family::kArea, false, false};
    case GK_BINARY_AREA_Z: return {Family::kArea, true, false};
    case GK_BINARY_AREA_M: return {Family::kArea, false, true};
    case GK_BINARY_AREA_ZM: return {Family::kArea, true, true};
    default: return {Family::kUnknown, false, false};
  }
}

GK_SHAPE_KIND kind_of(Family family) {
  switch (family) {
    case Family::kPoint: return GK_SHAPE_POINT;
    case Family::kMultipoint: return GK_SHAPE_MULTIPOINT;
    case Family::kLine: return GK_SHAPE_SIMPLE_LINE;
    case Family::kArea: return GK_SHAPE_AREA;
    default: return GK_SHAPE_NIL;
  }
}

using Record = gks::RecordReader;

// Drops the arrays the record does not carry and makes room for n entries.
GK_ERROR_CODE prepare(GkShape *shape, int32_t n, const TypeInfo &info) {
  if (!info.z) {
    std::free(shape->zValues);
    shape->zValues = nullptr;
  }
  if (!info.m) {
    std::free(shape->mValues);
    shape->mValues = nullptr;
  }
  return GksShapeAllocate(shape, n, info.z ? 1 : 0, info.m ? 1 : 0);
}

// Converts n plane points (and their z values and measures) into the
// shape's entries from `at` on.
GK_ERROR_CODE convert(GkShape *shape, int32_t at, int32_t n, const std::vector<double> &xy,
                      const double *z, const double *m) {
  const VL_COORDREF *cr = shape->coordRef;
  GK_ERROR_CODE rc = GksSimplePointsToSystem(cr, n, reinterpret_cast<const VL_POINT *>(xy.data()),
                                             nullptr, nullptr, shape->points + at, nullptr, nullptr);
  for (int32_t i = 0; i < n && rc == GK_SUCCESS; ++i) {
    if (z != nullptr) {
      rc = std::isnan(z[i]) ? GK_COORD_OUT_OF_RANGE
                            : GksValueToSystem(cr->falseZ, cr->zUnits, z[i], &shape->zValues[at + i]);
    }
    if (rc == GK_SUCCESS && m != nullptr) {
      rc = GksValueToSystem(cr->falseM, cr->mUnits, m[i], &shape->mValues[at + i]);
    }
  }
  return rc;
}

GK_ERROR_CODE read_point(Record &rec, const TypeInfo &info, GkShape *shape) {
  double v[4] = {};
  const int32_t count = 2 + (info.z ? 1 : 0) + (info.m ? 1 : 0);
  if (!rec.f64s(v, count)) return GK_BUFFER_TOO_SMALL;
  GK_ERROR_CODE rc = prepare(shape, 1, info);
  if (rc != GK_SUCCESS) return rc;
  const std::vector<double> xy{v[0], v[1]};
  rc = convert(shape, 0, 1, xy, info.z ? &v[2] : nullptr, info.m ? &v[info.z ? 3 : 2] : nullptr);
  if (rc != GK_SUCCESS) return rc;
  shape->numPoints = 1;
  shape->kind = GK_SHAPE_POINT;
  const GkSysPoint p = shape->points[0];
  shape->envelope = GkSysEnvelope{p.x, p.y, p.x, p.y};
  return GK_SUCCESS;
}

// Bytes of the z and measure blocks of n values each.
int64_t blocks_size(const TypeInfo &info, int64_t n) {
  return ((info.z ? 1 : 0) + (info.m ? 1 : 0)) * (16 + 8 * n);
}

// Reads the z block and the measure block that follow the points.
bool read_blocks(Record &rec, const TypeInfo &info, int32_t n, std::vector<double> &z,
                 std::vector<double> &m) {
  z.resize(info.z ? static_cast<size_t>(n) : 0);
  m.resize(info.m ? static_cast<size_t>(n) : 0);
  if (info.z && (!rec.has(16) || (rec.skip(16), !rec.f64s(z.data(), n)))) return false;
  if (info.m && (!rec.has(16) || (rec.skip(16), !rec.f64s(m.data(), n)))) return false;
  return true;
}

GK_ERROR_CODE read_multipoint(Record &rec, const TypeInfo &info, GkShape *shape) {
  int32_t n = 0;
  if (!rec.has(32)) return GK_BUFFER_TOO_SMALL;
  rec.skip(32);
  if (!rec.i32(&n)) return GK_BUFFER_TOO_SMALL;
  if (n <= 0) return GK_TOO_FEW_POINTS;
  if (!rec.has(16 * int64_t{n} + blocks_size(info, n))) return GK_BUFFER_TOO_SMALL;
  std::vector<double> xy(2 * static_cast<size_t>(n)), z, m;
  if (!rec.f64s(xy.data(), 2 * n) || !read_blocks(rec, info, n, z, m)) return GK_BUFFER_TOO_SMALL;
  GK_ERROR_CODE rc = prepare(shape, n, info);
  if (rc == GK_SUCCESS) {
    rc = convert(shape, 0, n, xy, info.z ? z.data() : nullptr, info.m ? m.data() : nullptr);
  }
  if (rc != GK_SUCCESS) return rc;
  shape->numPoints = n;
  shape->kind = GK_SHAPE_MULTIPOINT;
  return GK_SUCCESS;
}

// Splits one ring read into entries at..at+count-1 at repeated vertices;
// the entries it adds shift what follows. Returns the new entry count.
GK_ERROR_CODE split_ring(GkShape *shape, int32_t at, int32_t count, int32_t *written) {
  GkShape *ring = nullptr;
  GK_ERROR_CODE rc = GkShapeCreate(nullptr, &ring);
  if (rc != GK_SUCCESS) return rc;
  rc = GksShapeAllocate(ring, count, shape->zValues ? 1 : 0, shape->mValues ? 1 : 0);
  if (rc == GK_SUCCESS) {
    std::copy(shape->points + at, shape->points + at + count, ring->points);
    if (shape->zValues) std::copy(shape->zValues + at, shape->zValues + at + count, ring->zValues);
    if (shape->mValues) std::copy(shape->mValues + at, shape->mValues + at + count, ring->mValues);
    ring->numPoints = count;
    ring->kind = GK_SHAPE_AREA;
    rc = GksNvelop(ring);
  }
  if (rc == GK_SUCCESS) rc = GksParsePolys(ring);
  if (rc == GK_SUCCESS) rc = GksShapeAllocate(shape, at + ring->numPoints, 0, 0);
  if (rc == GK_SUCCESS) {
    const int32_t n = ring->numPoints;
    std::copy(ring->points, ring->points + n, shape->points + at);
    if (shape->zValues) std::copy(ring->zValues, ring->zValues + n, shape->zValues + at);
    if (shape->mValues) std::copy(ring->mValues, ring->mValues + n, shape->mValues + at);
    *written = n;
  }
  GkShapeFree(ring);
  return rc;
}

GK_ERROR_CODE read_parts(Record &rec, const TypeInfo &info, GkShape *shape) {
  int32_t p = 0, n = 0;
  if (!rec.has(32)) return GK_BUFFER_TOO_SMALL;
  rec.skip(32);
  if (!rec.i32(&p) || !rec.i32(&n)) return GK_BUFFER_TOO_SMALL;
  if (p == 0) return GK_WRONG_PART_COUNT;
  if (n == 0) return GK_TOO_FEW_POINTS;
  if (p < 0 || n < 0) return GK_INVALID_PART_OFFSET;
  if (!rec.has(4 * int64_t{p} + 16 * int64_t{n} + blocks_size(info, n))) {
    return GK_BUFFER_TOO_SMALL;
  }
  std::vector<int32_t> starts(static_cast<size_t>(p));
  std::vector<double> xy(2 * static_cast<size_t>(n)), z, m;
  if (!rec.i32s(starts.data(), p) || !rec.f64s(xy.data(), 2 * n) ||
      !read_blocks(rec, info, n, z, m)) {
    return GK_BUFFER_TOO_SMALL;
  }
  if (starts[0] != 0) return GK_INVALID_PART_OFFSET;
  for (size_t k = 1; k < starts.size(); ++k) {
    if (static_cast<uint32_t>(starts[k]) < static_cast<uint32_t>(starts[k - 1]) + 2) {
      return GK_INVALID_PART_OFFSET;
    }
  }
  if (static_cast<uint32_t>(n) < static_cast<uint32_t>(starts.back()) + 2) {
    return GK_INVALID_PART_OFFSET;
  }

  const bool line = info.family == Family::kLine;
  GK_ERROR_CODE rc = prepare(shape, n + p, info);
  if (rc != GK_SUCCESS) return rc;
  int32_t at = 0;
  for (int32_t k = 0; k < p; ++k) {
    const int32_t first = starts[static_cast<size_t>(k)];
    const int32_t count = (k + 1 < p ? starts[static_cast<size_t>(k) + 1] : n) - first;
    const std::vector<double> part(xy.begin() + 2 * first, xy.begin() + 2 * (first + count));
    rc = GksShapeAllocate(shape, at + count + 1, 0, 0);
    if (rc == GK_SUCCESS) {
      rc = convert(shape, at, count, part, info.z ? z.data() + first : nullptr,
                   info.m ? m.data() + first : nullptr);
    }
    if (rc != GK_SUCCESS) return rc;
    if (line) {
      at += count;
      shape->points[at] = GkSysPoint{GK_SEPARATOR_X, 0};
      if (shape->zValues) shape->zValues[at] = 0;
      if (shape->mValues) shape->mValues[at] = GK_NO_MEASURE;
      ++at;
    } else {
      int32_t written = 0;
      rc = split_ring(shape, at, count, &written);
      if (rc != GK_SUCCESS) return rc;
      at += written;
    }
  }
  shape->numPoints = at;
  return GK_SUCCESS;
}

GK_ERROR_CODE read_binary(const uint8_t *record, int32_t length, int32_t *type, GkShape *shape,
                          int32_t keepInvalid) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  if (record == nullptr || type == nullptr) return GK_NULL_ARGUMENT;
  GksShapeMakeEmpty(shape);
  Record rec(record, length);
  int32_t code = 0;
  if (!rec.i32(&code)) return GK_BUFFER_TOO_SMALL;
  if (code == GK_BINARY_NIL) {
    *type = code;
    return GK_SUCCESS;
  }
  const TypeInfo info = type_info(code);
  GK_ERROR_CODE rc = GK_INVALID_KIND;
  switch (info.family) {
    case Family::kPoint: rc = read_point(rec, info, shape); break;
    case Family::kMultipoint: rc = read_multipoint(rec, info, shape); break;
    case Family::kLine: {
      const Record start = rec;
      rc = read_parts(rec, info, shape);
      if (rc == GK_SUCCESS) {
        shape->kind = GK_SHAPE_SIMPLE_LINE;
        if (GksShapeVerify(shape) != GK_SUCCESS) {
          Record again = start;
          GksShapeMakeEmpty(shape);
          rc = read_parts(again, info, shape);
          if (rc == GK_SUCCESS) {
            shape->kind = GK_SHAPE_LINE;
            rc = GksShapeVerify(shape);
          }
        }
      }
      break;
    }
    case Family::kArea:
      rc = read_parts(rec, info, shape);
      if (rc == GK_SUCCESS) {
        shape->kind = GK_SHAPE_AREA;
        rc = GksOrderShells(shape);
      }
      if (rc == GK_SUCCESS) rc = GksShapeVerify(shape);
      break;
    case Family::kUnknown: break;
  }
  if (rc == GK_SUCCESS) {
    *type = code;
  } else if (keepInvalid && info.family != Family::kUnknown) {
    shape->kind = kind_of(info.family);
  }
  return rc;
}

}  // namespace

extern "C" {

GK_ERROR_CODE GkShapeFromBinary(const uint8_t *record, int32_t length, int32_t *type,
                                GkShape *shape) {
  return GkShapeFromBinaryByteOrder(record, length, type, shape, 0);
}

GK_ERROR_CODE GkShapeFromBinaryByteOrder(const uint8_t *record, int32_t length, int32_t *type,
                                         GkShape *shape, int32_t keepInvalid) {
  try {
    return read_binary(record, length, type, shape, keepInvalid);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

}  // extern "C"
