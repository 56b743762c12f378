// Intersection, difference, symmetrical difference and union of two shapes.
#include <cstdlib>
#include <memory>

#include "gk_coordref.h"
#include "gk_relate.h"
#include "gk_shape.h"
#include "ops/nvelop.h"
#include "ops/overlay.h"
#include "ops/point_union.h"
#include "shape/gks_coordref.h"
#include "shape/gks_overlay.h"
#include "shape/gks_shape.h"
#include "shape/gks_verify.h"

namespace
{

struct ShapeFree {
  void operator()(GkShape *shape) const
  {
    GkShapeFree(shape);
  }
};
using OwnedShape = std::unique_ptr<GkShape, ShapeFree>;

struct ShapeList {
  int32_t count = 0;
  GkShape **shapes = nullptr;
  ~ShapeList()
  {
    GkShapeFreeArray(count, shapes);
  }
};

GK_ERROR_CODE scratch(const GkShape *like, OwnedShape *out)
{
  GkShape *raw = nullptr;
  const GK_ERROR_CODE rc = GkShapeCreate(like->coordRef, &raw);
  out->reset(raw);
  return rc;
}

GK_ERROR_CODE verified(GkShape *r)
{
  const GK_ERROR_CODE rc = GksShapeVerify(r);
  if (rc == GK_SUCCESS)
    return rc;
  GksShapeMakeEmpty(r);
  return rc == GK_FAILURE || rc == GK_INTEGRITY_ERROR ? GK_BAD_SHAPE : rc;
}

bool is_simple_line(const GkShape *s)
{
  return GksKindFamily(s->kind) == GK_SHAPE_SIMPLE_LINE;
}

// While it lives, a simple line taking part with a line reads as a line.
class LineFamily
{
public:
  LineFamily(GkShape *a, GkShape *b)
  {
    if (GksKindFamily(a->kind) == GksKindFamily(b->kind))
      return;
    switched_ = is_simple_line(a) ? a : is_simple_line(b) ? b : nullptr;
    if (switched_)
      switched_->kind = static_cast<GK_SHAPE_KIND>(switched_->kind ^ 6);
  }
  ~LineFamily()
  {
    if (switched_)
      switched_->kind = static_cast<GK_SHAPE_KIND>(switched_->kind ^ 6);
  }
  LineFamily(const LineFamily &) = delete;
  LineFamily &operator=(const LineFamily &) = delete;

private:
  GkShape *switched_ = nullptr;
};

bool families_combine(const GkShape *a, const GkShape *b)
{
  const unsigned fa = GksKindFamily(a->kind), fb = GksKindFamily(b->kind);
  return fa == fb || (fa | fb) == 6;
}

GK_ERROR_CODE check_result_args(const GkShape *a, const GkShape *b, const GkShape *r)
{
  if (!GksShapeIsActive(a) || !GksShapeIsActive(b) || !GksShapeIsActive(r))
    return GK_INVALID_SHAPE;
  return GkpIsReadOnly(r) ? GK_READ_ONLY_SHAPE : GK_SUCCESS;
}

// Appends part to r, or copies it when r is still empty.
GK_ERROR_CODE append(const GkShape *part, GkShape *r)
{
  if (part->kind == GK_SHAPE_NIL)
    return GK_SUCCESS;
  return r->kind == GK_SHAPE_NIL ? GksShapeDuplicate(part, r) : GksShapeAddPart(part, r);
}

GK_ERROR_CODE ensure_envelope(GkShape *shape)
{
  if (GksShapeIsExtentFlagSet(shape))
    return GK_SUCCESS;
  const GK_ERROR_CODE rc = GksNvelop(shape);
  if (rc == GK_SUCCESS)
    GksShapeSetExtentFlag(shape, 1);
  return rc;
}

void keep_values(GkShape *r, bool z, bool m)
{
  if (!z) {
    std::free(r->zValues);
    r->zValues = nullptr;
  }
  if (!m) {
    std::free(r->mValues);
    r->mValues = nullptr;
  }
}

GK_ERROR_CODE union_areas(GkShape *a, GkShape *b, GkShape *r)
{
  const bool z = a->zValues || b->zValues, m = a->mValues || b->mValues;
  keep_values(r, z, m);
  GK_ERROR_CODE rc = ensure_envelope(a);
  if (rc == GK_SUCCESS)
    rc = ensure_envelope(b);
  if (rc != GK_SUCCESS)
    return rc;
  // The engine refuses a target that is too small; it grows until it fits.
  for (int64_t room = 2 * (static_cast<int64_t>(a->numPoints) + b->numPoints);; room *= 2) {
    if (room > INT32_MAX)
      return GK_TOO_MANY_POINTS;
    rc = GksShapeAllocate(r, static_cast<int32_t>(room), z, m);
    if (rc == GK_SUCCESS)
      rc = GksUnionAreas(a, b, r);
    if (rc != GK_TOO_MANY_POINTS)
      break;
  }
  /* Snapping to the grid may leave nothing of pieces thinner than a unit. */
  if (rc != GK_SUCCESS || r->numPoints == 0)
    GksShapeMakeEmpty(r);
  return rc;
}

GK_ERROR_CODE union_points(GkShape *a, GkShape *b, GkShape *r)
{
  const bool z = a->zValues && b->zValues, m = a->mValues && b->mValues;
  keep_values(r, z, m);
  GK_ERROR_CODE rc = GksShapeAllocate(r, a->numPoints + b->numPoints, z, m);
  if (rc == GK_SUCCESS)
    rc = GksPointUnion(a, b, r);
  if (rc != GK_SUCCESS)
    GksShapeMakeEmpty(r);
  return rc;
}

GK_ERROR_CODE union_lines(GkShape *a, GkShape *b, GkShape *r)
{
  OwnedShape d1, d2;
  GK_ERROR_CODE rc = scratch(a, &d1);
  if (rc == GK_SUCCESS)
    rc = scratch(a, &d2);
  if (rc != GK_SUCCESS)
    return rc;
  ShapeList list;
  {
    LineFamily family(a, b);
    rc = GkShapeOverlay(a, b, &list.count, d1.get(), &list.shapes, d2.get());
  }
  if (rc == GK_SUCCESS)
    rc = append(d1.get(), r);
  for (int32_t i = 0; i < list.count && rc == GK_SUCCESS; ++i) {
    const unsigned f = GksKindFamily(list.shapes[i]->kind);
    if (f == GK_SHAPE_LINE || f == GK_SHAPE_SIMPLE_LINE)
      rc = append(list.shapes[i], r);
  }
  if (rc == GK_SUCCESS)
    rc = append(d2.get(), r);
  if (rc != GK_SUCCESS)
    GksShapeMakeEmpty(r);
  return rc;
}

} // namespace

extern "C" {

GK_ERROR_CODE GkShapeIntersect(GkShape *a, GkShape *b, int32_t *count, GkShape ***list)
{
  if (!GksShapeIsActive(a) || !GksShapeIsActive(b))
    return GK_INVALID_SHAPE;
  if (count == nullptr || list == nullptr)
    return GK_NULL_ARGUMENT;
  return GksShapeOverlay(a, b, count, nullptr, list, nullptr);
}

GK_ERROR_CODE GkShapeDifference(GkShape *a, GkShape *b, GkShape *r)
{
  GK_ERROR_CODE rc = check_result_args(a, b, r);
  if (rc != GK_SUCCESS)
    return rc;
  GksCoordRefMemcpy(r->coordRef, a->coordRef);
  GksShapeMakeEmpty(r);
  if (a->kind == GK_SHAPE_NIL)
    return GK_SUCCESS;
  if (b->kind == GK_SHAPE_NIL)
    return GksShapeDuplicate(a, r);
  if (!families_combine(a, b))
    return GK_INCOMPATIBLE_KINDS;
  LineFamily family(a, b);
  return GksShapeOverlay(a, b, nullptr, r, nullptr, nullptr);
}

GK_ERROR_CODE GkShapeSymmetricalDifference(GkShape *a, GkShape *b, GkShape *r)
{
  GK_ERROR_CODE rc = check_result_args(a, b, r);
  if (rc != GK_SUCCESS)
    return rc;
  GksCoordRefMemcpy(r->coordRef, a->coordRef);
  GksShapeMakeEmpty(r);
  if (a->kind == GK_SHAPE_NIL)
    return b->kind == GK_SHAPE_NIL ? GK_SUCCESS : GksShapeDuplicate(b, r);
  if (b->kind == GK_SHAPE_NIL)
    return GksShapeDuplicate(a, r);
  if (!families_combine(a, b))
    return GK_INCOMPATIBLE_KINDS;
  OwnedShape d1, d2;
  rc = scratch(a, &d1);
  if (rc == GK_SUCCESS)
    rc = scratch(a, &d2);
  if (rc != GK_SUCCESS)
    return rc;
  ShapeList list;
  {
    LineFamily family(a, b);
    rc = GkShapeOverlay(a, b, &list.count, d1.get(), &list.shapes, d2.get());
  }
  if (rc != GK_SUCCESS)
    return rc;
  if (d1->numPoints == 0)
    return d2->numPoints > 0 ? GksShapeDuplicate(d2.get(), r) : GK_SUCCESS;
  rc = GksShapeDuplicate(d1.get(), r);
  if (rc != GK_SUCCESS || d2->numPoints == 0)
    return rc;
  rc = GksShapeAddPart(d2.get(), r);
  if (rc != GK_SUCCESS) {
    GksShapeMakeEmpty(r);
    return rc;
  }
  return verified(r);
}

GK_ERROR_CODE GkShapeUnion(GkShape *a, GkShape *b, GkShape *r)
{
  GK_ERROR_CODE rc = check_result_args(a, b, r);
  if (rc != GK_SUCCESS)
    return rc;
  GksShapeMakeEmpty(r);
  const bool nilA = a->kind == GK_SHAPE_NIL, nilB = b->kind == GK_SHAPE_NIL;
  if (nilA != nilB)
    return GksShapeDuplicate(nilA ? b : a, r);
  if (!GkCoordRefIsEqual(a->coordRef, b->coordRef))
    return GK_INCOMPATIBLE_COORDREFS;
  if (!families_combine(a, b))
    return GK_INCOMPATIBLE_KINDS;
  GksCoordRefMemcpy(r->coordRef, a->coordRef);
  switch (GksKindFamily(a->kind)) {
  case GK_SHAPE_AREA:
    rc = union_areas(a, b, r);
    break;
  case GK_SHAPE_POINT:
    rc = union_points(a, b, r);
    break;
  case GK_SHAPE_LINE:
  case GK_SHAPE_SIMPLE_LINE:
    rc = union_lines(a, b, r);
    break;
  default:
    break;
  }
  // The result is always verified, whatever the environment asks.
  if (rc == GK_SUCCESS && r->kind != GK_SHAPE_NIL)
    rc = verified(r);
  GksCoordRefMemcpy(r->coordRef, a->coordRef);
  return rc;
}

} // extern "C"
