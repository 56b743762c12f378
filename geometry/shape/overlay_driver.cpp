// The overlay driver: picks a handler by the families of two shapes.
#include <optional>

#include "gk_coordref.h"
#include "gk_relate.h"
#include "gk_shape.h"
#include "ops/nvelop.h"
#include "shape/gks_coordref.h"
#include "shape/gks_overlay.h"
#include "shape/gks_parts.h"
#include "shape/gks_shape.h"

namespace
{

GK_ERROR_CODE ensure_envelope(GkShape *shape)
{
  if (GksShapeIsExtentFlagSet(shape))
    return GK_SUCCESS;
  const GK_ERROR_CODE rc = GksNvelop(shape);
  if (rc == GK_SUCCESS)
    GksShapeSetExtentFlag(shape, 1);
  return rc;
}

// Stands in for the outputs a point handler must have but the caller does
// not want.
class SpareOutputs
{
public:
  SpareOutputs(const GkShape *like, GkShape **d1, int32_t **count, GkShape ****list, GkShape **d2)
  {
    for (GkShape **d : {d1, d2}) {
      if (*d != nullptr)
        continue;
      GkShape *spare = nullptr;
      if (GkShapeCreate(like->coordRef, &spare) != GK_SUCCESS) {
        rc_ = GK_OUT_OF_MEMORY;
        return;
      }
      spares_[spares_[0] == nullptr ? 0 : 1] = spare;
      *d = spare;
    }
    if (*list == nullptr) {
      *count = &count_;
      *list = &list_;
    }
  }
  ~SpareOutputs()
  {
    for (GkShape *s : spares_)
      GkShapeFree(s);
    GkShapeFreeArray(count_, list_);
  }
  SpareOutputs(const SpareOutputs &) = delete;
  SpareOutputs &operator=(const SpareOutputs &) = delete;

  GK_ERROR_CODE status() const
  {
    return rc_;
  }

private:
  GK_ERROR_CODE rc_ = GK_SUCCESS;
  GkShape *spares_[2] = {nullptr, nullptr};
  int32_t count_ = 0;
  GkShape **list_ = nullptr;
};

bool live_or_absent(const GkShape *d)
{
  return d == nullptr || GksShapeIsActive(d);
}

} // namespace

extern "C" {

GK_ERROR_CODE GksShapeOverlay(GkShape *a, GkShape *b, int32_t *count, GkShape *d1, GkShape ***list,
                              GkShape *d2)
{
  if (!GksShapeIsActive(a) || !GksShapeIsActive(b) || !live_or_absent(d1) || !live_or_absent(d2))
    return GK_INVALID_SHAPE;
  if ((count == nullptr) != (list == nullptr))
    return GK_NULL_ARGUMENT;
  if ((d1 != nullptr && GkpIsReadOnly(d1)) || (d2 != nullptr && GkpIsReadOnly(d2)))
    return GK_READ_ONLY_SHAPE;
  if (list != nullptr) {
    *count = 0;
    *list = nullptr;
  }
  if (a->kind == GK_SHAPE_NIL || b->kind == GK_SHAPE_NIL)
    return GK_SUCCESS;
  if (!GkCoordRefIsEqual(a->coordRef, b->coordRef))
    return GK_INCOMPATIBLE_COORDREFS;
  GK_ERROR_CODE rc = ensure_envelope(a);
  if (rc == GK_SUCCESS)
    rc = ensure_envelope(b);
  if (rc != GK_SUCCESS)
    return rc;
  for (GkShape *d : {d1, d2})
    if (d != nullptr)
      GksCoordRefMemcpy(d->coordRef, a->coordRef);
  int32_t type = -1;
  if (GksFindComparisonType(a->kind, b->kind, &type) != GK_SUCCESS)
    return GK_BAD_SHAPE;
  struct Route {
    GksOverlayHandler handler;
    bool swapped;
  };
  static const Route kRoutes[9] = {
      {GksOverlayPointPoint, false}, {GksOverlayPointLine, false}, {GksOverlayPointLine, true},
      {GksOverlayPointArea, false},  {GksOverlayPointArea, true},  {GksOverlayLineLine, false},
      {GksOverlayLineArea, false},   {GksOverlayLineArea, true},   {GksOverlayAreaArea, false}};
  if (type < 0 || type > 8)
    return GK_BAD_SHAPE;
  const Route &route = kRoutes[type];
  // Only the handlers of lines and areas leave unwanted outputs alone.
  GkShape *o1 = d1, *o2 = d2;
  int32_t *n = count;
  GkShape ***l = list;
  std::optional<SpareOutputs> spares;
  if (type <= 4) {
    spares.emplace(a, &o1, &n, &l, &o2);
    if (spares->status() != GK_SUCCESS)
      return spares->status();
  }
  rc = route.swapped ? route.handler(b, a, n, o2, l, o1) : route.handler(a, b, n, o1, l, o2);
  if (rc != GK_SUCCESS)
    return rc;
  // Taking points or lines away from a shape of a higher dimension leaves it
  // whole: its own difference is a copy of it.
  const bool mixed = type != 0 && type != 5 && type != 8;
  GkShape *whole = route.swapped ? d1 : d2;
  if (!mixed || whole == nullptr)
    return GK_SUCCESS;
  rc = GksShapeDuplicate(route.swapped ? a : b, whole);
  if (rc != GK_SUCCESS) {
    for (GkShape *d : {d1, d2})
      if (d != nullptr)
        GksShapeMakeEmpty(d);
    if (list != nullptr) {
      GkShapeFreeArray(*count, *list);
      *count = 0;
      *list = nullptr;
    }
  }
  return rc;
}

GK_ERROR_CODE GkShapeOverlay(GkShape *a, GkShape *b, int32_t *count, GkShape *d1, GkShape ***list,
                             GkShape *d2)
{
  if (!GksShapeIsActive(a) || !GksShapeIsActive(b) || !GksShapeIsActive(d1) ||
      !GksShapeIsActive(d2)) {
    return GK_INVALID_SHAPE;
  }
  if (count == nullptr || list == nullptr)
    return GK_NULL_ARGUMENT;
  return GksShapeOverlay(a, b, count, d1, list, d2);
}

} // extern "C"
