/* Comparing two shapes, clipping a shape to a rectangle, and the overlay
   set operations. Every shape argument is a live shape. */
#ifndef GK_RELATE_H
#define GK_RELATE_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the relation holds, 0 otherwise (also on any failure). Shapes in
   different coordinate references are never related. */
int GkShapeIsTouching(GkShape *a, GkShape *b);
int GkShapeIsWithin(GkShape *a, GkShape *b);
int GkShapeIsContaining(GkShape *a, GkShape *b);
int GkShapeIsCrossing(GkShape *a, GkShape *b);
int GkShapeIsOverlapping(GkShape *a, GkShape *b);
int GkShapeIsDisjoint(GkShape *a, GkShape *b);

/* Relation word and nine-cell matrix (dimension -1..2 per cell) of a and b. */
GK_ERROR_CODE GkShapeFindRelation(GkShape *a, GkShape *b, int32_t *matrix, uint32_t *word);

/* 1 when both shapes hold the same points, kind, reference and values. */
int GkShapeIsEqual(const GkShape *a, const GkShape *b);

/* The part of shape inside the rectangle (plane units), boundary included. */
GK_ERROR_CODE GkShapeClip(GkShape *shape, const VL_ENVELOPE *envelope, GkShape *result);

/* Splits a and b into a minus b (firstOnly), their intersections (a list
   of at most two shapes that the caller frees with GkShapeFreeArray) and
   b minus a (secondOnly). */
GK_ERROR_CODE GkShapeOverlay(GkShape *a, GkShape *b, int32_t *count, GkShape *firstOnly,
                             GkShape ***list, GkShape *secondOnly);
GK_ERROR_CODE GkShapeIntersect(GkShape *a, GkShape *b, int32_t *count, GkShape ***list);
/* result = a minus b. Shapes of different families combine only as a line
   with a simple line (-2007 otherwise). */
GK_ERROR_CODE GkShapeDifference(GkShape *a, GkShape *b, GkShape *result);
GK_ERROR_CODE GkShapeSymmetricalDifference(GkShape *a, GkShape *b, GkShape *result);
GK_ERROR_CODE GkShapeUnion(GkShape *a, GkShape *b, GkShape *result);

#ifdef __cplusplus
}
#endif

#endif
