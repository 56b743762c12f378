/* Building shapes from plane points. Every generated shape is verified. */
#ifndef GK_GENERATE_H
#define GK_GENERATE_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

GK_ERROR_CODE GkShapeMakeNil(GkShape *shape);
/* A point, or a multipoint for two points or more. */
GK_ERROR_CODE GkShapeGeneratePoint(int32_t numPoints, const VL_POINT *points, const LFLOAT *z,
                                   const LFLOAT *m, GkShape *shape);
/* Parts start at partOffsets (read only for two parts or more). */
GK_ERROR_CODE GkShapeGenerateLine(int32_t numPoints, int32_t numParts, const int32_t *partOffsets,
                                  const VL_POINT *points, const LFLOAT *z, const LFLOAT *m,
                                  GkShape *shape);
GK_ERROR_CODE GkShapeGenerateSimpleLine(int32_t numPoints, int32_t numParts,
                                        const int32_t *partOffsets, const VL_POINT *points,
                                        const LFLOAT *z, const LFLOAT *m, GkShape *shape);
GK_ERROR_CODE GkShapeGeneratePolygon(int32_t numPoints, int32_t numParts,
                                     const int32_t *partOffsets, const VL_POINT *points,
                                     const LFLOAT *z, const LFLOAT *m, GkShape *shape);

#ifdef __cplusplus
}
#endif

#endif
