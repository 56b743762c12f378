/* Spatial search methods and the relation test of two shapes: the relation
   word and the nine-cell intersection matrix. */
#ifndef GK_OPS_SRCHTEST_H
#define GK_OPS_SRCHTEST_H

#include <stdint.h>

#include "gk_types.h"
#include "ops/relation.h"
#include "shape/gks_staging.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Search methods of a spatial filter; 14 has no test. */
enum {
  GK_SEARCH_ENVP = 0,
  GK_SEARCH_ENVP_BY_GRID = 1,
  GK_SEARCH_CP = 2,
  GK_SEARCH_LCROSS = 3,
  GK_SEARCH_COMMON = 4,
  GK_SEARCH_CP_OR_LCROSS = 5,
  GK_SEARCH_ET_OR_II = 6,
  GK_SEARCH_II = 7,
  GK_SEARCH_II_NO_ET = 8,
  GK_SEARCH_PC = 9,
  GK_SEARCH_SC = 10,
  GK_SEARCH_PC_NO_ET = 11,
  GK_SEARCH_SC_NO_ET = 12,
  GK_SEARCH_PIP = 13,
  GK_SEARCH_IDENTICAL = 15,
  GK_SEARCH_CBM = 16
};

/* Bits of the relation word. */
enum {
  GK_REL_CROSS = 0x01,            /* segments cross inside both */
  GK_REL_COMMON_POINT = 0x02,     /* a vertex of each coincides */
  GK_REL_TOUCH_INSIDE = 0x04,     /* a vertex inside a segment, or a partial overlap */
  GK_REL_SAME_SEGMENT = 0x08,     /* equal segments, same direction */
  GK_REL_OPPOSITE_SEGMENT = 0x10, /* equal segments, opposite direction */
  GK_REL_OVERLAP = 0x20,          /* collinear overlap without both ends shared */
  GK_REL_IDENTICAL = 0x40,
  GK_REL_INTERIORS = 0x80,
  GK_REL_BOUNDARIES = 0x100,
  GK_REL_BOUNDARY_INTERIOR = 0x200,
  GK_REL_INTERIOR_BOUNDARY = 0x400,
  GK_REL_WITHIN = 0x800,    /* G1 lies within G2 */
  GK_REL_CONTAINS = 0x1000, /* G2 lies within G1 */
  GK_REL_COMPUTED = 0x8000
};

/* The result of GksEnvSect for a candidate whose envelope lies inside the
   filter without touching its boundary. */
#define GK_ENVELOPE_INSIDE 4096

/* Relation word and matrix of the filter (staged; its shape is G1, staged
   here when it is a line or area not staged yet) and the candidate (G2). */
GK_ERROR_CODE GksSrchTest(GkStagedShape *filter, GkShape *candidate, GK_RELATION_WORD *word,
                          int32_t *matrix);
/* The same test of a point shape (the filter) against an area staged whole
   (its shape is G2), which it only reads. */
GK_ERROR_CODE GksSrchTestPrepared(GkStagedShape *filter, const GkStagedShape *area,
                                  GK_RELATION_WORD *word, int32_t *matrix);

/* 0 when the candidate passes the method, GK_FAILURE when not,
   GK_BAD_SHAPE when a shape cannot be staged, GK_OUT_OF_MEMORY. */
GK_ERROR_CODE GksSrchComp(GkStagedShape *filter, GkShape *candidate, int32_t method,
                          GK_RELATION_WORD *word, int32_t *matrix, int32_t relationFlag);

/* From the candidate's envelope (min x, min y, max x, max y) alone: 0 fails,
   1 undecided, GK_ENVELOPE_INSIDE passes; or a negative error. */
int32_t GksEnvSect(GkStagedShape *filter, const int64_t *envelope, int32_t method);

#ifdef __cplusplus
}
#endif

#endif
