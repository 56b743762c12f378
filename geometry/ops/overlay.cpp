/* Overlay and union of two areas: argument checks, the case of disjoint
   envelopes, and the sequence of the engine's steps. */
#include "ops/overlay.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ops/overlay_work.h"

using gkops::OverlayWork;

namespace
{

GK_ERROR_CODE checkAreas(const GkShape *a, const GkShape *b)
{
  if (a == nullptr || b == nullptr || a->points == nullptr || b->points == nullptr)
    return GK_NULL_ARGUMENT;
  if (!(a->kind & GK_SHAPE_AREA) || !(b->kind & GK_SHAPE_AREA))
    return GK_INVALID_KIND;
  return GK_SUCCESS;
}

bool envelopesApart(const GkShape &a, const GkShape &b)
{
  return !gkops::boxesMeet(a.envelope, b.envelope);
}

size_t roundUp(size_t value, size_t step)
{
  return (value + step - 1) / step * step;
}

/* The overlay of areas that cannot meet: copies of A and of B. */
GK_ERROR_CODE copyApart(const GkShape &a, const GkShape &b, GksOverlayResult &result)
{
  const size_t record = sizeof(GkShape);
  const size_t offsetB =
      roundUp(record + static_cast<size_t>(a.numPoints) * sizeof(GkSysPoint), record);
  char *block = static_cast<char *>(
      std::calloc(1, offsetB + record + static_cast<size_t>(b.numPoints) * sizeof(GkSysPoint)));
  if (block == nullptr)
    return GK_OUT_OF_MEMORY;
  const GkShape *inputs[2] = {&a, &b};
  const size_t offsets[2] = {0, offsetB};
  GkShape *copies[2];
  for (int k = 0; k < 2; ++k) {
    GkShape *copy = reinterpret_cast<GkShape *>(block + offsets[k]);
    *copy = *inputs[k];
    copy->points = reinterpret_cast<GkSysPoint *>(block + offsets[k] + record);
    copy->capacity = copy->numPoints;
    std::copy(inputs[k]->points, inputs[k]->points + inputs[k]->numPoints, copy->points);
    copies[k] = copy;
  }
  result = {block, nullptr, copies[0], copies[1]};
  return GK_SUCCESS;
}

/* The union of areas that cannot meet: A, a separator, then B. */
GK_ERROR_CODE joinApart(const GkShape &a, const GkShape &b, GkShape &target)
{
  const int64_t needed = int64_t{a.numPoints} + 1 + b.numPoints;
  if (needed > target.capacity)
    return GK_TOO_MANY_POINTS;
  GkSysPoint *out = std::copy(a.points, a.points + a.numPoints, target.points);
  *out++ = {-1, 0};
  std::copy(b.points, b.points + b.numPoints, out);
  target.numPoints = static_cast<int32_t>(needed);
  target.kind = GK_SHAPE_MULTIAREA;
  target.area = a.area + b.area;
  target.length = a.length + b.length;
  target.envelope = a.envelope;
  gkops::widenBox(target.envelope, b.envelope);
  /* The same z and measures as every other union result. */
  if (target.zValues)
    std::fill(target.zValues, target.zValues + target.numPoints, 0);
  if (target.mValues)
    std::fill(target.mValues, target.mValues + target.numPoints, -1);
  return GK_SUCCESS;
}

GK_ERROR_CODE runOverlay(const GkShape &a, const GkShape &b, GksOverlayResult &result,
                         double minArea, double maxThinness)
{
  OverlayWork work(OverlayWork::Mode::Overlay);
  GK_ERROR_CODE rc = work.stage(a, b);
  if (rc != GK_SUCCESS)
    return rc;
  work.findContacts();
  work.snapToPixels();
  work.classifyRings();
  if (!work.isInteracting()) {
    work.carryAllRings();
  } else {
    work.buildLinks();
    rc = work.walkFaces(minArea, maxThinness);
    if (rc != GK_SUCCESS)
      return rc;
  }
  return work.assembleOverlay(result);
}

GK_ERROR_CODE runUnion(const GkShape &a, const GkShape &b, GkShape &target)
{
  OverlayWork work(OverlayWork::Mode::Union);
  GK_ERROR_CODE rc = work.stage(a, b);
  if (rc != GK_SUCCESS)
    return rc;
  work.findContacts();
  work.snapToPixels();
  work.classifyRings();
  if (!work.isInteracting()) {
    work.carryAllRings();
  } else {
    work.buildLinks();
    rc = work.unionFaces();
    if (rc != GK_SUCCESS)
      return rc;
  }
  rc = work.nestRings();
  if (rc != GK_SUCCESS)
    return rc;
  return work.assembleUnion(target);
}

} // namespace

extern "C" {

GK_ERROR_CODE GksOverlay(const GkShape *a, const GkShape *b, GksOverlayResult *result,
                         double minArea, double maxThinness)
{
  if (result == nullptr)
    return GK_NULL_ARGUMENT;
  const GK_ERROR_CODE checked = checkAreas(a, b);
  if (checked != GK_SUCCESS)
    return checked;
  *result = {nullptr, nullptr, nullptr, nullptr};
  if (envelopesApart(*a, *b))
    return copyApart(*a, *b, *result);
  try {
    return runOverlay(*a, *b, *result, minArea, maxThinness);
  } catch (const std::bad_alloc &) {
    GksFreeOverlay(result);
    *result = {nullptr, nullptr, nullptr, nullptr};
    return GK_OUT_OF_MEMORY;
  }
}

GK_ERROR_CODE GksUnionAreas(const GkShape *a, const GkShape *b, GkShape *target)
{
  if (target == nullptr || target->points == nullptr)
    return GK_NULL_ARGUMENT;
  const GK_ERROR_CODE checked = checkAreas(a, b);
  if (checked != GK_SUCCESS)
    return checked;
  if (envelopesApart(*a, *b))
    return joinApart(*a, *b, *target);
  try {
    return runUnion(*a, *b, *target);
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}

void GksFreeOverlay(GksOverlayResult *result)
{
  if (result == nullptr)
    return;
  std::free(result->block);
  result->block = nullptr;
}

} // extern "C"
