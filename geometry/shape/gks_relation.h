/* The relation word and matrix of two shapes from the relation engine. */
#ifndef GKS_RELATION_H
#define GKS_RELATION_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Computes missing envelopes and lengths of both shapes, then runs the
   relation test: -2020 for different references, -2006 for a kind outside
   the four families, -2002 for a shape without point storage. */
GK_ERROR_CODE GksShapeFindRelation(GkShape *a, GkShape *b, int32_t *matrix, uint32_t *word);

#ifdef __cplusplus
}
#endif

#endif
