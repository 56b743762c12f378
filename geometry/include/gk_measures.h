/* Linear referencing: finding positions on a measured shape by measure, and
   densifying it by a measure step. Measures are plane values. */
#ifndef GK_MEASURES_H
#define GK_MEASURES_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The points (first) and line pieces (second) where the shape has the
   measure; each listed only when it holds points. The caller frees the list
   with GkShapeFreeArray. */
GK_ERROR_CODE GkShapeFindAlong(const GkShape *shape, LFLOAT measure, int32_t *count,
                               GkShape ***shapes);
/* The same for the measures from fromMeasure to toMeasure, both included. */
GK_ERROR_CODE GkShapeFindBetween(const GkShape *shape, LFLOAT fromMeasure, LFLOAT toMeasure,
                                 int32_t *count, GkShape ***shapes);
/* A copy of the shape with a vertex at every step of measure along each
   segment, counted from the segment's first measure. */
GK_ERROR_CODE GkShapeInterpolateByMeasures(const GkShape *shape, LFLOAT step, GkShape *result);

#ifdef __cplusplus
}
#endif

#endif
