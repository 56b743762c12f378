// Grouping a sequence of closed rings into parts: each outer ring followed
// by the holes it directly contains.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "ops/gmath.h"
#include "shape/gks_shape.h"
#include "shape/gks_verify.h"

namespace {

struct Ring {
  int32_t first;
  int32_t last;
  GkSysEnvelope box;
  double absArea;
  bool outer = true;
  int32_t container = -1;
};

GkSysEnvelope box_of(const GkSysPoint *p, int32_t first, int32_t last) {
  GkSysEnvelope box{p[first].x, p[first].y, p[first].x, p[first].y};
  for (int32_t i = first + 1; i <= last; ++i) {
    box.minx = std::min(box.minx, p[i].x);
    box.miny = std::min(box.miny, p[i].y);
    box.maxx = std::max(box.maxx, p[i].x);
    box.maxy = std::max(box.maxy, p[i].y);
  }
  return box;
}

bool holds(const GkSysEnvelope &outer, const GkSysEnvelope &inner) {
  return outer.minx <= inner.minx && outer.miny <= inner.miny && outer.maxx >= inner.maxx &&
         outer.maxy >= inner.maxy;
}

void unite(GkSysEnvelope &a, const GkSysEnvelope &b) {
  a.minx = std::min(a.minx, b.minx);
  a.miny = std::min(a.miny, b.miny);
  a.maxx = std::max(a.maxx, b.maxx);
  a.maxy = std::max(a.maxy, b.maxy);
}

// Midpoint of the first segment whose midpoint differs from both its ends
// (the last segment's when none does).
GkSysPoint test_point(const GkSysPoint *p, const Ring &r) {
  int32_t i = r.first;
  for (; i + 1 < r.last; ++i) {
    if ((p[i + 1].x - p[i].x) / 2 != 0 || (p[i + 1].y - p[i].y) / 2 != 0) break;
  }
  return GkSysPoint{p[i].x + (p[i + 1].x - p[i].x) / 2, p[i].y + (p[i + 1].y - p[i].y) / 2};
}

GK_ERROR_CODE order_shells(GkShape *shape) {
  const GkSysPoint *p = shape->points;
  const int32_t n = shape->numPoints;
  for (int32_t i = 0; i < n; ++i) {
    if (p[i].x < 0 || p[i].y < 0) return GK_INVALID_SYSTEM_UNITS;
  }
  std::vector<Ring> rings;
  for (int32_t s = 0; s < n;) {
    int32_t e = s + 1;
    while (e < n && !GksSameXY(&p[e], &p[s])) ++e;
    if (e >= n || e - s < 2) return GK_RING_NOT_CLOSED;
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
    const GkSysPoint t = test_point(p, r);
    for (int32_t c = k + 1; c < count; ++c) {
      const Ring &candidate = rings[static_cast<size_t>(c)];
      if (holds(candidate.box, r.box) &&
          GksPointInsideShell(&t, &p[candidate.first], &p[candidate.last])) {
        r.container = c;
        r.outer = !candidate.outer;
        break;
      }
    }
  }

  std::vector<GkSysPoint> pts;
  std::vector<int64_t> zs, ms;
  auto append = [&](GkSysPoint point, int64_t z, int64_t m) {
    pts.push_back(point);
    if (shape->zValues) zs.push_back(z);
    if (shape->mValues) ms.push_back(m);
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
    if (!outer.outer) continue;
    if (outers++ > 0) append(GkSysPoint{GK_SEPARATOR_X, 0}, 0, 0);
    append_ring(outer);
    unite(env, outer.box);
    for (int32_t h = k - 1; h >= 0; --h) {
      const Ring &hole = rings[static_cast<size_t>(h)];
      if (hole.outer || hole.container != k) continue;
      append(GkSysPoint{GK_SEPARATOR_X, GK_RING_MARKER_Y}, 0, 0);
      append_ring(hole);
      unite(env, hole.box);
    }
  }
  const auto written = static_cast<int32_t>(pts.size());
  if (GksShapeAllocate(shape, written, 0, 0) != GK_SUCCESS) return GK_OUT_OF_MEMORY;
  std::copy(pts.begin(), pts.end(), shape->points);
  if (shape->zValues) std::copy(zs.begin(), zs.end(), shape->zValues);
  if (shape->mValues) std::copy(ms.begin(), ms.end(), shape->mValues);
  shape->numPoints = written;
  shape->kind = outers > 1 ? GK_SHAPE_MULTIAREA : GK_SHAPE_AREA;
  shape->envelope = env;
  return GK_SUCCESS;
}

}  // namespace

extern "C" GK_ERROR_CODE GksOrderShells(GkShape *shape) {
  if (shape == nullptr || shape->points == nullptr) return GK_NULL_ARGUMENT;
  try {
    return order_shells(shape);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}
