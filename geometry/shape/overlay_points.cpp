// Overlay handlers whose first shape is a point shape.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gk_shape.h"
#include "ops/gmath.h"
#include "ops/point_locate.h"
#include "shape/gks_overlay.h"
#include "shape/gks_prepared.h"
#include "shape/gks_shape.h"
#include "shape/gks_verify.h"

namespace
{

void drop_values(GkShape *shape)
{
  std::free(shape->zValues);
  std::free(shape->mValues);
  shape->zValues = nullptr;
  shape->mValues = nullptr;
}

// The outputs of a point handler: the two differences and the single
// intersection shape, all holding x and y only.
class PointOutputs
{
public:
  PointOutputs(GkShape *d1, GkShape *d2, int32_t *count, GkShape ***list)
      : d1_(d1), d2_(d2), count_(count), list_(list)
  {
  }

  GK_ERROR_CODE prepare(const GkShape *first, const GkShape *second)
  {
    const int32_t room = std::max(first->numPoints, second->numPoints);
    for (GkShape *d : {d1_, d2_}) {
      GksShapeMakeEmpty(d);
      drop_values(d);
      const GK_ERROR_CODE rc = GksShapeAllocate(d, room, 0, 0);
      if (rc != GK_SUCCESS)
        return release(rc);
    }
    *list_ = static_cast<GkShape **>(std::calloc(1, sizeof(GkShape *)));
    if (*list_ == nullptr)
      return release(GK_OUT_OF_MEMORY);
    GK_ERROR_CODE rc = GkShapeCreate(first->coordRef, &(*list_)[0]);
    if (rc == GK_SUCCESS)
      rc = GksShapeAllocate(both(), room, 0, 0);
    return rc == GK_SUCCESS ? rc : release(rc);
  }

  GkShape *both() const
  {
    return (*list_)[0];
  }

  static void add(GkShape *shape, const GkSysPoint &p)
  {
    shape->points[shape->numPoints++] = p;
  }

  // Gives each non-empty result its kind and verifies it.
  GK_ERROR_CODE finish(bool withSecond)
  {
    GkShape *results[3] = {d1_, both(), withSecond ? d2_ : nullptr};
    for (GkShape *r : results) {
      if (r == nullptr || r->numPoints == 0)
        continue;
      r->kind = r->numPoints == 1 ? GK_SHAPE_POINT : GK_SHAPE_MULTIPOINT;
      if (GksShapeVerify(r) != GK_SUCCESS)
        return release(GK_BAD_SHAPE);
    }
    if (both()->numPoints == 0) {
      GkShapeFreeArray(1, *list_);
      *list_ = nullptr;
    } else {
      *count_ = 1;
    }
    return GK_SUCCESS;
  }

  GK_ERROR_CODE release(GK_ERROR_CODE rc)
  {
    GksShapeMakeEmpty(d1_);
    GksShapeMakeEmpty(d2_);
    if (*list_ != nullptr) {
      GkShapeFree((*list_)[0]);
      std::free(*list_);
      *list_ = nullptr;
    }
    *count_ = 0;
    return rc;
  }

private:
  GkShape *d1_;
  GkShape *d2_;
  int32_t *count_;
  GkShape ***list_;
};

bool holds_point(const GkShape *shape, const GkSysPoint &p)
{
  for (int32_t j = 0; j < shape->numPoints; ++j) {
    if (GksSameXY(&shape->points[j], &p))
      return true;
  }
  return false;
}

bool in_box(const GkSysPoint &p, int64_t minx, int64_t miny, int64_t maxx, int64_t maxy)
{
  return p.x >= minx && p.x <= maxx && p.y >= miny && p.y <= maxy;
}

} // namespace

extern "C" {

GK_ERROR_CODE GksOverlayPointPoint(GkShape *first, GkShape *second, int32_t *count, GkShape *d1,
                                   GkShape ***list, GkShape *d2)
{
  PointOutputs out(d1, d2, count, list);
  const GK_ERROR_CODE rc = out.prepare(first, second);
  if (rc != GK_SUCCESS)
    return rc;
  for (int32_t i = 0; i < first->numPoints; ++i) {
    const GkSysPoint &p = first->points[i];
    PointOutputs::add(holds_point(second, p) ? out.both() : d1, p);
  }
  for (int32_t i = 0; i < second->numPoints; ++i) {
    const GkSysPoint &p = second->points[i];
    if (!holds_point(out.both(), p))
      PointOutputs::add(d2, p);
  }
  return out.finish(true);
}

GK_ERROR_CODE GksOverlayPointLine(GkShape *first, GkShape *line, int32_t *count, GkShape *d1,
                                  GkShape ***list, GkShape *d2)
{
  PointOutputs out(d1, d2, count, list);
  GK_ERROR_CODE rc = out.prepare(first, line);
  if (rc != GK_SUCCESS)
    return rc;
  std::vector<bool> on(static_cast<size_t>(first->numPoints), false);
  const GkSysPoint *pts = line->points;
  for (int32_t i = 0; i + 1 < line->numPoints; ++i) {
    if (GksIsSeparator(&pts[i + 1])) {
      ++i;
      continue;
    }
    if (GksIsSeparator(&pts[i]))
      continue;
    const int64_t minx = std::min(pts[i].x, pts[i + 1].x), maxx = std::max(pts[i].x, pts[i + 1].x);
    const int64_t miny = std::min(pts[i].y, pts[i + 1].y), maxy = std::max(pts[i].y, pts[i + 1].y);
    for (int32_t k = 0; k < first->numPoints; ++k) {
      const GkSysPoint &p = first->points[k];
      if (!on[static_cast<size_t>(k)] && in_box(p, minx, miny, maxx, maxy) &&
          GksPointOnLine(&pts[i], &p)) {
        on[static_cast<size_t>(k)] = true;
      }
    }
  }
  for (int32_t k = 0; k < first->numPoints; ++k) {
    PointOutputs::add(on[static_cast<size_t>(k)] ? out.both() : d1, first->points[k]);
  }
  return out.finish(false);
}

GK_ERROR_CODE GksOverlayPointArea(GkShape *first, GkShape *area, int32_t *count, GkShape *d1,
                                  GkShape ***list, GkShape *d2)
{
  PointOutputs out(d1, d2, count, list);
  GK_ERROR_CODE rc = out.prepare(first, area);
  if (rc != GK_SUCCESS)
    return rc;
  const GkStagedShape *staged = GksPreparedArea(area, &rc);
  if (staged == nullptr)
    return out.release(rc == GK_FAILURE ? GK_BAD_SHAPE : rc);
  const gkops::PointLocator locator(*staged);
  const GkSysEnvelope &box = area->envelope;
  for (int32_t k = 0; k < first->numPoints; ++k) {
    const GkSysPoint &p = first->points[k];
    const bool inside =
        in_box(p, box.minx, box.miny, box.maxx, box.maxy) && locator.locate(p) != gkops::kE;
    PointOutputs::add(inside ? out.both() : d1, p);
  }
  return out.finish(false);
}

} // extern "C"
