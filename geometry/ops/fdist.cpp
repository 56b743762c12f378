/* Branch-and-bound distance over the staged rings and monotone chains of
   two shapes: a box pair is skipped when its gap is not below the best
   distance found so far. */
#include "ops/fdist.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "ops/gmath.h"
#include "ops/linsect.h"
#include "ops/nvelop.h"
#include "ops/point_util.h"
#include "shape/gks_staging.h"

namespace {

using gkops::isSeparator;

struct Box {
  int64_t minx, miny, maxx, maxy;
};

Box boxOf(const GkSysEnvelope &e) { return {e.minx, e.miny, e.maxx, e.maxy}; }
Box boxOf(const GkStagedRing &r) { return {r.minX, r.minY, r.maxX, r.maxY}; }
Box boxOf(const GkSysPoint &p) { return {p.x, p.y, p.x, p.y}; }
Box boxOf(const GkStagedChain &c) {
  const GkSysPoint &a = *c.firstPoint, &b = *c.lastPoint; /* monotone: the ends span it */
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

/* Squared lower bound of the distance between two boxes. */
long double boxGap(const Box &a, const Box &b) {
  const long double gap = std::max({static_cast<long double>(a.minx) - b.maxx, static_cast<long double>(a.miny) - b.maxy,
                                    static_cast<long double>(b.minx) - a.maxx, static_cast<long double>(b.miny) - a.maxy,
                                    0.0L});
  return gap * gap;
}

bool strictlyInside(const Box &inner, const Box &outer) {
  return inner.minx > outer.minx && inner.miny > outer.miny && inner.maxx < outer.maxx && inner.maxy < outer.maxy;
}

long double squaredDistance(const GkSysPoint &a, const GkSysPoint &b) {
  const long double dx = static_cast<long double>(a.x) - b.x, dy = static_cast<long double>(a.y) - b.y;
  return dx * dx + dy * dy;
}

/* Squared distance from p to the line through the segment starting at s. */
long double lineDistance(const GkSysPoint &p, const GkSysPoint *s) {
  const long double dx = static_cast<long double>(s[1].x) - s[0].x, dy = static_cast<long double>(s[1].y) - s[0].y;
  const long double length2 = dx * dx + dy * dy;
  if (length2 == 0) return squaredDistance(p, s[0]);
  const long double cross = dx * (static_cast<long double>(p.y) - s[0].y) - dy * (static_cast<long double>(p.x) - s[0].x);
  return cross * cross / length2;
}

/* Squared distance from p to the segment starting at s: to the rounded
   perpendicular foot when it falls within the segment's box, else to the
   nearer end. Rounding may move the foot closer to p, even onto it: the
   distance to the foot is never taken below the exact one. */
long double segmentDistance(const GkSysPoint &p, const GkSysPoint *s) {
  GkSysPoint foot;
  long double best = std::min(squaredDistance(p, s[0]), squaredDistance(p, s[1]));
  if (GksPerp(s, &p, &foot)) best = std::min(best, std::max(squaredDistance(p, foot), lineDistance(p, s)));
  return best;
}

/* The points of a shape without separators. */
template <typename F> void forEachPoint(const GkShape &shape, F &&f) {
  for (int32_t i = 0; i < shape.numPoints; ++i)
    if (!isSeparator(shape.points[i])) f(shape.points[i]);
}

struct Staged {
  GkStagedShape form{};
  ~Staged() { std::free(form.work); }
};

class Proximity {
public:
  Proximity(GkShape &a, GkShape &b, bool filled) : a_(a), b_(b), filled_(filled) {}

  GK_ERROR_CODE run(double &distance) {
    const bool pointA = isPoint(a_), pointB = isPoint(b_);
    if (!pointA) {
      if (const GK_ERROR_CODE status = stage(a_, stagedA_); status != GK_SUCCESS) return status;
    }
    if (!pointB) {
      if (const GK_ERROR_CODE status = stage(b_, stagedB_); status != GK_SUCCESS) return status;
    }
    if (pointA && pointB) {
      forEachPoint(a_, [&](const GkSysPoint &p) {
        forEachPoint(b_, [&](const GkSysPoint &q) {
          if (best_ > 0) best_ = std::min(best_, squaredDistance(p, q));
        });
      });
    } else if (pointA) {
      forEachPoint(a_, [&](const GkSysPoint &p) { pointToStaged(p, b_, stagedB_.form); });
    } else if (pointB) {
      forEachPoint(b_, [&](const GkSysPoint &p) { pointToStaged(p, a_, stagedA_.form); });
    } else {
      stagedToStaged();
    }
    distance = best_ > 0 ? static_cast<double>(std::sqrt(best_)) : 0.0;
    return GK_SUCCESS;
  }

private:
  static bool isPoint(const GkShape &s) { return (s.kind & 0xFF) == GK_SHAPE_POINT; }
  static bool isArea(const GkShape &s) { return (s.kind & 0xFF) == GK_SHAPE_AREA; }

  static GK_ERROR_CODE stage(GkShape &shape, Staged &staged) {
    staged.form.shape = &shape;
    return GksStageShape(&staged.form, nullptr);
  }

  template <typename F> static void forEachSegment(const GkStagedChain &chain, F &&f) {
    for (const GkSysPoint *s = chain.firstPoint; s < chain.lastPoint; ++s) f(s);
  }

  void pointToStaged(const GkSysPoint &p, const GkShape &shape, const GkStagedShape &staged) {
    if (best_ == 0) return;
    if (filled_ && isArea(shape) && GksPointInArea(&p.x, &staged)) {
      best_ = 0;
      return;
    }
    for (const GkStagedRing *r = staged.rings; r < staged.ringsEnd && best_ > 0; ++r) {
      if (boxGap(boxOf(p), boxOf(*r)) >= best_) continue;
      for (const GkStagedChain *c = r->chainBegin; c < r->chainEnd; ++c) {
        if (boxGap(boxOf(p), boxOf(*c)) >= best_) continue;
        forEachSegment(*c, [&](const GkSysPoint *s) { best_ = std::min(best_, segmentDistance(p, s)); });
        /* A path of one point has no segment. */
        best_ = std::min(best_, squaredDistance(p, *c->firstPoint));
      }
    }
  }

  void chainToChain(const GkStagedChain &ca, const GkStagedChain &cb) {
    const Box boxA = boxOf(ca), boxB = boxOf(cb);
    const long double gap = boxGap(boxA, boxB);
    if (gap >= best_) return;
    if (gap == 0) {
      forEachSegment(ca, [&](const GkSysPoint *s) {
        forEachSegment(cb, [&](const GkSysPoint *t) {
          if (best_ > 0 && GksSectync(s, t) != 0) best_ = 0;
        });
      });
      if (best_ == 0) return;
    }
    for (const GkSysPoint *v = ca.firstPoint; v <= ca.lastPoint; ++v) {
      best_ = std::min(best_, squaredDistance(*v, *cb.firstPoint));
      forEachSegment(cb, [&](const GkSysPoint *t) { best_ = std::min(best_, segmentDistance(*v, t)); });
    }
    for (const GkSysPoint *v = cb.firstPoint; v <= cb.lastPoint; ++v)
      forEachSegment(ca, [&](const GkSysPoint *s) { best_ = std::min(best_, segmentDistance(*v, s)); });
  }

  void stagedToStaged() {
    const GkStagedShape &sa = stagedA_.form, &sb = stagedB_.form;
    for (const GkStagedRing *ra = sa.rings; ra < sa.ringsEnd && best_ > 0; ++ra) {
      if (boxGap(boxOf(*ra), boxOf(b_.envelope)) >= best_) continue;
      for (const GkStagedRing *rb = sb.rings; rb < sb.ringsEnd && best_ > 0; ++rb) {
        if (boxGap(boxOf(*rb), boxOf(a_.envelope)) >= best_ || boxGap(boxOf(*ra), boxOf(*rb)) >= best_) continue;
        for (const GkStagedChain *ca = ra->chainBegin; ca < ra->chainEnd && best_ > 0; ++ca)
          for (const GkStagedChain *cb = rb->chainBegin; cb < rb->chainEnd && best_ > 0; ++cb) chainToChain(*ca, *cb);
      }
    }
    if (filled_) {
      pathsInsideArea(a_, sa, sb);
      pathsInsideArea(b_, sb, sa);
    }
  }

  /* A path of `other` inside `area` lies at distance 0 from it. */
  void pathsInsideArea(const GkShape &area, const GkStagedShape &stagedArea, const GkStagedShape &other) {
    if (best_ == 0 || !isArea(area)) return;
    for (const GkStagedRing *r = other.rings; r < other.ringsEnd && best_ > 0; ++r)
      if (strictlyInside(boxOf(*r), boxOf(area.envelope)) && GksPointInArea(&r->firstPoint->x, &stagedArea)) best_ = 0;
  }

  GkShape &a_;
  GkShape &b_;
  bool filled_;
  Staged stagedA_, stagedB_;
  long double best_ = 1e45L;
};

bool isDistanceKind(GK_SHAPE_KIND kind) {
  const int family = kind & 0xFF;
  return (kind & ~0x1FF) == 0 && (family == GK_SHAPE_POINT || family == GK_SHAPE_LINE ||
                                  family == GK_SHAPE_SIMPLE_LINE || family == GK_SHAPE_AREA);
}

GK_ERROR_CODE cacheEnvelope(GkShape &shape) {
  if (shape.flags & GK_EXTENT_FLAG) return GK_SUCCESS;
  const GK_ERROR_CODE status = GksNvelop(&shape);
  if (status == GK_FAILURE) return GK_INTEGRITY_ERROR;
  if (status != GK_SUCCESS) return status;
  shape.flags |= GK_EXTENT_FLAG;
  return GK_SUCCESS;
}

} // namespace

GK_ERROR_CODE GksProximity(GkShape *a, GkShape *b, double *distance, int32_t areasFilled) {
  if (a == nullptr || b == nullptr || distance == nullptr || a->points == nullptr || b->points == nullptr)
    return GK_NULL_ARGUMENT;
  if (!isDistanceKind(a->kind) || !isDistanceKind(b->kind)) return GK_INVALID_KIND;
  for (GkShape *shape : {a, b})
    if (const GK_ERROR_CODE status = cacheEnvelope(*shape); status != GK_SUCCESS) return status;
  try {
    return Proximity(*a, *b, areasFilled != 0).run(*distance);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}
