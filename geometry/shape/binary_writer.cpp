// Writing shapes in the stored binary form, and its size.
#include <new>
#include <vector>

#include "gk_binary.h"
#include "gk_shape.h"
#include "shape/gks_parts.h"
#include "shape/gks_shape.h"

namespace {

enum class Family { kNil, kPoint, kMultipoint, kParts, kOther };

Family family_of(GK_SHAPE_KIND kind) {
  if (kind == GK_SHAPE_NIL) return Family::kNil;
  if (kind == GK_SHAPE_POINT) return Family::kPoint;
  if (kind == GK_SHAPE_MULTIPOINT) return Family::kMultipoint;
  switch (GksKindFamily(kind)) {
    case GK_SHAPE_LINE:
    case GK_SHAPE_SIMPLE_LINE:
    case GK_SHAPE_AREA: return Family::kParts;
    default: return Family::kOther;
  }
}

// Type code by family and by the presence of z values and measures.
int32_t type_code(GK_SHAPE_KIND kind, bool z, bool m) {
  static const int32_t kPoint[4] = {GK_BINARY_POINT, GK_BINARY_POINT_Z, GK_BINARY_POINT_M,
                                    GK_BINARY_POINT_ZM};
  static const int32_t kMulti[4] = {GK_BINARY_MULTIPOINT, GK_BINARY_MULTIPOINT_Z,
                                    GK_BINARY_MULTIPOINT_M, GK_BINARY_MULTIPOINT_ZM};
  static const int32_t kLine[4] = {GK_BINARY_LINE, GK_BINARY_LINE_Z, GK_BINARY_LINE_M,
                                   GK_BINARY_LINE_ZM};
  static const int32_t kArea[4] = {GK_BINARY_AREA, GK_BINARY_AREA_Z, GK_BINARY_AREA_M,
                                   GK_BINARY_AREA_ZM};
  const int variant = (z ? 1 : 0) + (m ? 2 : 0);
  switch (family_of(kind)) {
    case Family::kNil: return GK_BINARY_NIL;
    case Family::kPoint: return kPoint[variant];
    case Family::kMultipoint: return kMulti[variant];
    case Family::kParts: return GksIsAreaKind(kind) ? kArea[variant] : kLine[variant];
    case Family::kOther: break;
  }
  return -1;
}

int64_t binary_size(GK_SHAPE_KIND kind, int64_t n, int64_t rings, bool z, bool m) {
  const int64_t blocks = (z ? 1 : 0) + (m ? 1 : 0);
  switch (family_of(kind)) {
    case Family::kPoint: return 20 + 8 * blocks;
    case Family::kMultipoint: return 40 + 16 * n + blocks * (16 + 8 * n);
    case Family::kParts: return 44 + 4 * rings + 16 * n + blocks * (16 + 8 * n);
    default: return 4;
  }
}

struct Counts {
  int32_t points = 0;  // without separators
  int32_t rings = 0;   // parts of a line, rings of an area
};

Counts counts_of(const GkShape *shape) {
  Counts c;
  if (shape->kind == GK_SHAPE_NIL) return c;
  int32_t parts = 0;
  GksShapeGetPartCounts(shape, &parts, &c.rings);
  GkShapeGetNumPoints(shape, 0, 0, &c.points);
  return c;
}

class Writer {
 public:
  explicit Writer(uint8_t *buffer) : cursor_(buffer) {}
  void i32(int32_t v) { GkPutInteger(&cursor_, 1, 1, &v); }
  void f64(double v) { GkPutDouble(&cursor_, 1, 1, &v); }
  void f64s(const double *v, int32_t n) {
    if (n > 0) GkPutDouble(&cursor_, 1, n, v);
  }
  void i32s(const int32_t *v, int32_t n) {
    if (n > 0) GkPutInteger(&cursor_, 1, n, v);
  }

 private:
  uint8_t *cursor_;
};

GK_ERROR_CODE write_binary(GkShape *shape, int32_t bufferSize, int32_t *size, uint8_t *buffer) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (buffer == nullptr || size == nullptr) return GK_NULL_ARGUMENT;
  GK_SHAPE_KIND kind = 0;
  VL_ENVELOPE box{};
  GK_ERROR_CODE rc = GkShapeGetType(shape, &kind);
  if (rc == GK_SUCCESS) rc = GkShapeGetExtent(shape, 0, &box);
  if (rc != GK_SUCCESS) return rc;

  const bool hasZ = kind != GK_SHAPE_NIL && shape->zValues != nullptr;
  const bool hasM = kind != GK_SHAPE_NIL && shape->mValues != nullptr;
  const Counts counts = counts_of(shape);
  const int64_t needed = binary_size(kind, counts.points, counts.rings, hasZ, hasM);
  if (needed > bufferSize) return GK_BUFFER_TOO_SMALL;

  const int32_t type = type_code(kind, hasZ, hasM);
  *size = static_cast<int32_t>(needed);
  if (type < 0) return GK_INVALID_KIND;

  Writer out(buffer);
  out.i32(type);
  if (type == GK_BINARY_NIL) return GK_SUCCESS;

  const auto n = static_cast<size_t>(counts.points);
  std::vector<VL_POINT> points(n);
  std::vector<double> z(hasZ ? n : 0), m(hasM ? n : 0);
  std::vector<int32_t> starts(static_cast<size_t>(counts.rings) + 1);
  const GkPointRoom room{0, counts.rings, counts.points};
  rc = GksShapeGetAllPointsBounded(shape, 2, &room, nullptr, starts.data(), points.data(),
                                   hasZ ? z.data() : nullptr, hasM ? m.data() : nullptr);
  if (rc != GK_SUCCESS) return rc;

  double zRange[2] = {0, 0}, mRange[2] = {0, 0};
  if (hasZ) GkShapeGetZRange(shape, 0, &zRange[0], &zRange[1]);
  if (hasM) GkShapeGetMRange(shape, 0, &mRange[0], &mRange[1]);

  const Family family = family_of(kind);
  if (family == Family::kPoint) {
    out.f64(points[0].x);
    out.f64(points[0].y);
    if (hasZ) out.f64(z[0]);
    if (hasM) out.f64(m[0]);
    return GK_SUCCESS;
  }
  out.f64s(&box.minx, 4);
  if (family == Family::kParts) out.i32(counts.rings);
  out.i32(counts.points);
  if (family == Family::kParts) out.i32s(starts.data(), counts.rings);
  out.f64s(&points.data()->x, 2 * counts.points);
  if (hasZ) {
    out.f64s(zRange, 2);
    out.f64s(z.data(), counts.points);
  }
  if (hasM) {
    out.f64s(mRange, 2);
    out.f64s(m.data(), counts.points);
  }
  return GK_SUCCESS;
}

}  // namespace

extern "C" {

GK_ERROR_CODE GkShapeToBinary(GkShape *shape, int32_t bufferSize, int32_t *size, uint8_t *buffer) {
  try {
    return write_binary(shape, bufferSize, size, buffer);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

GK_ERROR_CODE GkShapeToBinaryByteOrder(GkShape *shape, int32_t bufferSize, int32_t *size,
                                       uint8_t *buffer) {
  return GkShapeToBinary(shape, bufferSize, size, buffer);
}

GK_ERROR_CODE GkShapeGetBinarySize(const GkShape *shape, int32_t *size) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (size == nullptr) return GK_NULL_ARGUMENT;
  const Counts counts = counts_of(shape);
  const int64_t bytes = binary_size(shape->kind, counts.points, counts.rings,
                                    shape->kind != GK_SHAPE_NIL && shape->zValues != nullptr,
                                    shape->kind != GK_SHAPE_NIL && shape->mValues != nullptr);
  if (bytes > INT32_MAX) return GK_TOO_MANY_POINTS;
  *size = static_cast<int32_t>(bytes);
  return GK_SUCCESS;
}

}  // extern "C"
