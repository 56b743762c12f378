/* Spatial reference records: a numbered coordinate reference. */
#ifndef VLM_SPATIALREF_H
#define VLM_SPATIALREF_H

#include "gk_types.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Tag "SrF" while valid. */
typedef struct VL_SPATIALREF {
  char tag[4];
  int32_t srid;
  char description[64];
  char auth_name[256];
  int32_t auth_srid;
  VL_COORDREF *coordref; /* owned */
} VL_SPATIALREF;
/* The name the worker's messages give the record. */
typedef VL_SPATIALREF VL_SPATIALREFINFO;

#ifdef __cplusplus
}
#endif

#endif
