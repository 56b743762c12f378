/* Search filters of a stream: a shape or a row id that rows must (or must
 * not) relate to by a search method. */
#ifndef VLM_FILTER_H
#define VLM_FILTER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VL_SHAPE VL_SHAPE;

#define VL_SHAPE_FILTER 1
#define VL_ID_FILTER    2

/* Search methods (VL_FILTER.method): how a row's shape must relate to the
 * filter's shape. ET is any contact of the boundaries (a crossing, a common
 * vertex, a vertex on a segment, a partial overlap of segments); II the
 * interiors meeting; PC the filter inside the row's shape; SC the row's
 * shape inside the filter. 14 is no method: no row passes it. */
#define SM_ENVP         0  /* the envelopes meet, touching included */
#define SM_ENVP_BY_GRID 1  /* as SM_ENVP */
#define SM_CP           2  /* a common vertex */
#define SM_LCROSS       3  /* segments cross */
#define SM_COMMON       4  /* a common segment, or segments overlapping */
#define SM_CP_OR_LCROSS 5  /* SM_CP, SM_LCROSS or an overlap of segments */
#define SM_ET_OR_II     6  /* the boundaries touch or the interiors meet */
#define SM_II           7  /* the interiors meet */
#define SM_II_NO_ET     8  /* the interiors meet, the boundaries do not touch */
#define SM_PC           9  /* the filter lies within the row's shape */
#define SM_SC           10 /* the row's shape lies within the filter */
#define SM_PC_NO_ET     11 /* SM_PC without contact of the boundaries */
#define SM_SC_NO_ET     12 /* SM_SC without contact of the boundaries */
#define SM_PIP          13 /* the filter's first point lies in the row's area */
#define SM_IDENTICAL    15 /* the shapes are identical */
#define SM_CBM          16 /* the relation of VL_FILTER.relation holds */
/* The names the trace gives methods 6 to 8. */
#define SM_ET_OR_AI SM_ET_OR_II
#define SM_AI       SM_II
#define SM_AI_NO_ET SM_II_NO_ET
/* Search orders of VL_stream_set_spatial_constraints. */
#define VL_ATTRIBUTE_FIRST 1 /* the filters test the rows the rest of the query selects */
#define VL_SPATIAL_FIRST   2 /* the spatial index selects; filters that give no search: -127 */
#define VL_OPTIMIZE        3 /* the spatial index when the filters give a search */

/* Longest compiled relation, with its NUL. */
#define VL_CBM_OBJECT_SIZE 256

typedef struct VL_FILTER {
  char table[226];
  char column[32];
  int32_t filter_type; /* VL_SHAPE_FILTER or VL_ID_FILTER */
  union {
    VL_SHAPE *shape; /* shape filter */
    int32_t id;      /* id filter: the row id */
  } filter;
  char id_table[226]; /* id filter: the table the id belongs to */
  int32_t method;
  int32_t truth;        /* 1 must pass, 0 must not pass */
  const char *relation; /* SM_CBM: the relation as text */
  char *cbm_object;     /* SM_CBM: the compiled relation */
} VL_FILTER;

#ifdef __cplusplus
}
#endif

#endif
