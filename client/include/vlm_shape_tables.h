/* Client-side, in-memory tables: the point table that snaps to stored
 * points and the shape table searched with spatial filters. Both keep
 * their values in the system units of their own coordinate reference. */
#ifndef VLM_SHAPE_TABLES_H
#define VLM_SHAPE_TABLES_H

#include "gk_types.h"
#include "vlm_mutex.h"
#include "vlm_shape.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A stored point handed back to the caller, in plane units. Arrays of it
 * are packed. */
typedef struct VL_SNAPPED_POINT {
  double x;
  double y;
  double z;
  uint32_t mask;
} VL_SNAPPED_POINT;

/* A point of a point table, in system units; z is 0 for a point added
 * without Z. Entries are carved from blocks of 1000. */
typedef struct VL_PTABLE_ENTRY {
  int64_t x;
  int64_t y;
  int64_t z;
  uint32_t mask;                /* never 0 while the entry is in a cell list */
  struct VL_PTABLE_ENTRY *next; /* same cell list, or the free list */
} VL_PTABLE_ENTRY;

/* Point table: a square grid of n x n cells over the window, each cell a
 * list of entries. Tag 0x85 'I' 'f' 'T' while alive, all 0 after freeing. */
typedef struct VL_PTABLE {
  unsigned char tag[4];
  int32_t extra_blocks;        /* entry blocks beyond the first, 0 to 1000 */
  int64_t grid_size;           /* cells per side, 1 to 20 */
  int64_t cell_width;          /* (window maxx - minx) / n + 1 */
  int64_t cell_height;         /* (window maxy - miny) / n + 1 */
  VL_PTABLE_ENTRY *next_entry; /* next unused entry of the current block */
  VL_PTABLE_ENTRY *block_end;
  VL_PTABLE_ENTRY *free_list;
  VL_PTABLE_ENTRY **cells; /* cell (i, j), i along x, is cells[i * n + j] */
  GkSysEnvelope window;
  VL_PTABLE_ENTRY **block_list; /* 1000 block pointers */
  int32_t concurrency;          /* policy 0 to 3 */
  VLS_THREADLOCK *thread_lock;  /* owned, under policy 1 */
  VLS_MUTEX *mutex;             /* owned, under policies 2 and 3 */
  VL_COORDREF *coordref;        /* owned */
} VL_PTABLE;

/* A slot of a shape table; id 0 marks a free slot. */
typedef struct VL_STABLE_SLOT {
  uint8_t box[4]; /* x0, y0, x1, y1: the shape's envelope on a 0-255 scale */
  int32_t id;
  VL_SHAPE *shape; /* the table's read-only copy */
  void *user_data; /* the caller's, opaque */
} VL_STABLE_SLOT;

/* Shape table. Tag "StA" while alive, "aTs" after freeing. */
typedef struct VL_STABLE {
  char tag[4];
  GkSysEnvelope extent;
  float x_factor; /* 255 / (extent maxx - minx) */
  float y_factor; /* 255 / (extent maxy - miny) */
  int32_t num_shapes;
  VL_STABLE_SLOT *slots;
  int32_t capacity;  /* slots allocated */
  int32_t free_hint; /* a slot known to be free, or -1 */
  int32_t highest;   /* highest slot in use, or -1 */
  int32_t size;      /* accounted memory in bytes */
  int32_t current;   /* slot being handed to a search callback, or -1 */
  int32_t concurrency;
  VLS_THREADLOCK *thread_lock; /* owned, under policy 1 */
  VLS_MUTEX *mutex;            /* owned, under policies 2 and 3 */
  VL_COORDREF *coordref;       /* owned */
} VL_STABLE;

#ifdef __cplusplus
}
#endif

#endif
