/* Vertices and paths of measured shapes in system units. */
#ifndef GKS_MEASURES_H
#define GKS_MEASURES_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One vertex: x, y, z (0 without z values) and measure. */
typedef struct GkMeasureVertex {
  int64_t x;
  int64_t y;
  int64_t z;
  int64_t m;
} GkMeasureVertex;

void GksGetVertex(const GkShape *shape, int32_t index, GkMeasureVertex *vertex);
/* Stores x, y, measure, and z where the target has z values. */
void GksPutVertex(const GkMeasureVertex *vertex, GkShape *target, int32_t position);
void GksCopyVertex(const GkShape *source, int32_t index, GkShape *target, int32_t position);
/* The point of segment a-b at measure m, rounded half away from zero. */
void GksInterpolateAtMeasure(const GkMeasureVertex *a, const GkMeasureVertex *b, int64_t m,
                             GkMeasureVertex *out);

/* Calls visit(context, first, last, startsPart) for every path: each line
   part, or each ring of an area part. -2008 for an empty part or a ring
   that does not close; otherwise the first non-zero result of visit. */
typedef GK_ERROR_CODE (*GkMeasurePathVisitor)(void *context, int32_t first, int32_t last,
                                               int startsPart);
GK_ERROR_CODE GksWalkMeasurePaths(const GkShape *shape, GkMeasurePathVisitor visit, void *context);

#ifdef __cplusplus
}
#endif

#endif
