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

/* The unverified building blocks of the generators above; the polygon one
   splits each part into its loops and groups them into parts. */
GK_ERROR_CODE GkSubShapeGeneratePoint(int32_t numPoints, const VL_POINT *points, const LFLOAT *z,
                                      const LFLOAT *m, GkShape *shape);
GK_ERROR_CODE GkSubGenerateLinearShape(int32_t numPoints, int32_t numParts,
                                       const int32_t *partOffsets, const VL_POINT *points,
                                       const LFLOAT *z, const LFLOAT *m, GK_SHAPE_KIND kind,
                                       GkShape *shape);
GK_ERROR_CODE GkSubShapeGeneratePolygon(int32_t numPoints, int32_t numParts,
                                        const int32_t *partOffsets, const VL_POINT *points,
                                        const LFLOAT *z, const LFLOAT *m, GkShape *shape);
/* A ring of numPoints points (the last repeating the first), at least 9. */
GK_ERROR_CODE GkShapeGenerateCircle(LFLOAT cx, LFLOAT cy, LFLOAT radius, int32_t numPoints,
                                    GkShape *shape);
/* angle: direction of the major axis in degrees, from 0 up to 360. */
GK_ERROR_CODE GkShapeGenerateEllipse(LFLOAT cx, LFLOAT cy, LFLOAT semiMajor, LFLOAT semiMinor,
                                     LFLOAT angle, int32_t numPoints, GkShape *shape);
GK_ERROR_CODE GkShapeGenerateRectangle(const VL_ENVELOPE *rect, GkShape *shape);
/* The rectangle ring without verification. */
GK_ERROR_CODE GkSubShapeGenerateRectangle(const VL_ENVELOPE *rect, GkShape *shape);
/* Part partNum (from 1) of source, in the source's kind and reference. */
GK_ERROR_CODE GkShapeGenerateFromPart(const GkShape *source, int32_t partNum, GkShape *shape);
/* The area within distance (plane units) of source; a negative distance
   shrinks an area. Room for maxPoints points. */
GK_ERROR_CODE GkShapeGenerateBuffer(const GkShape *source, LFLOAT distance, int32_t maxPoints,
                                    GkShape *target);
GK_ERROR_CODE GkShapeGenerateConvexHull(const GkShape *source, GkShape *target);
/* Joins the segments of a line into simple lines (mode 1) or polygons
   from the rings that modes 2 to 5 select; dissolve drops segments
   given more than once; matchMask (GK_COMPARE_Z, GK_COMPARE_M) tells ends
   apart by z and measure. */
GK_ERROR_CODE GkShapeBuild(const GkShape *source, int32_t mode, int32_t dissolve, int32_t matchMask,
                           GkShape *target);
/* A point for placing a label: envelope centre, middle of the longest
   segment, or a point inside the area. */
GK_ERROR_CODE GkShapeGenerateLabelPoint(GkShape *shape, VL_POINT *labelPoint);

#ifdef __cplusplus
}
#endif

#endif
