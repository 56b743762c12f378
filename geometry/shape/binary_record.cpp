// Pieces of the stored binary form shared by its readers.
#include "shape/binary_record.h"

#include <cmath>
#include <cstdlib>

#include "gk_binary.h"
#include "shape/gks_shape.h"
#include "shape/gks_units.h"

namespace gks {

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

GK_ERROR_CODE convert(GkShape *shape, int32_t at, int32_t n, const double *xy, const double *z,
                      const double *m) {
  const VL_COORDREF *cr = shape->coordRef;
  GK_ERROR_CODE rc =
      GksSimplePointsToSystem(cr, n, reinterpret_cast<const VL_POINT *>(xy), nullptr, nullptr,
                              shape->points + at, nullptr, nullptr);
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

int64_t blocks_size(const TypeInfo &info, int64_t n) {
  return ((info.z ? 1 : 0) + (info.m ? 1 : 0)) * (16 + 8 * n);
}

bool read_blocks(RecordReader &rec, const TypeInfo &info, int32_t n, std::vector<double> &z,
                 std::vector<double> &m) {
  z.resize(info.z ? static_cast<size_t>(n) : 0);
  m.resize(info.m ? static_cast<size_t>(n) : 0);
  if (info.z && (!rec.has(16) || (rec.skip(16), !rec.f64s(z.data(), n)))) return false;
  if (info.m && (!rec.has(16) || (rec.skip(16), !rec.f64s(m.data(), n)))) return false;
  return true;
}

GK_ERROR_CODE parse_parts(RecordReader &rec, const TypeInfo &info, PartsRecord *out) {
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
  out->starts.resize(static_cast<size_t>(p));
  out->xy.resize(2 * static_cast<size_t>(n));
  if (!rec.i32s(out->starts.data(), p) || !rec.f64s(out->xy.data(), 2 * n) ||
      !read_blocks(rec, info, n, out->z, out->m)) {
    return GK_BUFFER_TOO_SMALL;
  }
  const std::vector<int32_t> &starts = out->starts;
  // Every part has at least two points; the sums are taken in 64 bits so
  // that no start can wrap around.
  if (starts[0] != 0) return GK_INVALID_PART_OFFSET;
  for (size_t k = 1; k < starts.size(); ++k) {
    if (int64_t{starts[k]} < int64_t{starts[k - 1]} + 2) return GK_INVALID_PART_OFFSET;
  }
  if (int64_t{n} < int64_t{starts.back()} + 2) return GK_INVALID_PART_OFFSET;
  return GK_SUCCESS;
}

}  // namespace gks
