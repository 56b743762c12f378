// The overlay driver: picks a handler by the families of two shapes.
#include "gk_coordref.h"
#include "gk_relate.h"
#include "gk_shape.h"
#include "ops/nvelop.h"
#include "shape/gks_coordref.h"
#include "shape/gks_overlay.h"
#include "shape/gks_parts.h"
#include "shape/gks_shape.h"

namespace {

GK_ERROR_CODE ensure_envelope(GkShape *shape) {
  if (GksShapeIsExtentFlagSet(shape)) return GK_SUCCESS;
  const GK_ERROR_CODE rc = GksNvelop(shape);
  if (rc == GK_SUCCESS) GksShapeSetExtentFlag(shape, 1);
  return rc;
}

}  // namespace

extern "C" GK_ERROR_CODE GkShapeOverlay(GkShape *a, GkShape *b, int32_t *count, GkShape *d1,
                                        GkShape ***list, GkShape *d2) {
  if (!GksShapeIsActive(a) || !GksShapeIsActive(b) || !GksShapeIsActive(d1) ||
      !GksShapeIsActive(d2)) {
    return GK_INVALID_SHAPE;
  }
  if (count == nullptr || list == nullptr) return GK_NULL_ARGUMENT;
  if (GkpIsReadOnly(d1) || GkpIsReadOnly(d2)) return GK_READ_ONLY_SHAPE;
  *count = 0;
  *list = nullptr;
  if (a->kind == GK_SHAPE_NIL || b->kind == GK_SHAPE_NIL) return GK_SUCCESS;
  if (!GkCoordRefIsEqual(a->coordRef, b->coordRef)) return GK_INCOMPATIBLE_COORDREFS;
  GK_ERROR_CODE rc = ensure_envelope(a);
  if (rc == GK_SUCCESS) rc = ensure_envelope(b);
  if (rc != GK_SUCCESS) return rc;
  GksCoordRefMemcpy(d1->coordRef, a->coordRef);
  GksCoordRefMemcpy(d2->coordRef, a->coordRef);
  int32_t type = -1;
  if (GksFindComparisonType(a->kind, b->kind, &type) != GK_SUCCESS) return GK_BAD_SHAPE;
  struct Route {
    GksOverlayHandler handler;
    bool swapped;
  };
  static const Route kRoutes[9] = {
      {GksOverlayPointPoint, false}, {GksOverlayPointLine, false}, {GksOverlayPointLine, true},
      {GksOverlayPointArea, false},  {GksOverlayPointArea, true},  {GksOverlayLineLine, false},
      {GksOverlayLineArea, false},   {GksOverlayLineArea, true},  {GksOverlayAreaArea, false}};
  if (type < 0 || type > 8) return GK_BAD_SHAPE;
  const Route &route = kRoutes[type];
  rc = route.swapped ? route.handler(b, a, count, d2, list, d1)
                     : route.handler(a, b, count, d1, list, d2);
  if (rc != GK_SUCCESS) return rc;
  // Taking points or lines away from a shape of a higher dimension leaves it
  // whole: its own difference is a copy of it.
  const bool mixed = type != 0 && type != 5 && type != 8;
  if (!mixed) return GK_SUCCESS;
  rc = route.swapped ? GksShapeDuplicate(a, d1) : GksShapeDuplicate(b, d2);
  if (rc != GK_SUCCESS) {
    GksShapeMakeEmpty(d1);
    GksShapeMakeEmpty(d2);
    GkShapeFreeArray(*count, *list);
    *count = 0;
    *list = nullptr;
  }
  return rc;
}
