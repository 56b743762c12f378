/* Finding parts and rings in a shape's point array, and the sorted point
   index used for long parts. Callers pass live shapes. */
#ifndef GKS_PARTS_H
#define GKS_PARTS_H

#include "gk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Parts longer than this search ring ends through a sorted point index. */
#define GK_SORTED_INDEX_THRESHOLD 1000

/* One entry of the sorted point index. */
typedef struct GkPointRef {
  int64_t x;
  int64_t y;
  int32_t index; /* position in the shape's points */
} GkPointRef;

/* Orders by x, y, then index; the second by x and y only. */
int GkpComparePointRefs(const void *a, const void *b);
int GkpComparePointRefXY(const void *a, const void *b);

/* The one ring rule of the library: the ring that starts at entry start of a
   part whose last entry is last closes at the first later entry equal to it
   in x and y. Returns that entry, or -1 when the ring does not close. */
int32_t GksRingEnd(const GkSysPoint *points, int32_t start, int32_t last);

int32_t GksShapeGetPartCount(const GkShape *shape);
/* parts and sub-parts stay 0 when an area part cannot be walked. */
void GksShapeGetPartCounts(const GkShape *shape, int32_t *parts, int32_t *subParts);
/* Index of the first entry of part (from 1), or -1. */
int32_t GksShapeGetPartOffset(const GkShape *shape, int32_t part);
/* Entries from offset up to the next separator or the end. */
int32_t GksShapeGetPartSize(const GkShape *shape, int32_t offset);

/* Rings between entries first and last of one part: 0 (count) or -1
   (offset) when a ring does not close. k counts from 1. */
int32_t GksShapeGetSubPartCount(const GkShape *shape, int32_t first, int32_t last);
int32_t GksShapeGetSubPartOffset(const GkShape *shape, int32_t first, int32_t last, int32_t k);
/* Entries of the ring starting at start, closing entry included; 0 when it
   does not close. index (built over the part) is used for long runs. */
int32_t GksShapeGetSubPartSize(const GkShape *shape, int32_t start, int32_t last,
                               const GkPointRef *index, int32_t indexLength);

/* Builds or rebuilds *index over entries first..last; *index and *length may
   be reused across parts. The caller frees *index with free(). */
GK_ERROR_CODE GksShapeSortPointArray(const GkShape *shape, int32_t first, int32_t last,
                                     GkPointRef **index, int32_t *length);
/* The entry that closes the ring whose start is key; -2000 when none. */
GK_ERROR_CODE GksShapeSearchPointRef(const GkShape *shape, const GkPointRef *key,
                                     const GkPointRef *index, int32_t length, GkPointRef *found);

/* Room in the caller's arrays of GksShapeGetAllPointsBounded. */
typedef struct GkPointRoom {
  int32_t parts;  /* entries of the part offsets */
  int32_t rings;  /* entries of the ring offsets */
  int32_t points; /* entries of the point, z and measure arrays */
} GkPointRoom;

/* GkShapeGetAllPoints that never writes past the room given: a walk that
   finds more parts, rings or points than that fails with -2008. */
GK_ERROR_CODE GksShapeGetAllPointsBounded(const GkShape *shape, int32_t order,
                                          const GkPointRoom *room, int32_t *partOffsets,
                                          int32_t *ringOffsets, VL_POINT *points, LFLOAT *z,
                                          LFLOAT *m);

/* Comparison type (0..8) of two kinds by family. */
GK_ERROR_CODE GksFindComparisonType(GK_SHAPE_KIND a, GK_SHAPE_KIND b, int32_t *type);

#ifdef __cplusplus
}
#endif

#endif
