/* Prepared areas: the staged form of the last area a thread located points
   in, kept for the next call. An area with the same kind and points reuses
   it, so locating points one call at a time stages the area once. */
#ifndef GKS_PREPARED_H
#define GKS_PREPARED_H

#include "gk_types.h"
#include "shape/gks_staging.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The staged form of `area` (an area shape with its envelope computed),
   staged whole over a copy of its points. It stays valid until the calling
   thread's next call; the caller must not change or free it. Null with
   *rc set when the area cannot be staged or memory runs out. */
const GkStagedShape *GksPreparedArea(const GkShape *area, GK_ERROR_CODE *rc);

#ifdef __cplusplus
}
#endif

#endif
