/* Union of two point shapes: both point lists merged, sorted and freed of
   repeats. */
#include "ops/point_union.h"

#include <algorithm>
#include <new>
#include <tuple>
#include <vector>

namespace {

struct Entry {
  int64_t x, y, z, m;
  bool operator<(const Entry &o) const { return std::tie(x, y, z, m) < std::tie(o.x, o.y, o.z, o.m); }
  bool operator==(const Entry &o) const { return std::tie(x, y, z, m) == std::tie(o.x, o.y, o.z, o.m); }
};

void append(const GkShape &shape, bool withZ, bool withM, std::vector<Entry> &entries) {
  for (int32_t i = 0; i < shape.numPoints; ++i)
    entries.push_back({shape.points[i].x, shape.points[i].y, withZ ? shape.zValues[i] : 0,
                       withM ? shape.mValues[i] : -1});
}

} // namespace

GK_ERROR_CODE GksPointUnion(const GkShape *a, const GkShape *b, GkShape *target) {
  if (a == nullptr || b == nullptr || target == nullptr) return GK_NULL_ARGUMENT;
  if (!(a->kind & GK_SHAPE_POINT) || !(b->kind & GK_SHAPE_POINT)) return GK_INVALID_KIND;
  if (a->numPoints <= 0 && b->numPoints <= 0) return GK_INTEGRITY_ERROR;
  if ((a->numPoints > 0 && a->points == nullptr) || (b->numPoints > 0 && b->points == nullptr) ||
      target->points == nullptr)
    return GK_NULL_ARGUMENT;
  const bool withZ = a->zValues != nullptr && b->zValues != nullptr;
  const bool withM = a->mValues != nullptr && b->mValues != nullptr;
  try {
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(std::max(a->numPoints, 0)) + static_cast<size_t>(std::max(b->numPoints, 0)));
    append(*a, withZ, withM, entries);
    append(*b, withZ, withM, entries);
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    const int32_t count = static_cast<int32_t>(entries.size());
    if (count > target->capacity) return GK_TOO_MANY_POINTS;
    for (int32_t i = 0; i < count; ++i) {
      target->points[i] = {entries[i].x, entries[i].y};
      if (withZ && target->zValues != nullptr) target->zValues[i] = entries[i].z;
      if (withM && target->mValues != nullptr) target->mValues[i] = entries[i].m;
    }
    target->numPoints = count;
    target->kind = count > 1 ? GK_SHAPE_MULTIPOINT : GK_SHAPE_POINT;
    return GK_SUCCESS;
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}
