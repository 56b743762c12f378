// Finding points and line pieces of a measured shape by measure.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "gk_measures.h"
#include "gk_shape.h"
#include "shape/gks_measures.h"
#include "shape/gks_shape.h"
#include "shape/gks_units.h"
#include "shape/gks_verify.h"

namespace {

struct ShapeFree {
  void operator()(GkShape *shape) const { GkShapeFree(shape); }
};
using OwnedShape = std::unique_ptr<GkShape, ShapeFree>;

// The two growing results of a search.
class Found {
 public:
  GK_ERROR_CODE open(const GkShape *source, int32_t pointRoom, int32_t lineRoom) {
    source_ = source;
    GK_ERROR_CODE rc = create(points_, pointRoom);
    if (rc == GK_SUCCESS) rc = create(lines_, lineRoom);
    return rc;
  }

  GK_ERROR_CODE add_point(const GkMeasureVertex &v) {
    GkShape *s = points_.get();
    const GK_ERROR_CODE rc = reserve(s);
    if (rc != GK_SUCCESS) return rc;
    GksPutVertex(&v, s, s->numPoints++);
    s->kind = s->numPoints == 1 ? GK_SHAPE_POINT : GK_SHAPE_MULTIPOINT;
    return GK_SUCCESS;
  }
  GK_ERROR_CODE add_point(int32_t index) { return add_point(vertex(index)); }

  // Starts a new piece with a, b; a separator first when pieces exist.
  GK_ERROR_CODE add_piece(const GkMeasureVertex &a, const GkMeasureVertex &b) {
    GkShape *s = lines_.get();
    if (s->numPoints > 0) {
      const GK_ERROR_CODE rc = put_line(GkMeasureVertex{GK_SEPARATOR_X, 0, 0, 0});
      if (rc != GK_SUCCESS) return rc;
      s->kind = GK_SHAPE_MULTILINE;
    } else {
      s->kind = GK_SHAPE_LINE;
    }
    const GK_ERROR_CODE rc = put_line(a);
    return rc == GK_SUCCESS ? put_line(b) : rc;
  }
  GK_ERROR_CODE extend_piece(const GkMeasureVertex &b) { return put_line(b); }

  GkMeasureVertex vertex(int32_t index) const {
    GkMeasureVertex v;
    GksGetVertex(source_, index, &v);
    return v;
  }

  // Hands the non-empty results to the caller, each verified.
  GK_ERROR_CODE deliver(int32_t *count, GkShape ***list) {
    GkShape *results[2] = {points_.get(), lines_.get()};
    int32_t n = 0;
    for (GkShape *r : results) {
      if (r->numPoints == 0) continue;
      const GK_ERROR_CODE rc = GksShapeVerify(r);
      if (rc != GK_SUCCESS) return rc == GK_FAILURE || rc == GK_INTEGRITY_ERROR ? GK_BAD_SHAPE : rc;
      ++n;
    }
    if (n == 0) return GK_SUCCESS;
    auto **out = static_cast<GkShape **>(std::calloc(static_cast<size_t>(n), sizeof(GkShape *)));
    if (out == nullptr) return GK_OUT_OF_MEMORY;
    int32_t k = 0;
    if (points_->numPoints > 0) out[k++] = points_.release();
    if (lines_->numPoints > 0) out[k++] = lines_.release();
    *count = n;
    *list = out;
    return GK_SUCCESS;
  }

 private:
  GK_ERROR_CODE create(OwnedShape &slot, int32_t room) {
    GkShape *raw = nullptr;
    GK_ERROR_CODE rc = GkShapeCreate(source_->coordRef, &raw);
    if (rc != GK_SUCCESS) return rc;
    slot.reset(raw);
    return GksShapeAllocate(raw, std::max(room, 1), source_->zValues != nullptr, 1);
  }
  static GK_ERROR_CODE reserve(GkShape *s) {
    return s->numPoints < s->capacity ? GK_SUCCESS
                                      : GksShapeAllocate(s, s->numPoints + 1, 0, 0);
  }
  GK_ERROR_CODE put_line(const GkMeasureVertex &v) {
    GkShape *s = lines_.get();
    const GK_ERROR_CODE rc = reserve(s);
    if (rc == GK_SUCCESS) GksPutVertex(&v, s, s->numPoints++);
    return rc;
  }

  const GkShape *source_ = nullptr;
  OwnedShape points_;
  OwnedShape lines_;
};

bool is_point_kind(GK_SHAPE_KIND kind) { return GksKindFamily(kind) == GK_SHAPE_POINT; }

struct AlongSearch {
  Found *found;
  const int64_t *m;
  int64_t target;
};

GK_ERROR_CODE along_path(void *context, int32_t first, int32_t last, int) {
  const auto &s = *static_cast<AlongSearch *>(context);
  const int64_t *M = s.m;
  const int64_t v = s.target;
  Found &found = *s.found;
  GK_ERROR_CODE rc = GK_SUCCESS;
  for (int32_t i = first; i < last && rc == GK_SUCCESS; ++i) {
    const int64_t a = M[i], b = M[i + 1];
    if ((a < v && b < v) || (a > v && b > v)) continue;
    if (a == GK_NO_MEASURE || b == GK_NO_MEASURE) continue;
    const bool continues = i > first && M[i - 1] == v;
    if (a == v && b == v) {
      // A run of such segments is one piece that repeats its inner vertices.
      if (continues) {
        rc = found.extend_piece(found.vertex(i));
        if (rc == GK_SUCCESS) rc = found.extend_piece(found.vertex(i + 1));
      } else {
        rc = found.add_piece(found.vertex(i), found.vertex(i + 1));
      }
    } else if (a == v) {
      if (!continues) rc = found.add_point(i);
    } else if (b != v) {
      GkMeasureVertex va = found.vertex(i), vb = found.vertex(i + 1), at;
      GksInterpolateAtMeasure(&va, &vb, v, &at);
      rc = found.add_point(at);
    }
  }
  if (rc == GK_SUCCESS && last > first && M[last] == v && M[last - 1] != v) rc = found.add_point(last);
  return rc;
}

struct BetweenSearch {
  Found *found;
  const int64_t *m;
  int64_t lo;
  int64_t hi;
};

enum class Cut { Vertex, AtLo, AtHi };

GK_ERROR_CODE between_path(void *context, int32_t first, int32_t last, int) {
  const auto &s = *static_cast<BetweenSearch *>(context);
  const int64_t *M = s.m;
  const int64_t lo = s.lo, hi = s.hi;
  Found &found = *s.found;
  bool flag = false;
  for (int32_t i = first; i < last; ++i) {
    const int64_t a = M[i], b = M[i + 1];
    if (a == GK_NO_MEASURE || b == GK_NO_MEASURE) {
      flag = false;
      continue;
    }
    const int64_t low = std::min(a, b), high = std::max(a, b);
    const bool descends = a > b;
    if ((lo < low && hi < low) || (lo > high && hi > high)) {
      flag = false;
      continue;
    }
    const GkMeasureVertex va = found.vertex(i), vb = found.vertex(i + 1);
    auto at = [&](int64_t m) {
      GkMeasureVertex out;
      GksInterpolateAtMeasure(&va, &vb, m, &out);
      return out;
    };
    GkMeasureVertex p1{}, p2{};
    bool p1IsVertex = false, single = false, continues = false;
    if (low == high || (lo <= low && hi >= high)) {
      p1 = va, p2 = vb, p1IsVertex = true, continues = true;
    } else if (lo > low && hi < high) {
      p1 = at(descends ? hi : lo), p2 = at(descends ? lo : hi);
    } else if (lo <= low && hi > low && hi < high) {
      if (!descends) p1 = va, p2 = at(hi), p1IsVertex = true;
      else p1 = at(hi), p2 = vb, continues = true;
    } else if (lo > low && lo < high && hi >= high) {
      if (!descends) p1 = at(lo), p2 = vb, continues = true;
      else p1 = va, p2 = at(lo), p1IsVertex = true;
    } else if ((hi == low && !descends) || (lo == high && descends)) {
      single = true;
    } else {
      flag = false;
      continue;
    }
    GK_ERROR_CODE rc;
    if (single) {
      rc = flag ? GK_SUCCESS : found.add_point(va);
    } else if (flag && p1IsVertex) {
      rc = found.extend_piece(p2);
    } else {
      rc = found.add_piece(p1, p2);
    }
    if (rc != GK_SUCCESS) return rc;
    flag = continues;
  }
  if (!flag && last > first && (M[last] == lo || M[last] == hi)) return found.add_point(last);
  return GK_SUCCESS;
}

GK_ERROR_CODE to_system_measure(const GkShape *shape, double value, int64_t *m) {
  return GksValueToSystem(shape->coordRef->falseM, shape->coordRef->mUnits, value, m);
}

GK_ERROR_CODE find_along(const GkShape *shape, double measure, int32_t *count, GkShape ***list) {
  if (shape->kind == GK_SHAPE_NIL || shape->mValues == nullptr) return GK_SUCCESS;
  int64_t v = 0;
  GK_ERROR_CODE rc = to_system_measure(shape, measure, &v);
  if (rc != GK_SUCCESS) return rc;
  Found found;
  rc = found.open(shape, shape->numPoints, 2 * shape->numPoints);
  if (rc != GK_SUCCESS) return rc;
  if (is_point_kind(shape->kind)) {
    for (int32_t i = 0; i < shape->numPoints && rc == GK_SUCCESS; ++i) {
      if (shape->mValues[i] == v) rc = found.add_point(i);
    }
  } else {
    AlongSearch search{&found, shape->mValues, v};
    rc = GksWalkMeasurePaths(shape, along_path, &search);
  }
  return rc == GK_SUCCESS ? found.deliver(count, list) : rc;
}

GK_ERROR_CODE find_between(const GkShape *shape, double from, double to, int32_t *count,
                           GkShape ***list) {
  if (shape->kind == GK_SHAPE_NIL || shape->mValues == nullptr) return GK_SUCCESS;
  int64_t lo = 0, hi = 0;
  GK_ERROR_CODE rc = to_system_measure(shape, std::min(from, to), &lo);
  if (rc == GK_SUCCESS) rc = to_system_measure(shape, std::max(from, to), &hi);
  if (rc != GK_SUCCESS) return rc;
  Found found;
  rc = found.open(shape, shape->numPoints, 3 * shape->numPoints);
  if (rc != GK_SUCCESS) return rc;
  if (is_point_kind(shape->kind)) {
    for (int32_t i = 0; i < shape->numPoints && rc == GK_SUCCESS; ++i) {
      const int64_t m = shape->mValues[i];
      if (m != GK_NO_MEASURE && m >= lo && m <= hi) rc = found.add_point(i);
    }
  } else {
    BetweenSearch search{&found, shape->mValues, lo, hi};
    rc = GksWalkMeasurePaths(shape, between_path, &search);
  }
  return rc == GK_SUCCESS ? found.deliver(count, list) : rc;
}

}  // namespace

extern "C" {

GK_ERROR_CODE GkShapeFindAlong(const GkShape *shape, LFLOAT measure, int32_t *count,
                               GkShape ***shapes) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (count == nullptr || shapes == nullptr) return GK_NULL_ARGUMENT;
  *count = 0;
  *shapes = nullptr;
  return find_along(shape, measure, count, shapes);
}

GK_ERROR_CODE GkShapeFindBetween(const GkShape *shape, LFLOAT fromMeasure, LFLOAT toMeasure,
                                 int32_t *count, GkShape ***shapes) {
  if (!GksShapeIsActive(shape)) return GK_INVALID_SHAPE;
  if (count == nullptr || shapes == nullptr) return GK_NULL_ARGUMENT;
  const double origin = shape->coordRef->falseM;
  if (origin > fromMeasure && origin > toMeasure) {
    fromMeasure = toMeasure = origin;
  } else {
    fromMeasure = std::max(fromMeasure, origin);
    toMeasure = std::max(toMeasure, origin);
  }
  if (fromMeasure == toMeasure) return GkShapeFindAlong(shape, fromMeasure, count, shapes);
  *count = 0;
  *shapes = nullptr;
  return find_between(shape, fromMeasure, toMeasure, count, shapes);
}

}  // extern "C"
