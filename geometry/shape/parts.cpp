// Finding parts and rings in a shape's point array, with a sorted point
// index for long parts.
#include "shape/gks_parts.h"

#include <algorithm>
#include <cstdlib>

#include "shape/gks_shape.h"

namespace {

bool ref_less(const GkPointRef &a, const GkPointRef &b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.index < b.index;
}

bool same_xy(const GkPointRef &a, const GkPointRef &b) { return a.x == b.x && a.y == b.y; }

int32_t indexed_ring_end(const GkShape *shape, int32_t s, const GkPointRef *index,
                         int32_t length) {
  const GkPointRef key{shape->points[s].x, shape->points[s].y, s};
  GkPointRef found;
  if (GksShapeSearchPointRef(shape, &key, index, length, &found) != GK_SUCCESS) return -1;
  return found.index > s ? found.index : -1;
}

int32_t ring_end(const GkShape *shape, int32_t s, int32_t e, const GkPointRef *index,
                 int32_t length) {
  return index != nullptr ? indexed_ring_end(shape, s, index, length)
                          : GksRingEnd(shape->points, s, e);
}

// A sorted index over first..last, or none when the run is short or the
// index cannot be built (the linear search then answers the same).
class OptionalIndex {
 public:
  OptionalIndex(const GkShape *shape, int32_t first, int32_t last, bool wanted) {
    if (wanted && GksShapeSortPointArray(shape, first, last, &index_, &length_) != GK_SUCCESS) {
      std::free(index_);
      index_ = nullptr;
      length_ = 0;
    }
  }
  ~OptionalIndex() { std::free(index_); }
  OptionalIndex(const OptionalIndex &) = delete;
  OptionalIndex &operator=(const OptionalIndex &) = delete;

  const GkPointRef *index() const { return index_; }
  int32_t length() const { return length_; }

 private:
  GkPointRef *index_ = nullptr;
  int32_t length_ = 0;
};

// Calls visit(start, end) for each ring of first..last; false when a ring
// does not close or visit asks to stop.
template <typename Visit>
bool walk_rings(const GkShape *shape, int32_t first, int32_t last, const OptionalIndex &idx,
                Visit visit) {
  int32_t start = first;
  do {
    const int32_t end = ring_end(shape, start, last, idx.index(), idx.length());
    if (end < 0) return false;
    if (!visit(start, end)) return true;
    start = end + 1;
  } while (start <= last);
  return true;
}

}  // namespace

extern "C" {

int32_t GksRingEnd(const GkSysPoint *points, int32_t start, int32_t last) {
  for (int32_t j = start + 1; j <= last; ++j) {
    if (GksSameXY(&points[j], &points[start])) return j;
  }
  return -1;
}

int GkpComparePointRefs(const void *a, const void *b) {
  const auto &p = *static_cast<const GkPointRef *>(a);
  const auto &q = *static_cast<const GkPointRef *>(b);
  return ref_less(p, q) ? -1 : ref_less(q, p) ? 1 : 0;
}

int GkpComparePointRefXY(const void *a, const void *b) {
  const auto &p = *static_cast<const GkPointRef *>(a);
  const auto &q = *static_cast<const GkPointRef *>(b);
  if (p.x != q.x) return p.x < q.x ? -1 : 1;
  if (p.y != q.y) return p.y < q.y ? -1 : 1;
  return 0;
}

int32_t GksShapeGetPartCount(const GkShape *shape) {
  if (shape->kind == GK_SHAPE_NIL) return 0;
  if (GksIsMultipoint(shape)) return shape->numPoints;
  int32_t parts = 1;
  for (int32_t i = 0; i < shape->numPoints; ++i) {
    if (GksIsSeparator(&shape->points[i])) ++parts;
  }
  return parts;
}

void GksShapeGetPartCounts(const GkShape *shape, int32_t *parts, int32_t *subParts) {
  if (subParts == nullptr || !GksIsAreaKind(shape->kind)) {
    *parts = GksShapeGetPartCount(shape);
    if (subParts != nullptr) *subParts = *parts;
    return;
  }
  *parts = 0;
  *subParts = 0;
  int32_t partCount = 0;
  int32_t ringCount = 0;
  for (int32_t offset = 0; offset < shape->numPoints;) {
    const int32_t size = GksShapeGetPartSize(shape, offset);
    if (size < 2) return;
    const int32_t rings = GksShapeGetSubPartCount(shape, offset, offset + size - 1);
    if (rings < 1) return;
    ++partCount;
    ringCount += rings;
    offset += size + 1;
  }
  *parts = partCount;
  *subParts = ringCount;
}

int32_t GksShapeGetPartOffset(const GkShape *shape, int32_t part) {
  if (part < 1) return -1;
  if (GksIsMultipoint(shape)) return part <= shape->numPoints ? part - 1 : -1;
  if (shape->kind == GK_SHAPE_NIL || shape->numPoints == 0 || shape->points == nullptr) return -1;
  if (part == 1) return 0;
  int32_t separators = 0;
  for (int32_t i = 0; i < shape->numPoints; ++i) {
    if (GksIsSeparator(&shape->points[i]) && ++separators == part - 1) {
      return i + 1 < shape->numPoints ? i + 1 : -1;
    }
  }
  return -1;
}

int32_t GksShapeGetPartSize(const GkShape *shape, int32_t offset) {
  if (GksIsMultipoint(shape)) return offset >= 0 && offset < shape->numPoints ? 1 : 0;
  if (shape->kind == GK_SHAPE_NIL || offset < 0) return 0;
  int32_t end = offset;
  while (end < shape->numPoints && !GksIsSeparator(&shape->points[end])) ++end;
  return end - offset;
}

int32_t GksShapeGetSubPartCount(const GkShape *shape, int32_t first, int32_t last) {
  const OptionalIndex idx(shape, first, last, shape->numPoints > GK_SORTED_INDEX_THRESHOLD);
  int32_t count = 0;
  const bool closed = walk_rings(shape, first, last, idx, [&](int32_t, int32_t) {
    ++count;
    return true;
  });
  return closed ? count : 0;
}

int32_t GksShapeGetSubPartOffset(const GkShape *shape, int32_t first, int32_t last, int32_t k) {
  if (k < 1) return -1;
  const OptionalIndex idx(shape, first, last, last - first > GK_SORTED_INDEX_THRESHOLD);
  int32_t seen = 0;
  int32_t offset = -1;
  const bool closed = walk_rings(shape, first, last, idx, [&](int32_t start, int32_t) {
    if (++seen < k) return true;
    offset = start;
    return false;
  });
  return closed ? offset : -1;
}

int32_t GksShapeGetSubPartSize(const GkShape *shape, int32_t start, int32_t last,
                               const GkPointRef *index, int32_t indexLength) {
  const bool useIndex = index != nullptr && last - start > GK_SORTED_INDEX_THRESHOLD;
  const int32_t end = ring_end(shape, start, last, useIndex ? index : nullptr, indexLength);
  return end < 0 ? 0 : end - start + 1;
}

GK_ERROR_CODE GksShapeSortPointArray(const GkShape *shape, int32_t first, int32_t last,
                                     GkPointRef **index, int32_t *length) {
  if (index == nullptr || length == nullptr) return GK_NULL_ARGUMENT;
  const int32_t n = last - first + 1;
  if (first < 0 || n < 1 || last >= shape->numPoints) return GK_INVALID_VALUE;
  if (*index == nullptr || *length != n) {
    void *grown = std::realloc(*index, sizeof(GkPointRef) * static_cast<size_t>(n));
    if (grown == nullptr) return GK_OUT_OF_MEMORY;
    *index = static_cast<GkPointRef *>(grown);
  }
  *length = n;
  GkPointRef *refs = *index;
  for (int32_t i = 0; i < n; ++i) {
    const GkSysPoint &p = shape->points[first + i];
    refs[i] = GkPointRef{p.x, p.y, first + i};
  }
  std::sort(refs, refs + n, ref_less);
  return GK_SUCCESS;
}

GK_ERROR_CODE GksShapeSearchPointRef(const GkShape *shape, const GkPointRef *key,
                                     const GkPointRef *index, int32_t length, GkPointRef *found) {
  if (index == nullptr || found == nullptr || key == nullptr) return GK_NULL_ARGUMENT;
  const GkPointRef *end = index + length;
  const GkPointRef *at = std::lower_bound(index, end, *key, ref_less);
  if (at == end || ref_less(*key, *at)) return GK_FAILURE;
  (void)shape;
  if (at + 1 == end || !same_xy(at[1], *key)) return GK_FAILURE;
  *found = at[1];
  return GK_SUCCESS;
}

GK_ERROR_CODE GksFindComparisonType(GK_SHAPE_KIND a, GK_SHAPE_KIND b, int32_t *type) {
  auto family = [](GK_SHAPE_KIND kind) -> int {
    switch (GksKindFamily(kind)) {
      case GK_SHAPE_POINT: return 0;
      case GK_SHAPE_LINE:
      case GK_SHAPE_SIMPLE_LINE: return 1;
      case GK_SHAPE_AREA: return 2;
      default: return -1;
    }
  };
  static const int32_t kTable[3][3] = {{0, 1, 3}, {2, 5, 6}, {4, 7, 8}};
  const int fa = family(a);
  const int fb = family(b);
  if (fa < 0 || fb < 0) return GK_FAILURE;
  *type = kTable[fa][fb];
  return GK_SUCCESS;
}

}  // extern "C"
