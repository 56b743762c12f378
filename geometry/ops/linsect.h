/* Segment intersections in system units. A segment is passed as the address
   of its first point; its second point follows in memory. */
#ifndef GK_OPS_LINSECT_H
#define GK_OPS_LINSECT_H

#include <stdint.h>

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0 no meeting point, 1 one point written to `out`, 2 collinear with
   overlapping boxes (`out` not written). */
int32_t GksLinSect(const GkSysPoint *s, const GkSysPoint *t, GkSysPoint *out);

/* Number of points (0 to 2) written to out[2]: the crossing, or the ends of a
   collinear overlap. */
int32_t GksGetSect(const GkSysPoint *s, const GkSysPoint *t, GkSysPoint *out);

/* 0 no contact, 1 the segments cross or touch, 2 collinear with overlapping boxes. */
int32_t GksSectync(const GkSysPoint *a, const GkSysPoint *b);

/* A segment in three dimensions: x0, y0, z0, x1, y1, z1. */
typedef struct GkSegment3D {
  int64_t x0, y0, z0;
  int64_t x1, y1, z1;
} GkSegment3D;

/* 0 none, 1 one point written to out[3] (x, y, z), 2 collinear overlap. */
int32_t GksLSect3D(const GkSegment3D *a, const GkSegment3D *b, int64_t *out);

#ifdef __cplusplus
}
#endif

#endif
