/* Editing shapes: conversion between families, whole parts, islands,
   paths and points. A failed edit leaves the shape as it was. Points are
   plane values. */
#ifndef GK_EDIT_H
#define GK_EDIT_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A point with z and measure; a NaN measure is no measure. */
typedef struct VL_VLMPOINT {
  LFLOAT x;
  LFLOAT y;
  LFLOAT z;
  LFLOAT m;
} VL_VLMPOINT;

/* Conversions; source and target may be one shape. */
GK_ERROR_CODE GkShapeAsPoint(const GkShape *source, GkShape *target);
GK_ERROR_CODE GkShapeAsLine(const GkShape *source, GkShape *target);
GK_ERROR_CODE GkShapeAsSimpleLine(const GkShape *source, GkShape *target);
GK_ERROR_CODE GkShapeAsPolygon(const GkShape *source, GkShape *target);

/* Parts are numbered from 1. */
GK_ERROR_CODE GkShapeAddPart(const GkShape *source, GkShape *target, int32_t verify);
GK_ERROR_CODE GkShapeInsertPart(const GkShape *source, int32_t partNum, GkShape *target);
GK_ERROR_CODE GkShapeReplacePart(const GkShape *source, int32_t partNum, GkShape *target);
GK_ERROR_CODE GkShapeDeletePart(GkShape *shape, int32_t partNum);

/* Islands: a new hole goes into the smallest outer ring that holds the
   middle of its first segment; a hole is deleted by one of its vertices. */
GK_ERROR_CODE GkShapeAddIsland(GkShape *shape, const VL_VLMPOINT *points, int32_t numPoints);
GK_ERROR_CODE GkShapeDeleteIsland(GkShape *shape, const VL_POINT *point);

/* Points. */
GK_ERROR_CODE GkShapeDeletePoint(GkShape *shape, const VL_VLMPOINT *point);
GK_ERROR_CODE GkShapeMovePoint(GkShape *shape, const VL_VLMPOINT *fromPoint,
                               const VL_VLMPOINT *toPoint);
/* Adds points at the end point of a line path. */
GK_ERROR_CODE GkShapeExtendLine(GkShape *shape, const VL_VLMPOINT *endPoint,
                                const VL_VLMPOINT *points, int32_t numPoints);

/* Paths: the stretch from firstPoint to lastPoint (through midPoint, when
   given) along a line path or an area ring. */
GK_ERROR_CODE GkShapeChangePath(GkShape *shape, const VL_VLMPOINT *firstPoint,
                                const VL_VLMPOINT *midPoint, const VL_VLMPOINT *lastPoint,
                                const VL_VLMPOINT *points, int32_t numPoints);
GK_ERROR_CODE GkShapeDeletePath(GkShape *shape, const VL_VLMPOINT *firstPoint,
                                const VL_VLMPOINT *midPoint, const VL_VLMPOINT *lastPoint);
/* numPoints (16 to 400 by magnitude) sets the arc's fineness; a negative
   value builds the arc from the last point. */
GK_ERROR_CODE GkShapeReplacePathWithArc(GkShape *shape, const VL_VLMPOINT *firstPoint,
                                        const VL_VLMPOINT *midPoint, const VL_VLMPOINT *lastPoint,
                                        LFLOAT radius, int32_t numPoints);
/* Shortest distance (plane units) between two shapes of one reference;
   with insideTest an area counts as filled. 0 when either is nil. */
GK_ERROR_CODE GkShapeCalculateDistance(GkShape *primary, GkShape *secondary, LFLOAT *distance,
                                       int32_t insideTest);
/* A copy of source thinned to within distance (system units) of itself. */
GK_ERROR_CODE GkShapeFilterCoordinates(const GkShape *source, LFLOAT distance, GkShape *target);

#ifdef __cplusplus
}
#endif

#endif
