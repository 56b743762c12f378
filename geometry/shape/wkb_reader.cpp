// Reading two-dimensional well-known binary. Reads are bounded by the
// input's length and counts are checked against it before anything is
// allocated.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "gk_shape.h"
#include "gk_wkb.h"
#include "ops/nvelop.h"
#include "shape/gks_rings.h"
#include "shape/gks_shape.h"
#include "shape/gks_units.h"
#include "shape/gks_verify.h"
#include "shape/record_reader.h"

namespace {

enum : int32_t { kPoint = 1, kLine = 2, kPolygon = 3, kMultiPoint = 4, kMultiLine = 5, kMultiPolygon = 6 };

class WkbReader {
 public:
  WkbReader(const uint8_t *wkb, int32_t length, GkShape *shape) : in_(wkb, length), shape_(shape) {}

  // Byte order (1 machine, 0 reversed) and type of the next geometry.
  GK_ERROR_CODE header(int32_t *type) {
    uint8_t order = 0;
    if (!in_.byte(&order)) return GK_BUFFER_TOO_SMALL;
    if (order == 0 || order == '0') {
      order_ = 0;
    } else if (order == 1 || order == '1') {
      order_ = 1;
    } else {
      return GK_INVALID_BYTE_ORDER;
    }
    return in_.i32(type, order_) ? GK_SUCCESS : GK_BUFFER_TOO_SMALL;
  }

  GK_ERROR_CODE nested(int32_t expected) {
    int32_t type = 0;
    const GK_ERROR_CODE rc = header(&type);
    if (rc != GK_SUCCESS) return rc;
    return type == expected ? GK_SUCCESS : GK_INVALID_KIND;
  }

  GK_ERROR_CODE point() {
    GK_ERROR_CODE rc = GksShapeAllocate(shape_, 1, 0, 0);
    if (rc == GK_SUCCESS) rc = append_points(1);
    if (rc == GK_SUCCESS) shape_->kind = GK_SHAPE_POINT;
    return rc;
  }

  GK_ERROR_CODE multipoint() {
    int32_t n = 0;
    if (!in_.i32(&n, order_)) return GK_BUFFER_TOO_SMALL;
    if (n <= 0) return GK_TOO_FEW_POINTS;
    if (!in_.has(21 * int64_t{n})) return GK_BUFFER_TOO_SMALL;
    GK_ERROR_CODE rc = GksShapeAllocate(shape_, n, 0, 0);
    for (int32_t i = 0; i < n && rc == GK_SUCCESS; ++i) {
      rc = nested(kPoint);
      if (rc == GK_SUCCESS) rc = append_points(1);
    }
    if (rc == GK_SUCCESS) shape_->kind = n == 1 ? GK_SHAPE_POINT : GK_SHAPE_MULTIPOINT;
    return rc;
  }

  GK_ERROR_CODE lines(bool multi) {
    int32_t count = 1;
    if (multi) {
      if (!in_.i32(&count, order_)) return GK_BUFFER_TOO_SMALL;
      if (count == 0) return GK_WRONG_PART_COUNT;
      if (count < 0 || !in_.has(9 * int64_t{count})) return GK_BUFFER_TOO_SMALL;
    }
    for (int32_t k = 0; k < count; ++k) {
      if (multi) {
        const GK_ERROR_CODE rc = nested(kLine);
        if (rc != GK_SUCCESS) return rc;
      }
      int32_t n = 0;
      if (!in_.i32(&n, order_)) return GK_BUFFER_TOO_SMALL;
      if (n < 2) return GK_TOO_FEW_POINTS;
      if (!in_.has(16 * int64_t{n})) return GK_BUFFER_TOO_SMALL;
      GK_ERROR_CODE rc = make_room(n + 1);
      if (rc == GK_SUCCESS) rc = append_points(n);
      if (rc != GK_SUCCESS) return rc;
      if (k + 1 < count) {
        shape_->points[shape_->numPoints++] = GkSysPoint{GK_SEPARATOR_X, 0};
      }
    }
    shape_->kind = GK_SHAPE_SIMPLE_LINE;
    if (GksShapeVerify(shape_) == GK_SUCCESS) return GK_SUCCESS;
    shape_->kind = GK_SHAPE_LINE;
    return GksShapeVerify(shape_);
  }

  GK_ERROR_CODE polygons(bool multi) {
    int32_t count = 1;
    if (multi) {
      if (!in_.i32(&count, order_)) return GK_BUFFER_TOO_SMALL;
      if (count < 0 || !in_.has(9 * int64_t{count})) return GK_BUFFER_TOO_SMALL;
    }
    // Each polygon becomes one part in the order read: its first ring is its
    // outer ring, every later ring a hole.
    shape_->kind = count > 1 ? GK_SHAPE_MULTIAREA : GK_SHAPE_AREA;
    for (int32_t k = 0; k < count; ++k) {
      if (multi) {
        const GK_ERROR_CODE rc = nested(kPolygon);
        if (rc != GK_SUCCESS) return rc;
      }
      int32_t rings = 0;
      if (!in_.i32(&rings, order_)) return GK_BUFFER_TOO_SMALL;
      if (rings == 0) return GK_WRONG_PART_COUNT;
      if (rings < 0 || !in_.has(4 * int64_t{rings})) return GK_BUFFER_TOO_SMALL;
      GkSysEnvelope outer{}, all{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
      for (int32_t r = 0; r < rings; ++r) {
        int32_t n = 0;
        if (!in_.i32(&n, order_)) return GK_BUFFER_TOO_SMALL;
        if (n < 4) return GK_TOO_FEW_POINTS;
        if (!in_.has(16 * int64_t{n})) return GK_BUFFER_TOO_SMALL;
        GK_ERROR_CODE rc = make_room(n + 1);
        if (rc != GK_SUCCESS) return rc;
        if (k > 0 && r == 0) shape_->points[shape_->numPoints++] = GkSysPoint{GK_SEPARATOR_X, 0};
        const int32_t first = shape_->numPoints;
        rc = append_points(n);
        if (rc != GK_SUCCESS) return rc;
        const GkSysPoint *p = shape_->points + first;
        if (!GksSameXY(&p[0], &p[n - 1])) return GK_RING_NOT_CLOSED;
        const GkSysEnvelope box = box_of(p, n);
        if (r == 0) outer = box;
        all = GkSysEnvelope{std::min(all.minx, box.minx), std::min(all.miny, box.miny),
                            std::max(all.maxx, box.maxx), std::max(all.maxy, box.maxy)};
      }
      if (outer.minx != all.minx || outer.miny != all.miny || outer.maxx != all.maxx ||
          outer.maxy != all.maxy) {
        return GK_HOLE_OUTSIDE_SHELL;
      }
    }
    return GksShapeVerify(shape_);
  }

 private:
  // Room for `more` entries after the shape's entries. Storage grows by a
  // third when it runs out, so that a record of many short lines or rings
  // is not copied whole for each of them.
  GK_ERROR_CODE make_room(int32_t more)
  {
    const int64_t total = int64_t{shape_->numPoints} + more;
    if (total <= shape_->capacity)
      return GK_SUCCESS;
    if (total > INT32_MAX / 2)
      return GK_TOO_MANY_POINTS;
    return GksShapeAllocate(shape_, static_cast<int32_t>(total / 3 * 4 + 4), 0, 0);
  }

  static GkSysEnvelope box_of(const GkSysPoint *p, int32_t n) {
    GkSysEnvelope box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    for (int32_t i = 0; i < n; ++i) {
      box = GkSysEnvelope{std::min(box.minx, p[i].x), std::min(box.miny, p[i].y),
                          std::max(box.maxx, p[i].x), std::max(box.maxy, p[i].y)};
    }
    return box;
  }

  // Reads n points in the current byte order after the shape's entries.
  GK_ERROR_CODE append_points(int32_t n) {
    std::vector<VL_POINT> pts(static_cast<size_t>(n));
    if (!in_.f64s(&pts.data()->x, 2 * n, order_)) return GK_BUFFER_TOO_SMALL;
    const GK_ERROR_CODE rc = GksSimplePointsToSystem(shape_->coordRef, n, pts.data(), nullptr, nullptr,
                                                     shape_->points + shape_->numPoints, nullptr, nullptr);
    if (rc == GK_SUCCESS) shape_->numPoints += n;
    return rc;
  }

  gks::RecordReader in_;
  GkShape *shape_;
  int32_t order_ = 1;
};

GK_ERROR_CODE read_wkb(const uint8_t *wkb, int32_t length, int32_t *type, GkShape *shape) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (GkpIsReadOnly(shape)) return GK_READ_ONLY_SHAPE;
  if (wkb == nullptr || type == nullptr) return GK_NULL_ARGUMENT;
  std::free(shape->zValues);
  std::free(shape->mValues);
  shape->zValues = shape->mValues = nullptr;
  GksShapeMakeEmpty(shape);

  WkbReader reader(wkb, length, shape);
  GK_ERROR_CODE rc = reader.header(type);
  if (rc != GK_SUCCESS) return rc;
  switch (*type) {
    case kPoint: return reader.point();
    case kLine: return reader.lines(false);
    case kMultiLine: return reader.lines(true);
    case kPolygon: return reader.polygons(false);
    case kMultiPolygon: return reader.polygons(true);
    case kMultiPoint: return reader.multipoint();
    default: return GK_INVALID_KIND;
  }
}

}  // namespace

extern "C" GK_ERROR_CODE GkShapeFromWkb(const uint8_t *wkb, int32_t length, int32_t *type,
                                        GkShape *shape) {
  try {
    return read_wkb(wkb, length, type, shape);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}
