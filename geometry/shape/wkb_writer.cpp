// Writing shapes as two-dimensional well-known binary, and its size.
#include <new>
#include <vector>

#include "gk_binary.h"
#include "gk_shape.h"
#include "gk_wkb.h"
#include "shape/gks_parts.h"
#include "shape/gks_shape.h"

namespace {

enum : int32_t { kPoint = 1, kLine = 2, kPolygon = 3, kMultiPoint = 4, kMultiLine = 5, kMultiPolygon = 6 };

struct Counts {
  int32_t points = 0;  // without separators
  int32_t parts = 0;
  int32_t rings = 0;
};

Counts counts_of(const GkShape *shape) {
  Counts c;
  GksShapeGetPartCounts(shape, &c.parts, &c.rings);
  GkShapeGetNumPoints(shape, 0, 0, &c.points);
  return c;
}

// Size by kind; -1 for a kind that has no well-known binary form.
int64_t wkb_size(GK_SHAPE_KIND kind, const Counts &c) {
  const int64_t n = c.points, p = c.parts, r = c.rings;
  switch (kind) {
    case GK_SHAPE_POINT: return 21;
    case GK_SHAPE_LINE:
    case GK_SHAPE_SIMPLE_LINE: return 9 + 16 * n;
    case GK_SHAPE_AREA: return 9 + 4 * r + 16 * n;
    case GK_SHAPE_MULTIPOINT: return 9 + 21 * n;
    case GK_SHAPE_MULTILINE:
    case GK_SHAPE_MULTI_SIMPLE_LINE: return 9 + 9 * p + 16 * n;
    case GK_SHAPE_MULTIAREA: return 9 + 9 * p + 4 * r + 16 * n;
    default: return -1;
  }
}

class Writer {
 public:
  explicit Writer(uint8_t *buffer) : cursor_(buffer) {}
  void header(int32_t type) {
    *cursor_++ = 1;
    GkPutInteger(&cursor_, 1, 1, &type);
  }
  void count(int32_t n) { GkPutInteger(&cursor_, 1, 1, &n); }
  void points(const VL_POINT *p, int32_t n) {
    if (n > 0) GkPutDouble(&cursor_, 1, 2 * n, &p->x);
  }

 private:
  uint8_t *cursor_;
};

GK_ERROR_CODE write_wkb(GkShape *shape, int32_t bufferSize, int32_t *size, uint8_t *buffer) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (buffer == nullptr || size == nullptr) return GK_NULL_ARGUMENT;
  if (shape->kind == GK_SHAPE_NIL) return GK_NIL_NOT_ALLOWED;
  int32_t needed = 0;
  GK_ERROR_CODE rc = GkShapeGetWkbSize(shape, &needed);
  if (rc != GK_SUCCESS) return rc;
  if (bufferSize < needed) return GK_BUFFER_TOO_SMALL;

  const Counts c = counts_of(shape);
  std::vector<VL_POINT> pts(static_cast<size_t>(c.points));
  std::vector<int32_t> partStarts(static_cast<size_t>(c.parts) + 1);
  std::vector<int32_t> ringStarts(static_cast<size_t>(c.rings) + 1);
  const bool area = GksIsAreaKind(shape->kind);
  const GkPointRoom room{c.parts, c.rings, c.points};
  rc = GksShapeGetAllPointsBounded(shape, 2, &room, partStarts.data(),
                                   area ? ringStarts.data() : nullptr, pts.data(), nullptr,
                                   nullptr);
  if (rc != GK_SUCCESS) return rc;
  partStarts[static_cast<size_t>(c.parts)] = area ? c.rings : c.points;
  ringStarts[static_cast<size_t>(c.rings)] = c.points;

  Writer out(buffer);
  auto polygon = [&](int32_t firstRing, int32_t endRing) {
    out.header(kPolygon);
    out.count(endRing - firstRing);
    for (int32_t r = firstRing; r < endRing; ++r) {
      const int32_t from = ringStarts[static_cast<size_t>(r)];
      const int32_t n = ringStarts[static_cast<size_t>(r) + 1] - from;
      out.count(n);
      out.points(&pts[static_cast<size_t>(from)], n);
    }
  };
  switch (shape->kind) {
    case GK_SHAPE_POINT:
      out.header(kPoint);
      out.points(pts.data(), 1);
      break;
    case GK_SHAPE_LINE:
    case GK_SHAPE_SIMPLE_LINE:
      out.header(kLine);
      out.count(c.points);
      out.points(pts.data(), c.points);
      break;
    case GK_SHAPE_AREA:
      polygon(0, c.rings);
      break;
    case GK_SHAPE_MULTIPOINT:
      out.header(kMultiPoint);
      out.count(c.points);
      for (const VL_POINT &p : pts) {
        out.header(kPoint);
        out.points(&p, 1);
      }
      break;
    case GK_SHAPE_MULTILINE:
    case GK_SHAPE_MULTI_SIMPLE_LINE:
      out.header(kMultiLine);
      out.count(c.parts);
      for (int32_t k = 0; k < c.parts; ++k) {
        const int32_t from = partStarts[static_cast<size_t>(k)];
        const int32_t n = partStarts[static_cast<size_t>(k) + 1] - from;
        out.header(kLine);
        out.count(n);
        out.points(&pts[static_cast<size_t>(from)], n);
      }
      break;
    case GK_SHAPE_MULTIAREA:
      out.header(kMultiPolygon);
      out.count(c.parts);
      for (int32_t k = 0; k < c.parts; ++k) {
        polygon(partStarts[static_cast<size_t>(k)], partStarts[static_cast<size_t>(k) + 1]);
      }
      break;
    default: return GK_INVALID_KIND;
  }
  *size = needed;
  return GK_SUCCESS;
}

}  // namespace

extern "C" {

GK_ERROR_CODE GkShapeGetWkbSize(const GkShape *shape, int32_t *size) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (size == nullptr) return GK_NULL_ARGUMENT;
  if (shape->kind == GK_SHAPE_NIL || shape->numPoints < 1) return GK_NIL_NOT_ALLOWED;
  const int64_t bytes = wkb_size(shape->kind, counts_of(shape));
  if (bytes < 0) return GK_INVALID_KIND;
  if (bytes > INT32_MAX) return GK_TOO_MANY_POINTS;
  *size = static_cast<int32_t>(bytes);
  return GK_SUCCESS;
}

GK_ERROR_CODE GkShapeToWkb(GkShape *shape, int32_t bufferSize, int32_t *size, uint8_t *buffer) {
  try {
    return write_wkb(shape, bufferSize, size, buffer);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

}  // extern "C"
