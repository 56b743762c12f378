/* Three-way comparators (usable with qsort) that fix the order of points and
   segments everywhere in the library. */
#ifndef GK_OPS_PCOMP_H
#define GK_OPS_PCOMP_H

#include <stdint.h>

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A point with z and measure, all in system units. */
typedef struct GkSysPoint3M {
  int64_t x, y, z, m;
} GkSysPoint3M;

/* Bits of the mask of GksPCompMask. */
enum { GK_COMPARE_Z = 0x1, GK_COMPARE_M = 0x2 };

/* Points (GkSysPoint) by x, then y. */
int GksPComp(const void *a, const void *b);
/* GkSysPoint3M by x, y, z, then m. */
int GksPComp3M(const void *a, const void *b);
/* GkSysPoint3M by x, y, then z and m as the mask selects. */
int GksPCompMask(const void *a, const void *b, int32_t mask);

/* Segment records that begin with their start and end points (two
   GkSysPoint, or two GkSysPoint3M for the 3M forms). */
int GksLFComp(const void *a, const void *b);
int GksLineComp(const void *a, const void *b);
int GksLBComp(const void *a, const void *b);
int GksLF3MComp(const void *a, const void *b);
int GksLB3MComp(const void *a, const void *b);

/* Records whose first field is a 64-bit float sort key; a NaN key compares
   equal to everything. V: descending, VA: ascending. */
int GksVComp(const void *a, const void *b);
int GksVComp3M(const void *a, const void *b);
int GksVAComp(const void *a, const void *b);
int GksVAComp3M(const void *a, const void *b);

#ifdef __cplusplus
}
#endif

#endif
