/* The client's shape record: the geometry library's shape followed by its
 * compressed form, annotation and CAD data; the record of a relation
 * between two shapes. */
#ifndef VLM_SHAPE_H
#define VLM_SHAPE_H

#include "gk_types.h"
#include "vlm_anno.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* CAD data: bytes the system stores with a feature and never interprets.
 * Tag "CaD" while valid. */
typedef struct VL_CAD {
  char tag[4];
  int32_t cad_length;      /* bytes in use; 0: no CAD data */
  int32_t cad_buffer_size; /* bytes allocated; 0 while there is no buffer */
  unsigned char *cad_buffer;
} VL_CAD;

struct VL_SHAPE {
  GkShape geometry;
  int32_t compressed_capacity; /* bytes allocated for `compressed` */
  unsigned char *compressed;   /* owned, heap memory */
  VL_ANNO *anno;               /* owned, or NULL */
  VL_CAD *cad;                 /* owned, or NULL */
};
typedef struct VL_SHAPE VL_SHAPE;

/* How two shapes relate: their kinds (GK_SHAPE_KIND codes), the relation
 * bits and the 3 x 3 relation matrix. */
typedef struct VL_CBM_INFO {
  int32_t primary_entity_type;
  int32_t secondary_entity_type;
  int32_t mask;
  int32_t sectdims[3][3];
} VL_CBM_INFO;

#ifdef __cplusplus
}
#endif

#endif
