/* The point table and the shape table of client programs (records in
 * vlm_shape_tables.h). Both hold their values in the system units of their
 * own copy of a coordinate reference, take only shapes in an equal one, and
 * may be shared between threads under a policy of their own: 0 none, 1 the
 * setting thread only, 2 a try-lock that refuses while busy, 3 a waiting
 * lock; the lock is held across callbacks and may be taken again by the
 * callback's thread. Each VL_x calls its implementation VL_x_API. */
#ifndef VLM_SHAPE_TABLE_API_H
#define VLM_SHAPE_TABLE_API_H

#include "gk_types.h"
#include "vlm_error.h"
#include "vlm_filter.h"
#include "vlm_shape.h"
#include "vlm_shape_tables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VL_UNPROTECTED_POLICY 0
#define VL_ONE_THREAD_POLICY  1
#define VL_TRYLOCK_POLICY     2
#define VL_LOCK_POLICY        3

/* Called with at most 1000 points a call; its result is ignored. */
typedef int32_t (*VL_PTABLE_FUNCTION)(void *argument, VL_SNAPPED_POINT *points, int32_t count);
/* Called for each shape a search passes, with one relation word per
 * filter; 0 ends the search. */
typedef int32_t (*VL_STABLE_FUNCTION)(void *argument, VL_SHAPE *shape, int32_t id,
                                      void *user_data, int16_t num_filters, int32_t *results);

/* Point table over a window of at most 20 x 20 cells. -5; -65; -141 not a
 * coordinate reference; -58 a window without width or height. */
VL_ERROR_CODE VL_ptable_create(const VL_ENVELOPE *window, const VL_COORDREF *coord_ref,
                               VL_PTABLE **table);
VL_ERROR_CODE VL_ptable_create_API(const VL_ENVELOPE *window, const VL_COORDREF *coord_ref,
                                   VL_PTABLE **table);
void VL_ptable_free(VL_PTABLE *table);
void VL_ptable_free_API(VL_PTABLE *table);
/* Every other call: -65 NULL, -1 not a point table, -115 held by another
 * running thread (policy 1), -116 busy (policy 2). */
VL_ERROR_CODE VL_ptable_set_concurrency(VL_PTABLE *table, int32_t policy);
VL_ERROR_CODE VL_ptable_set_concurrency_API(VL_PTABLE *table, int32_t policy);
/* The shape's points with the mask ORed into equal points' masks (a mask
 * of 0 is 1); -13 once 1,001,000 points are held. */
VL_ERROR_CODE VL_ptable_add_shape(VL_PTABLE *table, VL_SHAPE *shape, uint32_t mask);
VL_ERROR_CODE VL_ptable_add_shape_API(VL_PTABLE *table, VL_SHAPE *shape, uint32_t mask);
/* The mask's bits taken off the shape's points (0: all); a point left
 * without bits leaves the table. */
VL_ERROR_CODE VL_ptable_delete_shape(VL_PTABLE *table, VL_SHAPE *shape, uint32_t mask);
VL_ERROR_CODE VL_ptable_delete_shape_API(VL_PTABLE *table, VL_SHAPE *shape, uint32_t mask);
/* zed may be NULL. -66 for a count below 1. */
VL_ERROR_CODE VL_ptable_add_point(VL_PTABLE *table, const VL_POINT *pt, const LFLOAT *zed,
                                  int32_t count, uint32_t mask);
VL_ERROR_CODE VL_ptable_add_point_API(VL_PTABLE *table, const VL_POINT *pt, const LFLOAT *zed,
                                      int32_t count, uint32_t mask);
VL_ERROR_CODE VL_ptable_delete_point(VL_PTABLE *table, const VL_POINT *pt, const LFLOAT *zed,
                                     int32_t count, uint32_t mask);
VL_ERROR_CODE VL_ptable_delete_point_API(VL_PTABLE *table, const VL_POINT *pt, const LFLOAT *zed,
                                         int32_t count, uint32_t mask);
/* 1 with the nearest stored point within radius sharing a mask bit in
 * spt, 0 with the input point in spt, or a negative status. snapmode 0
 * nearest in the plane, 1 nearest in space. */
int32_t VL_ptable_snap(VL_PTABLE *table, const VL_POINT *pt, LFLOAT zed, LFLOAT radius,
                       uint32_t mask, VL_SNAPPED_POINT *spt, int32_t snapmode);
int32_t VL_ptable_snap_API(VL_PTABLE *table, const VL_POINT *pt, LFLOAT zed, LFLOAT radius,
                           uint32_t mask, VL_SNAPPED_POINT *spt, int32_t snapmode);
/* The points inside userwin (NULL: the whole window) sharing a mask bit
 * (0: any), handed over in batches of 1000; their number. */
int32_t VL_ptable_get(VL_PTABLE *table, const VL_ENVELOPE *userwin, uint32_t mask,
                      VL_PTABLE_FUNCTION user_function, void *argument);
int32_t VL_ptable_get_API(VL_PTABLE *table, const VL_ENVELOPE *userwin, uint32_t mask,
                          VL_PTABLE_FUNCTION user_function, void *argument);

/* Shape table over an extent. -65; -58 an extent without width or height;
 * -141; -5. */
VL_ERROR_CODE VL_stable_create(const VL_ENVELOPE *extent, const VL_COORDREF *coord_ref,
                               VL_STABLE **sHandle);
VL_ERROR_CODE VL_stable_create_API(const VL_ENVELOPE *extent, const VL_COORDREF *coord_ref,
                                   VL_STABLE **sHandle);
/* Frees the table with every stored copy. */
void VL_stable_free(VL_STABLE *sHandle);
void VL_stable_free_API(VL_STABLE *sHandle);
/* Every other call: -65 NULL or not a shape table, -117 held by another
 * running thread (policy 1), -118 busy (policy 2). */
VL_ERROR_CODE VL_stable_set_concurrency(VL_STABLE *sHandle, int32_t policy);
VL_ERROR_CODE VL_stable_set_concurrency_API(VL_STABLE *sHandle, int32_t policy);
/* The accounted memory in bytes. */
int32_t VL_stable_size(VL_STABLE *sHandle);
int32_t VL_stable_size_API(VL_STABLE *sHandle);
VL_ERROR_CODE VL_stable_get_extent(VL_STABLE *sHandle, VL_ENVELOPE *extent);
VL_ERROR_CODE VL_stable_get_extent_API(VL_STABLE *sHandle, VL_ENVELOPE *extent);
int32_t VL_stable_get_num_shapes(VL_STABLE *sHandle);
int32_t VL_stable_get_num_shapes_API(VL_STABLE *sHandle);
/* A read-only copy of the shape under user_id (above 0; ids may repeat).
 * -134; -66; -71; -125; -138 another coordinate reference; -58 the shape
 * leaves the extent; -13. */
VL_ERROR_CODE VL_stable_add_shape(VL_STABLE *sHandle, VL_SHAPE *shape, int32_t user_id,
                                  void *associated);
VL_ERROR_CODE VL_stable_add_shape_API(VL_STABLE *sHandle, VL_SHAPE *shape, int32_t user_id,
                                      void *associated);
/* The first shape stored under user_id; 0 names the shape a running search
 * is handing to its callback (-14 outside a search). -22 none. */
VL_ERROR_CODE VL_stable_delete_shape(VL_STABLE *sHandle, int32_t user_id);
VL_ERROR_CODE VL_stable_delete_shape_API(VL_STABLE *sHandle, int32_t user_id);
/* The shapes passing every filter (all with none), in slot order. -66;
 * -65; -119 a filter that is not a shape filter or a relation without
 * text; -27; -138; -30 an unknown method; -217 a relation that does not
 * compile. */
VL_ERROR_CODE VL_stable_search(VL_STABLE *sHandle, int16_t num_filters, VL_FILTER *filters,
                               VL_STABLE_FUNCTION func, void *argument);
VL_ERROR_CODE VL_stable_search_API(VL_STABLE *sHandle, int16_t num_filters, VL_FILTER *filters,
                                   VL_STABLE_FUNCTION func, void *argument);
/* The stored copy (owned by the table, read-only) and its user data
 * (associatedptr may be NULL). -22; -65. */
VL_ERROR_CODE VL_stable_get_shape(VL_STABLE *sHandle, int32_t user_id, VL_SHAPE **shape_ptr,
                                  void **associatedptr);
VL_ERROR_CODE VL_stable_get_shape_API(VL_STABLE *sHandle, int32_t user_id, VL_SHAPE **shape_ptr,
                                      void **associatedptr);

#ifdef __cplusplus
}
#endif

#endif
