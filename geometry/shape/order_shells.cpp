// Grouping a sequence of closed rings into parts: each outer ring followed
// by the holes it directly contains.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "ops/gmath.h"
#include "ops/point_locate.h"
#include "shape/gks_shape.h"
#include "shape/gks_verify.h"

namespace
{

struct Ring {
  int32_t first;
  int32_t last;
  GkSysEnvelope box;
  double absArea;
  bool outer = true;
  int32_t container = -1;
};

// The orientation the record gives each ring, when it gives one.
struct Declared {
  int32_t count;
  const int32_t *firsts;
  const double *areas;

  // Signed area of the record ring the entry at `first` came from.
  double area_of(int32_t first) const
  {
    const int32_t *k = std::upper_bound(firsts, firsts + count, first);
    return k == firsts ? 0.0 : areas[k - firsts - 1];
  }
  // Whether a ring read as land was given the orientation of a hole.
  bool hole_as_land(int32_t first) const
  {
    const double *largest = std::max_element(
        areas, areas + count, [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    return (area_of(first) > 0.0) != (*largest > 0.0);
  }
};

GkSysEnvelope box_of(const GkSysPoint *p, int32_t first, int32_t last)
{
  GkSysEnvelope box{p[first].x, p[first].y, p[first].x, p[first].y};
  for (int32_t i = first + 1; i <= last; ++i) {
    box.minx = std::min(box.minx, p[i].x);
    box.miny = std::min(box.miny, p[i].y);
    box.maxx = std::max(box.maxx, p[i].x);
    box.maxy = std::max(box.maxy, p[i].y);
  }
  return box;
}

bool holds(const GkSysEnvelope &outer, const GkSysEnvelope &inner)
{
  return outer.minx <= inner.minx && outer.miny <= inner.miny && outer.maxx >= inner.maxx &&
         outer.maxy >= inner.maxy;
}

void unite(GkSysEnvelope &a, const GkSysEnvelope &b)
{
  a.minx = std::min(a.minx, b.minx);
  a.miny = std::min(a.miny, b.miny);
  a.maxx = std::max(a.maxx, b.maxx);
  a.maxy = std::max(a.maxy, b.maxy);
}

// The first segment of a ring that has a length (the last one when none has).
const GkSysPoint *test_segment(const GkSysPoint *p, const Ring &r)
{
  int32_t i = r.first;
  while (i + 1 < r.last && GksSameXY(&p[i], &p[i + 1]))
    ++i;
  return &p[i];
}

GK_ERROR_CODE order_shells(GkShape *shape, const Declared *declared)
{
  const GkSysPoint *p = shape->points;
  const int32_t n = shape->numPoints;
  for (int32_t i = 0; i < n; ++i) {
    if (p[i].x < 0 || p[i].y < 0)
      return GK_INVALID_SYSTEM_UNITS;
  }
  std::vector<Ring> rings;
  for (int32_t s = 0; s < n;) {
    int32_t e = s + 1;
    while (e < n && !GksSameXY(&p[e], &p[s]))
      ++e;
    if (e >= n || e - s < 2)
      return GK_RING_NOT_CLOSED;
    rings.push_back(Ring{s, e, box_of(p, s, e), std::fabs(GksShellArea(&p[s], &p[e]))});
    s = e + 1;
  }
  if (rings.size() == 1) {
    shape->kind = GK_SHAPE_AREA;
    shape->envelope = rings[0].box;
    return GK_SUCCESS;
  }
  rings.erase(std::remove_if(rings.begin(), rings.end(),
                             [](const Ring &r) { return r.last - r.first == 2; }),
              rings.end());
  std::stable_sort(rings.begin(), rings.end(),
                   [](const Ring &a, const Ring &b) { return a.absArea < b.absArea; });
  const auto count = static_cast<int32_t>(rings.size());
  for (int32_t k = count - 2; k >= 0; --k) {
    Ring &r = rings[static_cast<size_t>(k)];
    const GkSysPoint *t = test_segment(p, r);
    for (int32_t c = k + 1; c < count; ++c) {
      const Ring &candidate = rings[static_cast<size_t>(c)];
      if (holds(candidate.box, r.box) &&
          gkops::midpointInPoints(t[0], t[1], &p[candidate.first], &p[candidate.last])) {
        r.container = c;
        r.outer = !candidate.outer;
        break;
      }
    }
  }
  if (declared != nullptr) {
    for (const Ring &r : rings) {
      if (r.outer && declared->hole_as_land(r.first))
        return GK_HOLE_OUTSIDE_SHELL;
    }
  }

  std::vector<GkSysPoint> pts;
  std::vector<int64_t> zs, ms;
  auto append = [&](GkSysPoint point, int64_t z, int64_t m) {
    pts.push_back(point);
    if (shape->zValues)
      zs.push_back(z);
    if (shape->mValues)
      ms.push_back(m);
  };
  auto append_ring = [&](const Ring &r) {
    for (int32_t i = r.first; i <= r.last; ++i) {
      append(p[i], shape->zValues ? shape->zValues[i] : 0, shape->mValues ? shape->mValues[i] : 0);
    }
  };
  GkSysEnvelope env{INT64_MAX, INT64_MAX, 0, 0};
  int32_t outers = 0;
  for (int32_t k = count - 1; k >= 0; --k) {
    const Ring &outer = rings[static_cast<size_t>(k)];
    if (!outer.outer)
      continue;
    if (outers++ > 0)
      append(GkSysPoint{GK_SEPARATOR_X, 0}, 0, 0);
    append_ring(outer);
    unite(env, outer.box);
    for (int32_t h = k - 1; h >= 0; --h) {
      const Ring &hole = rings[static_cast<size_t>(h)];
      if (hole.outer || hole.container != k)
        continue;
      append(GkSysPoint{GK_SEPARATOR_X, GK_RING_MARKER_Y}, 0, 0);
      append_ring(hole);
      unite(env, hole.box);
    }
  }
  const auto written = static_cast<int32_t>(pts.size());
  if (GksShapeAllocate(shape, written, 0, 0) != GK_SUCCESS)
    return GK_OUT_OF_MEMORY;
  std::copy(pts.begin(), pts.end(), shape->points);
  if (shape->zValues)
    std::copy(zs.begin(), zs.end(), shape->zValues);
  if (shape->mValues)
    std::copy(ms.begin(), ms.end(), shape->mValues);
  shape->numPoints = written;
  shape->kind = outers > 1 ? GK_SHAPE_MULTIAREA : GK_SHAPE_AREA;
  shape->envelope = env;
  return GK_SUCCESS;
}

} // namespace

extern "C" GK_ERROR_CODE GksOrderShells(GkShape *shape)
{
  if (shape == nullptr || shape->points == nullptr)
    return GK_NULL_ARGUMENT;
  try {
    return order_shells(shape, nullptr);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

extern "C" GK_ERROR_CODE GksOrderOrientedShells(GkShape *shape, int32_t count,
                                                const int32_t *firsts, const double *areas)
{
  if (shape == nullptr || shape->points == nullptr || firsts == nullptr || areas == nullptr) {
    return GK_NULL_ARGUMENT;
  }
  if (count <= 0)
    return GksOrderShells(shape);
  const Declared declared{count, firsts, areas};
  try {
    return order_shells(shape, &declared);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}
