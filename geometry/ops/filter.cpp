/* Douglas-Peucker filtering with a perpendicular-or-end distance. The kept
   points of a shape are gathered as indexes first and written back only
   when every ring survived, so a failure leaves the shape untouched. */
#include "ops/filter.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "ops/chord.h"
#include "ops/gmath.h"
#include "ops/point_util.h"

namespace {

using gkops::isSeparator;
using gkops::samePoint;
using Indexes = std::vector<int32_t>;

long double squaredDistance(const GkSysPoint &a, const GkSysPoint &b) {
  const long double dx = static_cast<long double>(a.x) - b.x, dy = static_cast<long double>(a.y) - b.y;
  return dx * dx + dy * dy;
}

/* Squared distance of q to the chord: to the perpendicular foot when it
   falls within the chord's box, else to the nearer end. */
long double chordDistance(const GkSysPoint &q, const gkops::Chord &chord) {
  GkSysPoint foot;
  if (chord.foot(q, foot)) return squaredDistance(q, foot);
  return std::min(squaredDistance(q, chord.a), squaredDistance(q, chord.b));
}

long double squaredTolerance(double tolerance) {
  constexpr long double kMax = 9223372036854775808.0L; /* 2^63 */
  long double t = tolerance > 0 ? tolerance : 0;
  if (t > kMax) t = kMax;
  return t * t;
}

/* Appends the kept indexes of the open run first..last (both kept) to kept,
   the first one only when `withFirst`. */
void filterOpen(const GkSysPoint *p, int32_t first, int32_t last, long double tol2, bool withFirst, Indexes &kept) {
  if (withFirst) kept.push_back(first);
  if (last <= first) return;
  Indexes stack{last};
  int32_t anchor = first;
  while (!stack.empty()) {
    const int32_t floater = stack.back();
    int32_t farthest = -1;
    long double best = tol2;
    const gkops::Chord chord(p[anchor], p[floater]);
    for (int32_t k = anchor + 1; k < floater; ++k) {
      const long double d = chordDistance(p[k], chord);
      if (d > best) best = d, farthest = k;
    }
    if (farthest >= 0) {
      stack.push_back(farthest);
    } else {
      kept.push_back(floater);
      anchor = floater;
      stack.pop_back();
    }
  }
}

/* Kept indexes of the closed run first..last (p[last] == p[first]); none
   when the ring collapses. */
Indexes filterClosed(const GkSysPoint *p, int32_t first, int32_t last, long double tol2) {
  int32_t split = -1;
  long double best = tol2;
  for (int32_t k = first + 1; k < last; ++k) {
    const long double d = squaredDistance(p[k], p[first]);
    if (d > best) best = d, split = k;
  }
  Indexes kept;
  if (split < 0) return kept;
  filterOpen(p, first, split, tol2, true, kept);
  filterOpen(p, split, last, tol2, false, kept);
  const size_t n = kept.size();
  if (n < 4) return {};
  /* A superfluous start point: close the ring at the second kept point,
     when the points dropped beside it lie within the tolerance of the new
     chord too, so the ring stays within the tolerance of itself. */
  const gkops::Chord chord(p[kept[n - 2]], p[kept[1]]);
  GkSysPoint foot;
  bool superfluous = chord.foot(p[first], foot) && squaredDistance(p[first], foot) <= tol2;
  for (int32_t k = kept[n - 2] + 1; superfluous && k < last; ++k)
    superfluous = chordDistance(p[k], chord) <= tol2;
  for (int32_t k = first + 1; superfluous && k < kept[1]; ++k)
    superfluous = chordDistance(p[k], chord) <= tol2;
  if (superfluous) {
    if (n < 5) return {};
    Indexes closed(kept.begin() + 1, kept.end() - 1);
    closed.push_back(kept[1]);
    return closed;
  }
  return kept;
}

bool isFilterKind(GK_SHAPE_KIND kind) {
  const int family = kind & 0xFF;
  return (kind & ~0x1FF) == 0 && (family == GK_SHAPE_LINE || family == GK_SHAPE_SIMPLE_LINE || family == GK_SHAPE_AREA);
}

/* The kept indexes of the whole shape, separators included, or an error. */
int32_t keptIndexes(const GkShape &shape, long double tol2, Indexes &out) {
  const GkSysPoint *p = shape.points;
  const bool area = (shape.kind & 0xFF) == GK_SHAPE_AREA;
  int32_t start = 0;
  while (start < shape.numPoints) {
    int32_t end = start;
    while (end < shape.numPoints && !isSeparator(p[end])) ++end;
    if (start > 0) out.push_back(start - 1); /* the separator before this part */
    if (!area) {
      filterOpen(p, start, end - 1, tol2, true, out);
    } else {
      for (int32_t ring = start; ring < end;) {
        int32_t close = end - 1;
        while (close > ring && !samePoint(p[close], p[ring])) --close;
        if (close == ring) return GK_RING_NOT_CLOSED;
        const Indexes kept = filterClosed(p, ring, close, tol2);
        if (kept.empty()) return GK_INTEGRITY_ERROR;
        out.insert(out.end(), kept.begin(), kept.end());
        ring = close + 1;
      }
    }
    start = end + 1;
  }
  return GK_SUCCESS;
}

template <typename T> std::vector<T> gathered(const T *values, const Indexes &kept) {
  std::vector<T> copy;
  if (values == nullptr) return copy;
  copy.resize(kept.size());
  for (size_t i = 0; i < kept.size(); ++i) copy[i] = values[kept[i]];
  return copy;
}

template <typename T> void store(T *values, const std::vector<T> &copy) {
  if (!copy.empty()) std::memcpy(values, copy.data(), copy.size() * sizeof(T));
}

} // namespace

int32_t GksFilterFeat(GkShape *shape, double tolerance) {
  if (shape == nullptr || shape->points == nullptr) return GK_NULL_ARGUMENT;
  if (!isFilterKind(shape->kind)) return GK_INVALID_KIND;
  try {
    Indexes kept;
    const int32_t status = keptIndexes(*shape, squaredTolerance(tolerance), kept);
    if (status != GK_SUCCESS) return status;
    const auto points = gathered(shape->points, kept);
    const auto z = gathered(shape->zValues, kept);
    const auto m = gathered(shape->mValues, kept);
    store(shape->points, points);
    store(shape->zValues, z);
    store(shape->mValues, m);
    return static_cast<int32_t>(kept.size());
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

int32_t GksFilter(const GkSysPoint *first, int32_t count, GkSysPoint *out, double tolerance) {
  if (count <= 0) return 0;
  try {
    Indexes kept;
    filterOpen(first, 0, count - 1, squaredTolerance(tolerance), true, kept);
    for (size_t i = 0; i < kept.size(); ++i) out[i] = first[kept[i]];
    return static_cast<int32_t>(kept.size());
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}
