/* Point equality within one shape, z included. Kept apart from nvelop.h so
   that callers of GksNvelop do not see this name. */
#ifndef GK_OPS_SAME_POINT_H
#define GK_OPS_SAME_POINT_H

#include <stdint.h>

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when two points of `shape` are equal in x, y and (with z values) z;
   two separators are always equal. */
int32_t GksSamePoint(const GkSysPoint *a, const GkSysPoint *b, const GkShape *shape);

#ifdef __cplusplus
}
#endif

#endif
