/* Shape normalisation. */
#include "ops/nvelop.h"
#include "ops/same_point.h"

#include "ops/point_util.h"
#include "shape/gks_changes.h"

using gkops::isEmptyPoint;
using gkops::isSeparator;

namespace {

constexpr int64_t kNoMeasure = -1;

void setEmptyEnvelope(GkShape &shape) {
  shape.envelope = {INT64_MAX, INT64_MAX, 0, 0};
}

void widen(int64_t value, int64_t &lo, int64_t &hi) {
  lo = value < lo ? value : lo;
  hi = value > hi ? value : hi;
}

/* GksSamePoint for two points of one shape. */
inline bool samePointIn(const GkShape &shape, int32_t a, int32_t b) {
  const GkSysPoint &p = shape.points[a], &q = shape.points[b];
  if (p.x != q.x || p.y != q.y) return false;
  return isSeparator(p) || shape.zValues == nullptr || shape.zValues[a] == shape.zValues[b];
}

/* Drops empty points and repeated points from the second point on, moving
   every kept point down with its z and measure; drops a trailing separator. */
void cleanPoints(GkShape &shape) {
  GkSysPoint *pts = shape.points;
  int32_t kept = 1;
  bool afterEmptyRun = false;
  for (int32_t i = 1; i < shape.numPoints; ++i) {
    if (isEmptyPoint(pts[i])) {
      afterEmptyRun = true;
      continue;
    }
    if (!afterEmptyRun && samePointIn(shape, i, kept - 1)) continue;
    afterEmptyRun = false;
    if (kept != i) {
      pts[kept] = pts[i];
      if (shape.zValues) shape.zValues[kept] = shape.zValues[i];
      if (shape.mValues) shape.mValues[kept] = shape.mValues[i];
    }
    ++kept;
  }
  if (kept > 1 && isSeparator(pts[kept - 1])) --kept;
  shape.numPoints = kept;
}

} // namespace

extern "C" {

int32_t GksSamePoint(const GkSysPoint *a, const GkSysPoint *b, const GkShape *shape) {
  if (isSeparator(*a) && isSeparator(*b)) return 1;
  if (a->x != b->x || a->y != b->y) return 0;
  if (shape->zValues != nullptr && shape->zValues[a - shape->points] != shape->zValues[b - shape->points]) return 0;
  return 1;
}

GK_ERROR_CODE GksNvelop(GkShape *shape) {
  GksShapeChanged(shape);
  const int family = shape->kind & 0xff;
  if (family == GK_SHAPE_NIL) {
    shape->kind = GK_SHAPE_NIL;
    shape->numPoints = 0;
    setEmptyEnvelope(*shape);
    shape->zRange[0] = shape->zRange[1] = 0;
    shape->mRange[0] = shape->mRange[1] = kNoMeasure;
    return GK_SUCCESS;
  }
  if (family != GK_SHAPE_POINT && family != GK_SHAPE_LINE && family != GK_SHAPE_SIMPLE_LINE && family != GK_SHAPE_AREA)
    return GK_INVALID_KIND;
  if (shape->numPoints < 1) return GK_TOO_FEW_POINTS;
  if (shape->points == nullptr) return GK_NULL_ARGUMENT;
  if (isSeparator(shape->points[0])) return GK_MISPLACED_SEPARATOR;

  if (family != GK_SHAPE_POINT) cleanPoints(*shape);

  GkSysPoint *pts = shape->points;
  int64_t *zs = shape->zValues;
  int64_t *ms = shape->mValues;
  GkSysEnvelope env = {pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  int64_t zLo = zs ? zs[0] : 0, zHi = zLo;
  int64_t mLo = kNoMeasure, mHi = kNoMeasure;
  const int32_t minPartPoints = family == GK_SHAPE_AREA ? 4 : 2;
  bool separatorSeen = false;
  int32_t partStart = 0;

  for (int32_t i = 0; i <= shape->numPoints; ++i) {
    const bool partEnd = i == shape->numPoints || isSeparator(pts[i]);
    if (!partEnd) {
      widen(pts[i].x, env.minx, env.maxx);
      widen(pts[i].y, env.miny, env.maxy);
      if (zs) widen(zs[i], zLo, zHi);
      if (ms && ms[i] >= 0) {
        if (mLo < 0)
          mLo = mHi = ms[i];
        else
          widen(ms[i], mLo, mHi);
      }
      continue;
    }
    if (family == GK_SHAPE_POINT) {
      if (i < shape->numPoints) return GK_MISPLACED_SEPARATOR;
    } else if (i - partStart < minPartPoints) {
      return GK_TOO_FEW_POINTS;
    }
    if (i < shape->numPoints) {
      separatorSeen = true;
      if (zs) zs[i] = 0;
      if (ms) ms[i] = 0;
    }
    partStart = i + 1;
  }

  shape->envelope = env;
  shape->zRange[0] = zLo;
  shape->zRange[1] = zHi;
  shape->mRange[0] = mLo;
  shape->mRange[1] = mHi;
  if (family == GK_SHAPE_POINT)
    shape->kind = shape->numPoints > 1 ? GK_SHAPE_MULTIPOINT : GK_SHAPE_POINT;
  else
    shape->kind = static_cast<GK_SHAPE_KIND>(family | (separatorSeen ? GK_SHAPE_MULTIPART : 0));
  if (env.minx < 0 || env.miny < 0) return GK_COORD_OUT_OF_RANGE;
  return GK_SUCCESS;
}

} // extern "C"
