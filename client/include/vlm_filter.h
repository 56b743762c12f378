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

/* Search method that carries a compiled relation. */
#define VL_SM_CBM 16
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
  const char *relation; /* VL_SM_CBM: the relation as text */
  char *cbm_object;     /* VL_SM_CBM: the compiled relation */
} VL_FILTER;

#ifdef __cplusplus
}
#endif

#endif
