/* Internal operations on the shape record and its storage layout. */
#ifndef GKS_SHAPE_H
#define GKS_SHAPE_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A measure with all bits set means "no measure". */
#define GK_NO_MEASURE ((int64_t)-1)
/* x of a part separator (y is 0) and of a ring marker (y is -1 too). */
#define GK_SEPARATOR_X ((int64_t)-1)
#define GK_RING_MARKER_Y ((int64_t)-1)
/* Empty envelope in system units: minima at INT64_MAX, maxima 0. */
#define GK_EMPTY_ENVELOPE_MIN INT64_MAX
/* Room a new shape starts with, and the least a shape grows by. */
#define GK_SHAPE_GROWTH 50

static inline int GksIsSeparator(const GkSysPoint *p) {
  return p->x == GK_SEPARATOR_X && p->y == 0;
}

static inline int GksIsRingMarker(const GkSysPoint *p) {
  return p->x == GK_SEPARATOR_X && p->y == GK_RING_MARKER_Y;
}

static inline int GksSameXY(const GkSysPoint *a, const GkSysPoint *b) {
  return a->x == b->x && a->y == b->y;
}

/* Family of a kind: 0, 1, 2, 4 or 8. */
static inline unsigned GksKindFamily(GK_SHAPE_KIND kind) {
  return kind & 0xffu;
}

static inline int GksIsMultipoint(const GkShape *shape) {
  return shape->kind == GK_SHAPE_MULTIPOINT;
}

static inline int GksIsAreaKind(GK_SHAPE_KIND kind) {
  return GksKindFamily(kind) == GK_SHAPE_AREA;
}

/* Life cycle and storage. */
GK_ERROR_CODE GksShapeInit(GkShape *shape, const VL_COORDREF *coordref);
void GksShapeSetActive(GkShape *shape);
int GksShapeIsActive(const GkShape *shape);
int GksShapeHasCoordRef(const GkShape *shape);
int GkpIsReadOnly(const GkShape *shape);
void GksShapeMakeEmpty(GkShape *shape);
void GksShapeFree(GkShape *shape);
GK_ERROR_CODE GksShapeAllocate(GkShape *shape, int32_t numPoints, int32_t withZ, int32_t withM);
GK_ERROR_CODE GksShapeMemcpy(GkShape *target, const GkShape *source);
GK_ERROR_CODE GksShapeDuplicate(const GkShape *source, GkShape *target);
/* Appends the points of part as a new part of target. */
GK_ERROR_CODE GksShapeAddPart(const GkShape *part, GkShape *target);

/* Cache bits: envelope and ranges, area, length. */
void GkpSetFlagBits(uint16_t mask, int on, uint16_t *flags);
void GksShapeSetExtentFlag(GkShape *shape, int on);
void GksShapeSetAreaFlag(GkShape *shape, int on);
void GksShapeSetLengthFlag(GkShape *shape, int on);
void GksShapeSetCalcFlags(GkShape *shape, int on);
int GksShapeIsExtentFlagSet(const GkShape *shape);
int GksShapeIsAreaFlagSet(const GkShape *shape);
int GksShapeIsLengthFlagSet(const GkShape *shape);

#ifdef __cplusplus
}
#endif

#endif
