// Overlay handlers that run the line and area overlay engines.
#include <cstdlib>
#include <vector>

#include "gk_shape.h"
#include "ops/lineclip.h"
#include "ops/loverlay.h"
#include "ops/overlay.h"
#include "shape/gks_engine_copy.h"
#include "shape/gks_overlay.h"
#include "shape/gks_shape.h"

namespace
{

// Gives target exactly the value arrays of source, then copies it.
GK_ERROR_CODE copy_result(const GkShape *source, GkShape *target)
{
  if (source->zValues == nullptr) {
    std::free(target->zValues);
    target->zValues = nullptr;
  }
  if (source->mValues == nullptr) {
    std::free(target->mValues);
    target->mValues = nullptr;
  }
  const GK_ERROR_CODE rc = GksShapeAllocate(target, source->numPoints, source->zValues != nullptr,
                                            source->mValues != nullptr);
  return rc == GK_SUCCESS ? GksCopyEngineShape(source, target) : rc;
}

// Collects engine results into the caller's outputs; on failure every
// output is released.
class EngineOutputs
{
public:
  EngineOutputs(const GkShape *first, GkShape *d1, GkShape *d2, int32_t *count, GkShape ***list)
      : first_(first), d1_(d1), d2_(d2), count_(count), list_(list)
  {
    for (GkShape *d : {d1, d2})
      if (d != nullptr)
        GksShapeMakeEmpty(d);
    if (list != nullptr) {
      *list = nullptr;
      *count = 0;
    }
  }
  ~EngineOutputs()
  {
    GksFreeOverlay(&record);
  }

  GK_ERROR_CODE difference(const GkShape *source, GkShape *d)
  {
    if (source == nullptr || d == nullptr)
      return GK_SUCCESS;
    const GK_ERROR_CODE rc = copy_result(source, d);
    return rc == GK_SUCCESS ? rc : fail(rc);
  }

  GK_ERROR_CODE intersections(std::initializer_list<const GkShape *> shapes)
  {
    if (list_ == nullptr)
      return GK_SUCCESS;
    std::vector<const GkShape *> present;
    for (const GkShape *s : shapes) {
      if (s != nullptr)
        present.push_back(s);
    }
    if (present.empty())
      return GK_SUCCESS;
    *list_ = static_cast<GkShape **>(std::calloc(present.size(), sizeof(GkShape *)));
    if (*list_ == nullptr)
      return fail(GK_OUT_OF_MEMORY);
    for (const GkShape *s : present) {
      GkShape *copy = nullptr;
      GK_ERROR_CODE rc = GkShapeCreate(first_->coordRef, &copy);
      if (rc != GK_SUCCESS)
        return fail(rc);
      (*list_)[(*count_)++] = copy;
      rc = copy_result(s, copy);
      if (rc != GK_SUCCESS)
        return fail(rc);
    }
    return GK_SUCCESS;
  }

  GK_ERROR_CODE fail(GK_ERROR_CODE rc)
  {
    for (GkShape *d : {d1_, d2_})
      if (d != nullptr)
        GksShapeMakeEmpty(d);
    if (list_ != nullptr) {
      GkShapeFreeArray(*count_, *list_);
      if (*count_ == 0)
        std::free(*list_);
      *list_ = nullptr;
      *count_ = 0;
    }
    return rc;
  }

  GksOverlayResult record{};

private:
  const GkShape *first_;
  GkShape *d1_;
  GkShape *d2_;
  int32_t *count_;
  GkShape ***list_;
};

} // namespace

extern "C" {

GK_ERROR_CODE GksOverlayLineLine(GkShape *first, GkShape *second, int32_t *count, GkShape *d1,
                                 GkShape ***list, GkShape *d2)
{
  EngineOutputs out(first, d1, d2, count, list);
  GkShape *crossings = nullptr;
  GK_ERROR_CODE rc = GksLinearOverlay(first, second, &out.record, &crossings);
  if (rc == GK_SUCCESS)
    rc = out.difference(out.record.firstOnly, d1);
  if (rc == GK_SUCCESS)
    rc = out.intersections({out.record.both, crossings});
  if (rc == GK_SUCCESS)
    rc = out.difference(out.record.secondOnly, d2);
  return rc;
}

GK_ERROR_CODE GksOverlayLineArea(GkShape *line, GkShape *area, int32_t *count, GkShape *d1,
                                 GkShape ***list, GkShape *d2)
{
  EngineOutputs out(line, d1, d2, count, list);
  GK_ERROR_CODE rc = GksLineAreaOverlay(area, line, &out.record);
  if (rc == GK_SUCCESS)
    rc = out.difference(out.record.firstOnly, d1);
  if (rc == GK_SUCCESS)
    rc = out.intersections({out.record.both});
  return rc;
}

GK_ERROR_CODE GksOverlayAreaArea(GkShape *first, GkShape *second, int32_t *count, GkShape *d1,
                                 GkShape ***list, GkShape *d2)
{
  EngineOutputs out(first, d1, d2, count, list);
  GK_ERROR_CODE rc =
      GksOverlay(first, second, &out.record, GK_OVERLAY_MIN_AREA, GK_OVERLAY_MAX_THINNESS);
  if (rc == GK_SUCCESS)
    rc = out.difference(out.record.firstOnly, d1);
  if (rc == GK_SUCCESS)
    rc = out.intersections({out.record.both});
  if (rc == GK_SUCCESS)
    rc = out.difference(out.record.secondOnly, d2);
  return rc;
}

} // extern "C"
