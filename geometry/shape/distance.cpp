// Distance between two shapes in plane units.
#include "gk_coordref.h"
#include "gk_edit.h"
#include "ops/fdist.h"
#include "shape/gks_shape.h"
#include "shape/gks_units.h"

extern "C" GK_ERROR_CODE GkShapeCalculateDistance(GkShape *primary, GkShape *secondary,
                                                  LFLOAT *distance, int32_t insideTest) {
  if (!GksShapeIsActive(primary) || !GksShapeIsActive(secondary)) return GK_INVALID_SHAPE;
  if (distance == nullptr) return GK_NULL_ARGUMENT;
  if (!GkCoordRefIsEqual(primary->coordRef, secondary->coordRef)) return GK_INCOMPATIBLE_COORDREFS;
  *distance = 0.0;
  if (primary->kind == GK_SHAPE_NIL || secondary->kind == GK_SHAPE_NIL) return GK_SUCCESS;
  double system = 0.0;
  const GK_ERROR_CODE rc = GksProximity(primary, secondary, &system, insideTest);
  if (rc != GK_SUCCESS) return rc;
  const VL_COORDREF *cr = primary->coordRef;
  return GksLFloatValueToPlane(0.0, cr->xyUnits, cr->xyRound, cr->xyHalf, system, distance);
}
