/* Shape records: life cycle and read-only queries. */
#ifndef GK_SHAPE_H
#define GK_SHAPE_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Life cycle. */
GK_ERROR_CODE GkShapeCreate(const VL_COORDREF *coordref, GkShape **shape);
void GkShapeFree(GkShape *shape);
void GkShapeFreeArray(int32_t count, GkShape **shapes);
GK_ERROR_CODE GkShapeDuplicate(const GkShape *source, GkShape *target);
GK_ERROR_CODE GkShapeAllocate(GkShape *shape, int32_t numPoints, int32_t withZ, int32_t withM);
GK_ERROR_CODE GkShapeSetCoordRef(GkShape *shape, const VL_COORDREF *coordref);
GK_ERROR_CODE GkShapeSetReadOnly(GkShape *shape, int32_t readOnly);

/* Kind and state predicates: 1 or 0 (0 for a shape that is not live). */
GK_ERROR_CODE GkShapeGetType(const GkShape *shape, GK_SHAPE_KIND *kind);
int GkShapeIsPoint(const GkShape *shape);
int GkShapeIsLine(const GkShape *shape);
int GkShapeIsSimpleLine(const GkShape *shape);
int GkShapeIsPolygon(const GkShape *shape);
int GkShapeIsMultipart(const GkShape *shape);
int GkShapeIsNil(const GkShape *shape);
int GkShapeIs3D(const GkShape *shape);
int GkShapeIsMeasured(const GkShape *shape);
int GkShapeIsReadOnly(const GkShape *shape);
int GkShapeIs32bitSafe(const GkShape *shape);

GK_ERROR_CODE GkShapeGetCoordRef(const GkShape *shape, VL_COORDREF *coordref);

/* Counts. Parts and rings (sub-parts) are numbered from 1; 0 is the whole. */
GK_ERROR_CODE GkShapeGetNumParts(const GkShape *shape, int32_t *parts, int32_t *subParts);
GK_ERROR_CODE GkShapeGetNumSubParts(const GkShape *shape, int32_t part, int32_t *count);
GK_ERROR_CODE GkShapeGetNumPoints(const GkShape *shape, int32_t part, int32_t subPart,
                                  int32_t *count);

/* Points in plane units. order 2 returns the rings of an area reversed. */
GK_ERROR_CODE GkShapeGetPoints(const GkShape *shape, int32_t part, int32_t order,
                               int32_t *ringOffsets, VL_POINT *points, LFLOAT *z, LFLOAT *m);
GK_ERROR_CODE GkShapeGetAllPoints(const GkShape *shape, int32_t order, int32_t *partOffsets,
                                  int32_t *ringOffsets, VL_POINT *points, LFLOAT *z, LFLOAT *m);

/* Measures of the whole shape (part 0) or of one part. The whole-shape
   envelope, area and length are cached in the shape. */
GK_ERROR_CODE GkShapeGetExtent(GkShape *shape, int32_t part, VL_ENVELOPE *envelope);
GK_ERROR_CODE GkShapeGetArea(GkShape *shape, int32_t part, LFLOAT *area);
GK_ERROR_CODE GkShapeGetLength(GkShape *shape, int32_t part, LFLOAT *length);
GK_ERROR_CODE GkShapeGet3DLength(GkShape *shape, int32_t part, LFLOAT *length);
GK_ERROR_CODE GkShapeGetZRange(GkShape *shape, int32_t part, LFLOAT *minz, LFLOAT *maxz);
GK_ERROR_CODE GkShapeGetMRange(GkShape *shape, int32_t part, LFLOAT *minm, LFLOAT *maxm);

#ifdef __cplusplus
}
#endif

#endif
