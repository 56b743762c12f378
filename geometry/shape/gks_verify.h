/* Verification and repair of shapes, and grouping of closed rings into
   parts of outer rings and holes. */
#ifndef GKS_VERIFY_H
#define GKS_VERIFY_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 when the shape is valid, possibly after repair; else the first rule it
   breaks. Takes a live, writable shape. */
GK_ERROR_CODE GksShapeVerify(GkShape *shape);
/* Groups a sequence of closed rings (no separators) into parts: each outer
   ring followed by the holes it contains, with ring markers before holes. */
GK_ERROR_CODE GksOrderShells(GkShape *shape);

#ifdef __cplusplus
}
#endif

#endif
