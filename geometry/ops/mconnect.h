/* Path connection for shape building: loose segments become an index of
   directed darts linked at their points, and walking the links yields the
   connected paths or the rings of the faces the segments enclose. */
#ifndef GK_OPS_MCONNECT_H
#define GK_OPS_MCONNECT_H

#include <stdint.h>

#include "gk_types.h"
#include "ops/pcomp.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Input records written by the caller into the index array, which must
   hold 3 x n of them: the index is built in place. */
typedef struct GkSegment {
  GkSysPoint from;
  GkSysPoint to;
} GkSegment;

typedef struct GkSegment3M {
  GkSysPoint3M from;
  GkSysPoint3M to;
} GkSegment3M;

/* One direction of a segment. link is the position of the dart that
   follows this one on a walk; storedDirection is 1 when the dart runs as
   its input segment did; endMark is set on darts leaving an end point or a
   junction. */
typedef struct GkDart {
  GkSysPoint from;
  GkSysPoint to;
  uint32_t link;
  uint8_t storedDirection;
  uint8_t visited;
  uint8_t endMark;
} GkDart;

typedef struct GkDart3M {
  GkSysPoint3M from;
  GkSysPoint3M to;
  uint32_t link;
  uint8_t storedDirection;
  uint8_t visited;
  uint8_t endMark;
} GkDart3M;

/* Receives one path or ring: points (GkSysPoint, or GkSysPoint3M for the
   3M walk), their number (a ring repeats its first point at the end) and a
   signed area. A non-zero result stops the walk and is passed back. */
typedef int32_t (*GkConnectCallback)(void *context, const void *points, int32_t count, double area);

/* Turns the n segments at the start of `segments` into a sorted index of
   darts in the same array and returns their number; 0 when there is none,
   or when a junction has a zero-length segment or two segments leaving in
   the same direction. With `junction` 1, junctions of three or more
   segments are not linked through. With `unique` 1, segments given more
   than once are removed, else one copy stays. */
int32_t GksMLIndex(void *segments, int32_t n, int32_t junction, int32_t unique);
int32_t GksMLIndex3M(void *segments, int32_t n, int32_t junction, int32_t unique);

/* Walks an index of `count` darts and hands paths or rings to `callback`.
   Modes: 1 paths (open paths once from their smaller end, then closed
   rings counter-clockwise), 2 counter-clockwise rings, 3 clockwise rings,
   4 and 5 rings starting on darts stored forward or backward. Returns the
   number handed over, the callback's code, GK_INVALID_VALUE for another
   mode, GK_FAILURE for a malformed index or GK_OUT_OF_MEMORY. */
int32_t GksMConnect(GkDart *index, int32_t count, int32_t mode, GkConnectCallback callback, void *context);
/* The same for GkDart3M; `mask` (GK_COMPARE_Z, GK_COMPARE_M) says whether
   z and measures tell end points apart in mode 1. */
int32_t GksMConnect3M(GkDart3M *index, int32_t count, int32_t mode, int32_t mask, GkConnectCallback callback,
                      void *context);

/* Signed area of a closed ring of GkSysPoint3M, positive counter-clockwise. */
double GksShellArea3M(const GkSysPoint3M *first, const GkSysPoint3M *last);

#ifdef __cplusplus
}
#endif

#endif
